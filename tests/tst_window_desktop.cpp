// The window as a desktop program: started with a package as its first
// argument, a package dropped from a file manager, the name and icon the
// desktop knows it by, and the command line of the real talyn-flasher.

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <memory>

#include "BuildConfig.h"
#include "PackageWriter.h"
#include "TDeviceSimulator.h"
#include "WindowLog.h"
#include "TestSupport.h"
#include "app/FlasherIdentity.h"
#include "app/TFlasherCommandLine.h"
#include "app/TMainForm.h"
#include "package/Package.h"

namespace {

// The expected texts hold Cyrillic, so the literals are decoded as UTF-8 whatever the locale is.
QString U(const char* text) { return QString::fromUtf8(text); }

// What the real program printed and how it ended.
struct TRun {
    // Stays -1 when the program timed out or crashed. The table rows expect 0 or 1, so neither
    // case can pass as a normal end.
    int Status = -1;
    QString Out;
    QString Err;
};

// Runs the built program in its own process and blocks until it ends, so its real exit code and
// both output streams can be compared.
TRun RunFlasher(const QStringList& arguments)
{
    QProcess process;
    // A window that does start (on a usage error) needs no display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TALYN_FLASHER_PATH), arguments);
    TRun run;
    if (!process.waitForFinished(30000)) {
        // The second wait lets the killed process end before the QProcess is destroyed. Status
        // keeps its -1.
        process.kill();
        process.waitForFinished();
        run.Err = QStringLiteral("did not end in 30 s");
        return run;
    }
    // An exit code means something only after a normal exit, so a crash is reported as -1 instead.
    run.Status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.Err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// Delivers a drag and a drop of the urls to the widget under the log's
// centre, the way a file manager's drag arrives. True when the drag was taken.
bool DragAndDrop(TMainForm& form, const QList<QUrl>& urls)
{
    // Found by object name, so the log widget has to keep the name "Memo". Its viewport is the
    // target because in a scroll area that is the widget under the mouse.
    auto* memo = form.findChild<QPlainTextEdit*>("Memo");
    QWidget* target = memo->viewport();
    const QPoint at = target->rect().center();
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // sendEvent returns only after the handlers have run, so the mime data and both events can
    // live on the stack. The enter goes first, as in a real drag, where a widget gets a drop only
    // after taking the enter.
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return enter.isAccepted() && drop.isAccepted();
}

} // namespace

// Most slots work on objects inside the test process; realProgramCommandLine alone starts the
// built executable.
class TstWindowDesktop : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row, not just once per test function, so every row gets
    // a fresh directory and package.
    void init();

    void startedWithPackageArguments_data();
    void startedWithPackageArguments();
    void droppedPackage_data();
    void droppedPackage();
    void nameAndIconForTheDesktop();
    void textOnlyArguments_data();
    void textOnlyArguments();
    void realProgramCommandLine_data();
    void realProgramCommandLine();

private:
    std::unique_ptr<TMainForm> NewForm();

    // Has to outlive the forms made by NewForm, whose INI path lies in it. The forms are local to
    // a test, so they are gone before init replaces the directory.
    std::unique_ptr<QTemporaryDir> Dir;
    QString PackagePath;
    TPackageDescription Description;
};

void TstWindowDesktop::init()
{
    Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(Dir->isValid());
    // The space in the name is deliberate test data: path, log line and caption must all carry it
    // through unchanged.
    PackagePath = Dir->filePath(QStringLiteral("dropped pkg.fwp"));
    const TPackageContents contents = SamplePackage(0x2C, 69, 528, 3);
    QVERIFY(WritePackage(PackagePath, contents));
    Description = contents.Description;
}

std::unique_ptr<TMainForm> TstWindowDesktop::NewForm()
{
    // The INI file sits in the row's own temporary directory, so no settings carry over between
    // rows or from the user's installation.
    return std::make_unique<TMainForm>(Dir->filePath(QStringLiteral("talyn-flasher.INI")));
}

void TstWindowDesktop::startedWithPackageArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("opened");
    QTest::newRow("no argument") << QStringList() << false;
    // "PACKAGE" is a placeholder. The table is filled before init runs for its rows, so the real
    // path is not known yet; the test puts it in.
    QTest::newRow("a package") << QStringList { "PACKAGE" } << true;
    QTest::newRow("a package and more: the rest ignored")
        << QStringList { "PACKAGE", "other.fwp", "x" } << true;
}

void TstWindowDesktop::startedWithPackageArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, opened);
    arguments.replaceInStrings(QStringLiteral("PACKAGE"), PackagePath);
    auto form = NewForm();
    form->ShowAndOpen(arguments);
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));

    if (!opened) {
        QVERIFY(LogLines(*form).isEmpty());
        QCOMPARE(form->windowTitle(), DefaultCaption());
        return;
    }
    const QStringList lines = LogLines(*form);
    QCOMPARE(lines.first(), U("Открываю файл: ") + PackagePath);
    QCOMPARE(lines.count(U("Открываю файл: ") + PackagePath), 1);
    QVERIFY(lines.contains(U("  Имя: ") + Description.Name));
    QVERIFY(lines.contains(U("Файл загружен успешно.")));
    QCOMPARE(form->windowTitle(), QStringLiteral("ORVEX - dropped pkg.fwp"));
    QVERIFY(form->Session().Package().FileName == PackagePath);
}

void TstWindowDesktop::droppedPackage_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<bool>("taken");
    QTest::newRow("a package file") << "package" << false << true;
    QTest::newRow("a package file, then others: the first") << "package and more" << false << true;
    QTest::newRow("a web address") << "web" << false << false;
    QTest::newRow("a package while an operation runs") << "package" << true << false;
}

void TstWindowDesktop::droppedPackage()
{
    QFETCH(QString, what);
    QFETCH(bool, busy);
    QFETCH(bool, taken);
    QList<QUrl> urls;
    if (what == "web")
        urls << QUrl(QStringLiteral("https://example.org/pkg.fwp"));
    else
        urls << QUrl::fromLocalFile(PackagePath);
    if (what == "package and more")
        urls << QUrl::fromLocalFile(Dir->filePath(QStringLiteral("other.fwp")));

    auto form = NewForm();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // Busy: the information query runs on a simulated device, and the drop
    // comes before anything of it has been shown.
    TDeviceSimulator sim;
    QSignalSpy ended(&form->Session(), &TWindowSession::Ended);
    if (busy) {
        QVERIFY(sim.Start());
        form->Session().SetPortName(sim.PortPath());
        form->Session().SetPortList([] { return QStringList(); });
        form->ToolInfoClick();
        QVERIFY(form->Session().Occupied());
    }

    QCOMPARE(DragAndDrop(*form, urls), taken);
    if (taken) {
        // As the Open button would: the description in the log, the package's caption.
        QCOMPARE(LogLines(*form).first(), U("Открываю файл: ") + PackagePath);
        QVERIFY(LogLines(*form).contains(U("Файл загружен успешно.")));
        QCOMPARE(form->windowTitle(), QStringLiteral("ORVEX - dropped pkg.fwp"));
    } else {
        QVERIFY(LogLines(*form).isEmpty());
        QCOMPARE(form->windowTitle(), DefaultCaption());
        QVERIFY(form->Session().Package().FileName.isEmpty());
    }
    if (busy)
        QVERIFY(ended.wait(60000));
}

void TstWindowDesktop::nameAndIconForTheDesktop()
{
    // Sets application-wide values, which stay set for the tests that run after this one in the
    // same process.
    NameFlasherApplication();
    // The desktop entry talyn-flasher.desktop, and WM_CLASS "talyn-flasher".
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("talyn-flasher"));
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("talyn-flasher"));
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral(TALYN_VERSION_STRING));
    // No display name of its own: the title bar shows the caption alone.
    QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    const QIcon icon = QGuiApplication::windowIcon();
    // QIcon may return a smaller pixmap than asked for but does not scale one up, so an equal size
    // shows that the icon really offers it.
    for (const int size : { 16, 32, 48, 256 })
        QCOMPARE(icon.pixmap(size).size(), QSize(size, size));
}

void TstWindowDesktop::textOnlyArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("textOnly");
    QTest::newRow("nothing") << QStringList() << false;
    QTest::newRow("a package") << QStringList { "pkg.fwp" } << false;
    QTest::newRow("--version") << QStringList { "--version" } << true;
    QTest::newRow("--help") << QStringList { "--help" } << true;
    QTest::newRow("-h") << QStringList { "-h" } << true;
    QTest::newRow("--settings-path") << QStringList { "--settings-path" } << true;
    QTest::newRow("after an option of the platform")
        << QStringList { "-platform", "xcb", "--version" } << true;
    // After "--" everything is positional, so the same word that asks for the version above is a
    // file name here.
    QTest::newRow("a package named --version, after --") << QStringList { "--", "--version" } << false;
}

void TstWindowDesktop::textOnlyArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, textOnly);
    // Owns the characters that argv points to. The list must be complete before the pointers are
    // taken and must live until the call is over. For "-h" the count passed is 2, the program name
    // included.
    QByteArrayList bytes { "talyn-flasher" };
    for (const QString& argument : arguments)
        bytes << argument.toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& argument : bytes)
        argv.push_back(argument.data());
    QCOMPARE(TFlasherCommandLine::AsksForTextOnly(int(argv.size()), argv.data()), textOnly);
}

void TstWindowDesktop::realProgramCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out"); // the whole of standard output, or its first line when it ends in "..."
    QTest::addColumn<QString>("err");

    const QString program = QStringLiteral(TALYN_FLASHER_PATH);
    QTest::newRow("--version") << QStringList { "--version" } << 0
                               << "talyn-flasher " TALYN_VERSION_STRING "\n"
                               << "";
    QTest::newRow("--settings-path: beside the program in the build tree")
        << QStringList { "--settings-path" } << 0 << program + ".INI\n"
        << "";
    // The help reads in the language chosen, Qt's own words ("Usage:") too.
    QTest::newRow("--help") << QStringList { "--help" } << 0
                            << QString::fromUtf8("Использование: ") + program
            + QString::fromUtf8(" [параметры] [package]...")
                            << "";
    QTest::newRow("--help in English") << QStringList { "--help", "--language", "en" } << 0
                                       << "Usage: " + program + " [options] [package]..."
                                       << "";
    // A usage error keeps its English lines in every language: scripts read them.
    QTest::newRow("an unknown option") << QStringList { "--bogus" } << 1 << ""
                                       << "talyn-flasher: Unknown option 'bogus'.\n";
    QTest::newRow("two unknown options") << QStringList { "--bogus", "-x" } << 1 << ""
                                         << "talyn-flasher: Unknown options: bogus, x.\n";
    QTest::newRow("a value missing") << QStringList { "--bogus", "--station" } << 1 << ""
                                     << "talyn-flasher: Missing value after '--station'.\n";
    QTest::newRow("a value not wanted") << QStringList { "--version=2" } << 1 << ""
                                        << "talyn-flasher: Unexpected value after '--version'.\n";
    QTest::newRow("a value not wanted after -h") << QStringList { "-h=2" } << 1 << ""
                                                 << "talyn-flasher: Unexpected value after '-h'.\n";
    QTest::newRow("an unknown option in English") << QStringList { "--language", "en", "--bogus" } << 1 << ""
                                                  << "talyn-flasher: Unknown option 'bogus'.\n";
    QTest::newRow("no such language") << QStringList { "--language", "xx" } << 1 << ""
                                      << "talyn-flasher: '--language' takes ru or en, not 'xx'.\n";
}

void TstWindowDesktop::realProgramCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const TRun run = RunFlasher(arguments);
    // Compared first, so a timeout or crash fails here with -1 before any text is looked at.
    QCOMPARE(run.Status, status);
    if (out.endsWith(QStringLiteral("...")))
        QCOMPARE(run.Out.section(QLatin1Char('\n'), 0, 0), out.chopped(3));
    else
        QCOMPARE(run.Out, out);
    // With no error text expected, standard error must be completely empty. Otherwise only its end
    // has to match, which leaves room for messages printed earlier.
    QVERIFY2(err.isEmpty() ? run.Err.isEmpty() : run.Err.endsWith(err), qPrintable(run.Err));
}

// Creates the QApplication that the widgets need. The moc include after it is required because the
// Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(TstWindowDesktop)
#include "tst_window_desktop.moc"
