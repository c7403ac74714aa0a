// The main window, offscreen: start-up state, the settings file, opening a
// package, the busy lock, the message box, and the toolbar commands end to end
// against the device simulator over a pseudo-terminal.

#include <atomic>
#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextLayout>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>
#include <sys/stat.h>

#include "PackageWriter.h"
#include "SimFiles.h"
#include "TDeviceSimulator.h"
#include "TWindowServedClock.h"
#include "WindowLog.h"
#include "app/TMainForm.h"
#include "TestSupport.h"
#include "package/Package.h"
#include "package/TIniFile.h"

namespace {

// Turns a UTF-8 literal into a QString. The Cyrillic texts the tests expect are written in the
// source as UTF-8 and go through here before they are compared with what the window shows.
QString U(const char* text) { return QString::fromUtf8(text); }

// The caption before a package is open, in the language installed.
QString StartCaption() { return DefaultCaption(); }

// What a modal dialog showed when the watcher closed it.
struct TSeenBox {
    // The fields are copied out while the box is still open. The box may be gone by the time a
    // test looks at them, so nothing here points back to it.
    QString Title;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    int ButtonCount = 0;
    bool ChildOfForm = false;
    bool Modal = false;
    // Centre of the box's frame in screen coordinates, so it can be compared directly with the
    // centre of the form's frame.
    QPoint Centre;
    bool ToolbarFree = false;  // the three commands in their free states, port closed
};

// Answers the modal dialogs the window opens: every message box is recorded
// and closed with OK; a file dialog is handed to OnFileDialog. Event driven:
// it reacts to the dialog being shown, from the dialog's own event loop.
class TDialogWatcher : public QObject {
public:
    explicit TDialogWatcher(TMainForm& form) : Form(form)
    {
        qApp->installEventFilter(this);
        ++Live;
    }
    ~TDialogWatcher() override
    {
        qApp->removeEventFilter(this);
        --Live;
    }

    static inline int Live = 0;  // watchers that answer the boxes now

    // In the order the boxes were answered, and kept for the watcher's whole life. A test that
    // runs two commands sees the boxes of both.
    QList<TSeenBox> Boxes;
    int FileDialogs = 0;
    // While this is empty a file dialog is simply cancelled, which is how the cancel case is
    // tested. The handler runs inside the dialog's event loop and is expected to accept the dialog
    // itself.
    std::function<void(QFileDialog*)> OnFileDialog;
    std::function<bool()> ToolbarFree;  // sampled while a box is open

protected:
    // Acts only on Show events and returns false, so the dialog still receives its own event. The
    // answer is put off by a zero timer, because the Show event comes before the dialog's event
    // loop runs; the timer then fires inside that loop, where closing the dialog lets the blocked
    // call return. The dialog is the timer's context object, so a dialog destroyed earlier is not
    // touched.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            QTimer::singleShot(0, box, [this, box] { Answer(box); });
        } else if (auto* dialog = qobject_cast<QFileDialog*>(watched)) {
            // Counts file dialogs even when they are cancelled, so a test can prove that none was
            // opened.
            ++FileDialogs;
            QTimer::singleShot(0, dialog, [this, dialog] {
                if (OnFileDialog)
                    OnFileDialog(dialog);
                // A handler that accepted the dialog has already hidden it, and rejecting it then
                // would be wrong. A handler that failed halfway leaves it visible, and without
                // this the test would hang in the dialog.
                if (dialog->isVisible())  // not answered: cancel, so the test goes on
                    dialog->reject();
            });
        }
        return false;
    }

private:
    // Records first and closes last: the click at the end finishes the dialog, and the code that
    // opened it then carries on.
    void Answer(QMessageBox* box)
    {
        TSeenBox seen;
        seen.Title = box->windowTitle();
        seen.Text = box->text();
        seen.Icon = box->icon();
        seen.ButtonCount = box->buttons().size();
        seen.ChildOfForm = box->parentWidget() == &Form;
        seen.Modal = box->isModal();
        seen.Centre = box->frameGeometry().center();
        // Sampled before the box is closed, so it shows the state of the window while the operator
        // is reading the message. Without a sampler the answer is false.
        seen.ToolbarFree = ToolbarFree ? ToolbarFree() : false;
        Boxes << seen;
        // A box that has no OK button is rejected instead, so the code waiting for it still gets
        // control back.
        box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->reject();
    }

    TMainForm& Form;
};

// Closes a message box that no watcher of the test waits for, and keeps its
// text: such a box would hold the test in its modal loop until the watchdog
// ended it, with nothing said of why.
class TStrayBoxCatcher : public QObject {
public:
    TStrayBoxCatcher() { qApp->installEventFilter(this); }
    ~TStrayBoxCatcher() override { qApp->removeEventFilter(this); }

    QStringList Texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (event->type() == QEvent::Show && box && TDialogWatcher::Live == 0) {
            Texts << box->text();
            QTimer::singleShot(0, box, [box] { box->done(QMessageBox::Ok); });
        }
        return false;
    }
};

// Finds the button by its object name, at any depth below the form. A wrong name gives a null
// pointer, which the callers use without a check.
QToolButton* Button(TMainForm& form, const char* name) { return form.findChild<QToolButton*>(name); }

QPlainTextEdit* Memo(TMainForm& form) { return form.findChild<QPlainTextEdit*>("Memo"); }

QProgressBar* Progress(TMainForm& form) { return form.findChild<QProgressBar*>("Progress"); }

// Enabled and visible states of Open, Info, full update and the hidden button.
QString ToolbarState(TMainForm& form)
{
    // One letter for each button, in the order of the list below: E enabled, D disabled, - hidden.
    // "EED-" means Open and Info can be used, full update is greyed out and the fourth button is
    // not shown.
    QString state;
    for (const char* name : {"ToolOpen", "ToolInfo", "ToolFullFlash", "ToolButton3"}) {
        QToolButton* b = Button(form, name);
        // isVisibleTo asks whether the button would show if the form did, so the result does not
        // depend on the form being on the screen. A hidden button gives '-' whether or not it is
        // enabled.
        state += b->isVisibleTo(&form) ? (b->isEnabled() ? 'E' : 'D') : '-';
    }
    return state;
}

// Raw bytes with no translation of line ends, so CR LF and LF stay distinct in comparisons. A file
// that cannot be opened reads as empty, just like an empty one.
QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QPoint CentredPosition(const QSize& outer)
{
    // Where the window should open: centred on the whole virtual desktop by its outer size, frame
    // included. On a 1024x768 desktop the 422x323 window goes to (301, 222), as halves are rounded
    // down. A window larger than the desktop gets 0 instead of a negative position.
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    return QPoint(std::max(0, (desktop.width() - outer.width()) / 2),
                  std::max(0, (desktop.height() - outer.height()) / 2));
}

// A small package: COMMON with the sample texts, a CORE image and the media
// image of one chip.
QString MakePackage(const QString& folder, const QString& name, int densityCode, int firmwareBytes, int mediaBytes,
                    TPackageContents* contents = nullptr)
{
    const QString path = folder + "/" + name;
    // The sample contents are also handed back through contents, so a test can compare what
    // reached the device with exactly what was written to the file.
    TPackageContents c = SamplePackage(densityCode, firmwareBytes, mediaBytes, 7);
    // A failed write gives an empty path, which callers can check before they use the package.
    if (!WritePackage(path, c))
        return QString();
    if (contents)
        *contents = c;
    return path;
}

QStringList PackageLines(const QString& path, const TPackageDescription& d)
{
    // The whole log after a successful opening: seven lines, the last one empty to close the
    // report. The path is expected just as it was passed to the window.
    return {U("Открываю файл: ") + path,
            U("  Имя: ") + d.Name,
            U("  Версия: ") + d.Version + U(" от ") + d.Date,
            U("  Производство: ") + d.Copyright,
            U("  Назначение: ") + d.Text,
            U("Файл загружен успешно."),
            QString()};
}

QByteArray LastFrame(const TDeviceSimulator& sim)
{
    // Works on its own copy of the trace. The empty case is tested because back() on an empty
    // vector is undefined; it lets a test poll this before the first frame has arrived.
    const std::vector<TSimFrame> trace = sim.Trace();
    return trace.empty() ? QByteArray() : trace.back().Text;
}

// The line the information query opens with, logged once the lock is held.
const QString ReadingLine = U("Считываю информацию о контроллере...");

// Records the keys pressed on a control that reach it.
class TKeyRecorder : public QObject {
public:
    explicit TKeyRecorder(QWidget* control) { control->installEventFilter(this); }
    QList<int> Pressed;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            Pressed << static_cast<QKeyEvent*>(event)->key();
        return false;
    }
};

// Points the window's device search at the simulator only.
void UseSimulator(TMainForm& form, const TDeviceSimulator& sim)
{
    form.Session().SetPortName(sim.PortPath());
    form.Session().SetPortList([] { return QStringList(); });
}

// Clicks a toolbar command and runs the window's event loop until the command
// has ended and everything it reported is shown. False when the click started
// nothing, or the command did not end within the loose limit.
bool ClickAndWait(TMainForm& form, const char* button)
{
    QSignalSpy ended(&form.Session(), &TWindowSession::Ended);
    Button(form, button)->click();
    return form.Session().Occupied() && ended.wait(120000);
}

// Calls `action` each time the log's last line becomes `line`, on the
// window's thread, at the moment the window shows it.
void OnLogLine(TMainForm& form, const QString& line, std::function<void()> action)
{
    QObject::connect(Memo(form)->document(), &QTextDocument::contentsChanged, &form, [&form, line, action] {
        const QStringList lines = LogLines(form);
        if (!lines.isEmpty() && lines.last() == line)
            action();
    });
}

// The frames the device has received so far.
int FramesSeen(const TDeviceSimulator& sim) { return int(sim.Trace().size()); }

// The lines after which the full update pauses before anything else: the
// search's pause after the first line, and the pause between the steps after
// each step's last line.
const QString StartLine = U("ОБНОВЛЕНИЕ начато, ожидайте...");
const QString StepDoneLine = U("   Данные успешно загружены в ЗЕЛТОРН.");
const QString SuccessLine = U("ОБНОВЛЕНИЕ завершено успешно!");

// The first of the clock's pauses from `from` on that began when the device
// had seen `frames` frames; pauses.size() when none did.
size_t PauseBegunAt(const std::vector<TServedWait>& pauses, int frames, size_t from = 0)
{
    while (from < pauses.size() && pauses[from].Mark != frames)
        ++from;
    return from;
}

// True while this process has the simulator's port open: the simulator keeps
// one handle of the line's port side itself.
bool FlasherHoldsPort(const TDeviceSimulator& sim)
{
    int handles = 0;
    const QFileInfoList fds = QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& fd : fds)
        if (fd.symLinkTarget() == sim.PortPath())
            ++handles;
    return handles > 1;
}

}  // namespace

class TstWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startUpWithoutSettingsFile();
    void settingsApplied_data();
    void settingsApplied();
    void settingsWrittenBackAtClose();
    void boundsKeptOnTheScreen_data();
    void boundsKeptOnTheScreen();
    void maximisedWindowSavesItsNormalBounds();
    void closeRefusedWhileBusy();
    void lastNameSplit_data();
    void lastNameSplit();
    void openDialogPresetFromLastName();

    void openPackageThroughDialog();
    void openPackageSuccessThenFailure();
    void damagedPackageAtOpen_data();
    void damagedPackageAtOpen();
    void packageRefusedForTheChipFound();

    void lockSavesAndRestoresStates_data();
    void lockSavesAndRestoresStates();
    void escapeAsksOnlyARunningOperationToStop();
    void messageBoxTitledWithCurrentCaption();
    void logScrollsToNewestLine();
    void longLineScrollsSideways();

    void infoCommand_data();
    void infoCommand();
    void infoWithoutDevice();
    void portHintAfterNotConnected_data();
    void portHintAfterNotConnected();
    void commandsAndCloseRefusedDuringSearch();
    void fullUpdateWritesPackageImages();
    void escapeStopsMediaUpdate();
    void updateCutOffInTheBlocksRecovers();
    void windowServedWhileTheUpdatePauses();
    void escapeTakenWhileTheUpdatePauses();

private:
    std::unique_ptr<TMainForm> ShownForm(const QByteArray& settings = QByteArray());
    // Shown, searching the simulator only, with a package of two firmware
    // blocks and two media pages open.
    std::unique_ptr<TMainForm> FormReadyToUpdate(const TDeviceSimulator& sim);

    std::unique_ptr<QTemporaryDir> Dir;
    QString SettingsPath;
    std::unique_ptr<TStrayBoxCatcher> StrayBoxes;
};

void TstWindow::init()
{
    StrayBoxes = std::make_unique<TStrayBoxCatcher>();
    Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(Dir->isValid());
    SettingsPath = Dir->filePath("talyn-flasher.INI");
}

void TstWindow::cleanup()
{
    const QStringList stray = StrayBoxes->Texts;
    StrayBoxes.reset();
    QVERIFY2(stray.isEmpty(), qPrintable(QStringLiteral("a message box nobody waited for: ") + stray.join(" | ")));
}

std::unique_ptr<TMainForm> TstWindow::ShownForm(const QByteArray& settings)
{
    // Null and empty differ here: a null array leaves the file alone. That lets a test call this a
    // second time to open a window on the settings the first one saved.
    if (!settings.isNull())
        WriteFile(SettingsPath, settings);
    auto form = std::make_unique<TMainForm>(SettingsPath);
    form->show();
    // Sizes and positions are read straight after this returns, so it waits until the window is
    // really on the screen.
    if (!QTest::qWaitForWindowExposed(form.get()))
        return nullptr;
    return form;
}

std::unique_ptr<TMainForm> TstWindow::FormReadyToUpdate(const TDeviceSimulator& sim)
{
    const QString path = MakePackage(Dir->path(), "small.fwp", 0x2C, 2 * 69, 2 * 528);
    auto form = ShownForm();
    if (path.isEmpty() || !form)
        return nullptr;
    UseSimulator(*form, sim);
    if (!form->OpenPackage(path))
        return nullptr;
    return form;
}

void TstWindow::startUpWithoutSettingsFile()
{
    // The dialog opens in the program's FLASH folder when there is one.
    const QString flash = QCoreApplication::applicationDirPath() + "/FLASH";
    const bool made = !QFileInfo::exists(flash) && QDir().mkpath(flash);
    auto form = ShownForm();
    if (made)
        QDir().rmdir(flash);
    QVERIFY(form);

    QCOMPARE(form->windowTitle(), U("ORVEX - Обновление Talyn & Talyn-S v.1.00"));
    QCOMPARE(form->OuterSize(), QSize(422, 323));
    QCOMPARE(form->size(), QSize(414, 289));
    QCOMPARE(form->minimumSize(), QSize(414, 289));
    QCOMPARE(form->pos(), CentredPosition(QSize(422, 323)));
    QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form->windowFlags() & Qt::WindowMinimizeButtonHint);

    // Open and Info enabled, full update shown but disabled, the firmware-only button hidden.
    QCOMPARE(ToolbarState(*form), QString("EED-"));
    QVERIFY(!Button(*form, "ToolButton3")->isEnabled());
    QCOMPARE(Button(*form, "ToolOpen")->toolTip(), U("Открыть файл обновления прошивки Talyn"));
    QCOMPARE(Button(*form, "ToolInfo")->toolTip(), U("Прочитать информацию о подключенном устройстве"));
    QCOMPARE(Button(*form, "ToolFullFlash")->toolTip(), U("Начать обновление \"прошивки\""));
    QCOMPARE(Button(*form, "ToolButton3")->toolTip(), U("Обновить только прошивку"));
    for (const char* name : {"ToolOpen", "ToolInfo", "ToolFullFlash"}) {
        QCOMPARE(Button(*form, name)->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QVERIFY(!Button(*form, name)->icon().isNull());
    }

    auto* toolBar = form->findChild<QToolBar*>("ToolBar1");
    QCOMPARE(toolBar->height(), 29);
    QVERIFY(!toolBar->isMovable());
    QCOMPARE(toolBar->iconSize(), QSize(16, 16));
    const QList<std::pair<const char*, int>> gaps{
        {"ToolButton1", 8}, {"ToolButton4", 10}, {"ToolButton2", 8}, {"ToolButton5", 8}};
    for (const auto& gap : gaps)
        QCOMPARE(form->findChild<QWidget*>(gap.first)->width(), gap.second);
    QCOMPARE(form->findChild<QFrame*>("Bevel1")->height(), 2);
    QCOMPARE(form->findChild<QGroupBox*>("GroupBox1")->title(), U(" Информация о прошивке "));

    QPlainTextEdit* memo = Memo(*form);
    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QVERIFY(memo->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff);
    QVERIFY(memo->toPlainText().isEmpty());
    QVERIFY(LogLines(*form).isEmpty());

    QProgressBar* bar = Progress(*form);
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 100);
    QCOMPARE(bar->value(), 0);
    QCOMPARE(bar->height(), 22);

    QCOMPARE(form->Session().BaudRate(), 1000000);
    QVERIFY(form->Session().PortName().isEmpty());
    QVERIFY(!form->Session().Occupied());

    QFileDialog* dialog = form->OpenDialog();
    QCOMPARE(dialog->directory().absolutePath(), flash);
    QCOMPARE(dialog->selectedFiles(), QStringList{flash});  // no file is preset
    QCOMPARE(dialog->windowTitle(), U("Выбери файл с прошивкой для ЗЕЛТОРНа"));
    QCOMPARE(dialog->nameFilters(), QStringList{U("Файлы прошивок ЗЕЛТОРН LITE (*.fwp)")});

    // Reading the settings never creates the file.
    QVERIFY(!QFile::exists(SettingsPath));
}

void TstWindow::settingsApplied_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<int>("baud");
    QTest::addColumn<QString>("port");

    // The outer size when nothing is stored, and also the smallest one the window accepts.
    const QSize design(422, 323);
    // Only the width is given, so the height stays at the default of 323: each key falls back on
    // its own.
    QTest::newRow("width 600") << QByteArray("[Window]\r\nWidth=600\r\n") << QSize(600, 323) << 1000000 << "";
    QTest::newRow("width 100 raised to the minimum")
        << QByteArray("[Window]\nWidth=100\nHeight=50\n") << design << 1000000 << "";
    QTest::newRow("width abc is the default") << QByteArray("[Window]\nWidth=abc\n") << design << 1000000 << "";
    // 0x1F4 is 500. The row also has the section and key in lower case, spaces around the key and
    // the value, and no width, which stays at 422.
    QTest::newRow("height in hex, names in any case")
        << QByteArray("[window]\n height = 0x1F4 \n") << QSize(422, 500) << 1000000 << "";
    // The stored position is the corner (0, 0), but the window is expected centred for its 500x400
    // size. Only the size is taken from the file.
    QTest::newRow("left and top replaced by the centring")
        << QByteArray("[Window]\nLeft=0\nTop=0\nWidth=500\nHeight=400\n") << QSize(500, 400) << 1000000 << "";
    QTest::newRow("baud and port")
        << QByteArray("[PARAMS]\nBOAD=115200\nPORT=ttyUSB3\n") << design << 115200 << "ttyUSB3";
    QTest::newRow("baud not a number") << QByteArray("[PARAMS]\nBOAD=fast\n") << design << 1000000 << "";
}

void TstWindow::settingsApplied()
{
    QFETCH(QByteArray, settings);
    QFETCH(QSize, outer);
    QFETCH(int, baud);
    QFETCH(QString, port);

    auto form = ShownForm(settings);
    QVERIFY(form);
    QCOMPARE(form->OuterSize(), outer);
    QCOMPARE(form->pos(), CentredPosition(outer));
    QCOMPARE(form->minimumSize(), QSize(414, 289));
    QCOMPARE(form->Session().BaudRate(), baud);
    QCOMPARE(form->Session().PortName(), port);
    QCOMPARE(ToolbarState(*form), QString("EED-"));
}

void TstWindow::settingsWrittenBackAtClose()
{
    const QByteArray before =
        "; written by hand\r\n"
        "[Window]\r\n"
        "Left=5\r\n"
        "Top=7\r\n"
        "Width=600\r\n"
        "Height=400\r\n"
        "[PARAMS]\r\n"
        "BOAD=115200\r\n"
        "PORT=ttyS9\r\n"
        "LAST_NAME=C:\\FW\\old.fwp\r\n"
        "[Other]\r\n"
        "Key=A, B; not a comment\r\n";
    auto form = ShownForm(before);
    QVERIFY(form);
    form->Session().SetPortName(QString());  // as after a search that found nothing
    form->move(31, 42);
    form->SetOuterSize(640, 410);
    QVERIFY(form->close());

    const QByteArray after = ReadBytes(SettingsPath);
    TIniFile ini = TIniFile::FromBytes(after);
    QCOMPARE(ini.ReadInteger("Window", "Left", -1), 31);
    QCOMPARE(ini.ReadInteger("Window", "Top", -1), 42);
    QCOMPARE(ini.ReadInteger("Window", "Width", -1), 640);
    QCOMPARE(ini.ReadInteger("Window", "Height", -1), 410);
    QCOMPARE(ini.ReadBytes("PARAMS", "PORT", "missing"), QByteArray(""));
    // Every line the window does not write is as it was, in its place.
    const QRegularExpression written("^(Left|Top|Width|Height|PORT)=");
    auto kept = [&](const QByteArray& text) {
        QStringList lines = QString::fromUtf8(text).split("\r\n");
        lines.removeIf([&](const QString& line) { return written.match(line).hasMatch(); });
        return lines;
    };
    QCOMPARE(kept(after), kept(before));

    // Written back, the stored size opens the window at the same size.
    auto again = ShownForm();
    QVERIFY(again);
    QCOMPARE(again->OuterSize(), QSize(640, 410));
    QCOMPARE(again->Session().BaudRate(), 115200);
}

void TstWindow::boundsKeptOnTheScreen_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QSize>("stored");  // the outer size the file asks for
    QTest::newRow("larger than the screen") << QByteArray("[Window]\nWidth=5000\nHeight=4000\n") << QSize(5000, 4000);
    QTest::newRow("wider than the screen") << QByteArray("[Window]\nWidth=5000\n") << QSize(5000, 323);
    QTest::newRow("taller than the screen") << QByteArray("[Window]\nHeight=4000\n") << QSize(422, 4000);
    // Here the size fits and only the place is impossible. It checks that the stored Left and Top
    // cannot pull the window off the screen.
    QTest::newRow("far off the screen") << QByteArray("[Window]\nLeft=-3000\nTop=9000\nWidth=600\n")
                                        << QSize(600, 323);
}

// Bounds saved on a larger screen (or a maximised size) open the window no
// larger than the screen leaves free, and wholly on it.
void TstWindow::boundsKeptOnTheScreen()
{
    QFETCH(QByteArray, settings);
    QFETCH(QSize, stored);
    auto form = ShownForm(settings);
    QVERIFY(form);
    // The area the desktop leaves for windows, which can be smaller than the screen itself.
    const QRect room = form->screen()->availableGeometry();
    // The rows prove something only if the stored bounds are too large. On a test screen that
    // could hold 5000x4000 nothing would be cut down, so the test fails with a message instead.
    QVERIFY2(room.width() < 5000 && room.height() < 4000, "the test screen is larger than the stored bounds");
    // Width and height are limited separately. With 800x600 free, a stored 5000x323 becomes
    // 800x323, while 600x323 stays as it is.
    QCOMPARE(form->OuterSize(), stored.boundedTo(room.size()));
    const QRect outer(form->pos(), form->OuterSize());
    QVERIFY2(room.contains(outer), qPrintable(QString("window %1,%2 %3x%4 outside the screen's %5x%6")
                                                  .arg(outer.x()).arg(outer.y()).arg(outer.width())
                                                  .arg(outer.height()).arg(room.width()).arg(room.height())));
}

// Maximised, then closed: the file keeps the bounds the window had before,
// and the next start opens it at those, not maximised.
void TstWindow::maximisedWindowSavesItsNormalBounds()
{
    auto form = ShownForm("[Window]\nWidth=600\nHeight=400\n");
    QVERIFY(form);
    // Taken before the window is maximised, as pos() afterwards gives the maximised place.
    const QPoint normalPlace = form->pos();
    form->showMaximized();
    QTRY_VERIFY(form->isMaximized());
    // The state flag can change before the size does. Closing too early would save 600x400 simply
    // because the window still had that size, and the test would prove nothing.
    QTRY_VERIFY(form->OuterSize() != QSize(600, 400));
    QVERIFY(form->close());

    TIniFile ini(SettingsPath);
    QCOMPARE(ini.ReadInteger("Window", "Width", -1), 600);
    QCOMPARE(ini.ReadInteger("Window", "Height", -1), 400);
    QCOMPARE(ini.ReadInteger("Window", "Left", -1), normalPlace.x());
    QCOMPARE(ini.ReadInteger("Window", "Top", -1), normalPlace.y());

    auto again = ShownForm();
    QVERIFY(again);
    QVERIFY(!again->isMaximized());
    QCOMPARE(again->OuterSize(), QSize(600, 400));
    // The saved place is not used at the next start: the window is centred again for its normal
    // size.
    QCOMPARE(again->pos(), CentredPosition(QSize(600, 400)));
}

// While a command runs, closing is refused and nothing is written; once it
// has ended, the window closes and writes its settings.
void TstWindow::closeRefusedWhileBusy()
{
    TDeviceSimulator sim;
    QVERIFY(sim.Start());
    const QByteArray before = "[Window]\nWidth=500\n";
    auto form = ShownForm(before);
    QVERIFY(form);
    UseSimulator(*form, sim);
    bool closed = true;
    QByteArray settingsWhileBusy;
    OnLogLine(*form, ReadingLine, [&] {
        closed = form->close();
        settingsWhileBusy = ReadBytes(SettingsPath);
    });

    QVERIFY(ClickAndWait(*form, "ToolInfo"));
    QVERIFY(!closed);
    QCOMPARE(settingsWhileBusy, before);
    QVERIFY(form->isVisible());

    QVERIFY(form->close());
    QVERIFY(!form->isVisible());
    QCOMPARE(TIniFile(SettingsPath).ReadInteger("Window", "Width", -1), 500);
}

void TstWindow::lastNameSplit_data()
{
    QTest::addColumn<QString>("lastName");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("fileName");
    // The cut comes after the last backslash, slash or colon, and the separator stays with the
    // folder. In each row folder and file name joined give the input again: "D:" and "pack.fwp"
    // make "D:pack.fwp". Windows paths are cut the same way on other systems.
    QTest::newRow("full Windows path") << "C:\\FW\\Talyn\\pack.fwp" << "C:\\FW\\Talyn\\" << "pack.fwp";
    QTest::newRow("bare file name") << "pack.fwp" << "" << "pack.fwp";
    QTest::newRow("folder only") << "C:\\FW\\" << "C:\\FW\\" << "";
    QTest::newRow("drive and name") << "D:pack.fwp" << "D:" << "pack.fwp";
    QTest::newRow("path of this system") << "/home/op/fw/pack.fwp" << "/home/op/fw/" << "pack.fwp";
}

void TstWindow::lastNameSplit()
{
    QFETCH(QString, lastName);
    QFETCH(QString, folder);
    QFETCH(QString, fileName);
    QString gotFolder, gotFile;
    SplitLastName(lastName, &gotFolder, &gotFile);
    QCOMPARE(gotFolder, folder);
    QCOMPARE(gotFile, fileName);
}

void TstWindow::openDialogPresetFromLastName()
{
    const QString folder = Dir->filePath("packages");
    QVERIFY(QDir().mkpath(folder));
    auto form = ShownForm("[PARAMS]\nLAST_NAME=" + folder.toUtf8() + "/last.fwp\n");
    QVERIFY(form);
    QCOMPARE(form->OpenDialog()->directory().absolutePath(), folder);
    QCOMPARE(form->OpenDialog()->selectedFiles(), QStringList{folder + "/last.fwp"});
}

void TstWindow::openPackageThroughDialog()
{
    TPackageContents contents;
    const QString path = MakePackage(Dir->path(), "chosen.fwp", 0x2C, 69, 528, &contents);
    QVERIFY(!path.isEmpty());
    auto form = ShownForm();
    QVERIFY(form);
    TDialogWatcher watcher(*form);
    // Offscreen, a platform dialog would not show as a widget to answer.
    form->OpenDialog()->setOption(QFileDialog::DontUseNativeDialog);

    // Cancelled: nothing happens.
    Button(*form, "ToolOpen")->click();
    QVERIFY(LogLines(*form).isEmpty());
    QCOMPARE(form->windowTitle(), StartCaption());

    // Chosen: the package opens.
    watcher.OnFileDialog = [&](QFileDialog* dialog) {
        // The operator types the path and presses Enter.
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(edit);
        edit->setText(path);
        QTest::keyClick(edit, Qt::Key_Return);
    };
    Button(*form, "ToolOpen")->click();
    QCOMPARE(LogLines(*form), PackageLines(path, contents.Description));
    QCOMPARE(form->windowTitle(), QString("ORVEX - chosen.fwp"));
    QCOMPARE(ToolbarState(*form), QString("EEE-"));
    QVERIFY(watcher.Boxes.isEmpty());
    // The settings file keeps no last name.
    QVERIFY(form->close());
    QVERIFY(TIniFile(SettingsPath).ReadString("PARAMS", "LAST_NAME").isEmpty());
}

void TstWindow::openPackageSuccessThenFailure()
{
    TPackageContents contents;
    const QString path = MakePackage(Dir->path(), "good.fwp", 0x2C, 69, 528, &contents);
    QVERIFY(!path.isEmpty());
    auto form = ShownForm();
    QVERIFY(form);

    QVERIFY(form->OpenPackage(path));
    QCOMPARE(LogLines(*form), PackageLines(path, contents.Description));
    QCOMPARE(form->windowTitle(), QString("ORVEX - good.fwp"));
    QCOMPARE(ToolbarState(*form), QString("EEE-"));

    // The same file again: the same seven lines.
    QVERIFY(form->OpenPackage(path));
    QCOMPARE(LogLines(*form).size(), 7);

    const QString missing = Dir->filePath("missing.fwp");
    QVERIFY(!form->OpenPackage(missing));
    QCOMPARE(LogLines(*form),
             (QStringList{U("Открываю файл: ") + missing, U("   Ошибка при чтении файла!"), U("   Файл не найден."), ""}));
    QCOMPARE(form->windowTitle(), StartCaption());
    QCOMPARE(ToolbarState(*form), QString("EED-"));
    QVERIFY(form->Session().Package().FileName.isEmpty());
}

// The open lines of the fixtures made to show a package refused.
QStringList RefusalFixtureLines(const QString& path)
{
    return {U("Открываю файл: ") + path, U("  Имя: Пакет для проверки"), U("  Версия: 1.00 от 01.01.2027"),
            U("  Производство: ООО «Орвекс»"), U("  Назначение: Проверочный пакет"), U("Файл загружен успешно."), ""};
}

void TstWindow::damagedPackageAtOpen_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("lines");  // after the open lines, once the images are loaded
    QTest::addColumn<QString>("toolbar");
    const QString cannot = U("  ОШИБКА! Файл FLASH не найден!");
    QTest::newRow("CORE broken") << "update_core_bad_checksum.fwp"
                                 << QStringList{U("   ОШИБКА! Раздел [CORE] повреждён:"), U("  Ошибка CRC в строке 12"), ""}
                                 << "EED-";
    QTest::newRow("CORE missing") << "update_core_missing.fwp"
                                  << QStringList{cannot, U("  В пакете нет раздела [CORE]; в нём есть: FLASH2C, FLASH3C."), ""}
                                  << "EED-";
    QTest::newRow("every media section broken")
        << "update_every_media_broken.fwp"
        << QStringList{U("   ОШИБКА! Раздел [FLASH2C] повреждён:"), U("  Ошибка CRC в строке 20"),
                       U("   ОШИБКА! Раздел [FLASH34] повреждён:"), U("  Ошибка CRC в строке 42"), ""}
        << "EED-";
    // Whole, for a chip of one type: the device found decides.
    QTest::newRow("one media section, whole") << "update_no_media_for_2c_chip.fwp" << QStringList() << "EEE-";
}

// The images are loaded when the package is opened, away from the window's
// thread: each section that does not load is told in the log, and a package
// that can serve no update leaves the full update disabled.
void TstWindow::damagedPackageAtOpen()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, lines);
    QFETCH(QString, toolbar);
    const QString path = QStringLiteral(TALYN_TEST_DATA "/") + fixture;
    TDeviceSimulator sim;
    QVERIFY(sim.Start());
    auto form = ShownForm();
    QVERIFY(form);
    UseSimulator(*form, sim);

    QVERIFY(form->OpenPackage(path));
    QTRY_VERIFY(form->Session().Package().Images);  // the images have been judged
    QCOMPARE(LogLines(*form), RefusalFixtureLines(path) + lines);
    QCOMPARE(ToolbarState(*form), toolbar);
    if (toolbar == QLatin1String("EED-"))
        QVERIFY(!ClickAndWait(*form, "ToolFullFlash"));  // nothing starts
    QVERIFY(sim.Trace().empty());
}

// The chip found has no media section in the package: the update fails
// before the boot loader is entered, and the box says the device is unchanged.
void TstWindow::packageRefusedForTheChipFound()
{
    TDeviceSimulator sim;  // a chip of 528-byte pages: FLASH2C
    QVERIFY(sim.Start());
    auto form = ShownForm();
    QVERIFY(form);
    UseSimulator(*form, sim);
    TDialogWatcher watcher(*form);
    const QString path = QStringLiteral(TALYN_TEST_DATA "/update_no_media_for_2c_chip.fwp");
    QVERIFY(form->OpenPackage(path));
    QTRY_VERIFY(form->Session().Package().Images);

    QVERIFY(ClickAndWait(*form, "ToolFullFlash"));

    const QStringList tail{U("  ОШИБКА! Файл FLASH не найден!"), U("  В пакете нет раздела [FLASH2C]; в нём есть: CORE, FLASH3C."),
                           U("   ОШИБКА! Не могу загрузить данные."), "", "", U("Обновление завершено с ошибками!"),
                           U("ЗЕЛТОРН не изменён: в него ничего не записано."), ""};
    const QStringList lines = LogLines(*form);
    QVERIFY2(lines.size() > tail.size() && lines.mid(lines.size() - tail.size()) == tail, qPrintable(lines.join('\n')));
    QCOMPARE(watcher.Boxes.size(), 1);
    QCOMPARE(watcher.Boxes.at(0).Text, U("Обновление завершено с ошибками!\nЗЕЛТОРН не изменён: в него ничего не записано."));
    QCOMPARE(sim.FrameCount("B"), 0);
    QCOMPARE(sim.FrameCount("W"), 0);
    QTRY_COMPARE(LastFrame(sim), QByteArray("X"));  // released as it was
}

void TstWindow::lockSavesAndRestoresStates_data()
{
    QTest::addColumn<bool>("packageOpen");
    QTest::newRow("no package") << false;
    QTest::newRow("package open") << true;
}

// A command locks the three commands while it holds the device and gives each
// its own state back afterwards, with the bar at 0 and the report closed by an
// empty line.
void TstWindow::lockSavesAndRestoresStates()
{
    QFETCH(bool, packageOpen);
    TDeviceSimulator sim;
    QVERIFY(sim.Start());
    auto form = ShownForm();
    QVERIFY(form);
    UseSimulator(*form, sim);
    if (packageOpen)
        QVERIFY(form->OpenPackage(MakePackage(Dir->path(), "p.fwp", 0x2C, 69, 528)));
    const QString free = ToolbarState(*form);
    const QStringList log = LogLines(*form);

    // Clicks that slip through while the lock is held are refused; so is closing.
    QString locked;
    bool closed = true;
    OnLogLine(*form, ReadingLine, [&] {
        locked = ToolbarState(*form);
        form->ToolInfoClick();
        form->ToolFullFlashClick();
        closed = form->close();
    });
    Progress(*form)->setValue(40);

    QVERIFY(ClickAndWait(*form, "ToolInfo"));
    QCOMPARE(locked, QString("DDD-"));
    QVERIFY(!closed);
    QCOMPARE(sim.FrameCount("v"), 1);  // one information query only
    QCOMPARE(ToolbarState(*form), free);
    QCOMPARE(Progress(*form)->value(), 0);
    const QStringList lines = LogLines(*form);
    QCOMPARE(lines.mid(0, log.size()), log);
    QCOMPARE(lines.last(), QString());
    QVERIFY(form->close());
}

// Esc stops a running command, whichever control has the focus; other keys,
// and Esc while nothing runs, reach the control as usual.
void TstWindow::escapeAsksOnlyARunningOperationToStop()
{
    TDeviceSimulator sim;
    QVERIFY(sim.Start());
    auto form = ShownForm();
    QVERIFY(form);
    UseSimulator(*form, sim);
    // The query's reply waits run out only once the window has taken the
    // keys pressed at its line, so the stop reaches the query however late
    // the window is.
    const TWindowServedClock clock({}, TWindowServedClock::TTimeOuts::AfterTheWindow);
    form->Session().SetClock(clock.Maker());
    TKeyRecorder keys(Memo(*form));
    Memo(*form)->setFocus();

    QTest::keyClick(Memo(*form), Qt::Key_Escape);
    QCOMPARE(keys.Pressed, QList<int>{Qt::Key_Escape});

    OnLogLine(*form, ReadingLine, [&] {
        QTest::keyClick(Memo(*form), Qt::Key_A);
        QTest::keyClick(Memo(*form), Qt::Key_Escape);
    });
    QVERIFY(ClickAndWait(*form, "ToolInfo"));
    QVERIFY2(clock.AllServed(), qPrintable(clock.Describe()));
    QCOMPARE(keys.Pressed, (QList<int>{Qt::Key_Escape, Qt::Key_A}));  // the window took the second Esc
    const QStringList lines = LogLines(*form);
    QVERIFY2(lines.contains(U("Прервано пользователем!")), qPrintable(lines.join('\n')));
    QVERIFY(!lines.contains(U("   Дата создания: 12.11.2026")));
    QCOMPARE(lines.last(), QString());
    QCOMPARE(ToolbarState(*form), QString("EED-"));
}

void TstWindow::messageBoxTitledWithCurrentCaption()
{
    auto form = ShownForm();
    QVERIFY(form);
    TDialogWatcher watcher(*form);

    form->ShowErrorBox(U("Первая строка\rВторая строка"));
    QVERIFY(form->OpenPackage(MakePackage(Dir->path(), "named.fwp", 0x2C, 69, 528)));
    form->ShowErrorBox("x");

    QCOMPARE(watcher.Boxes.size(), 2);
    const TSeenBox& first = watcher.Boxes.at(0);
    QCOMPARE(first.Title, StartCaption());
    QCOMPARE(first.Text, U("Первая строка\nВторая строка"));
    QCOMPARE(first.Icon, QMessageBox::Critical);
    QCOMPARE(first.ButtonCount, 1);
    QVERIFY(first.ChildOfForm);
    QVERIFY(first.Modal);
    const QPoint offset = first.Centre - form->frameGeometry().center();
    QVERIFY2(offset.manhattanLength() <= 4, qPrintable(QString("box centre off by %1,%2").arg(offset.x()).arg(offset.y())));
    QCOMPARE(watcher.Boxes.at(1).Title, QString("ORVEX - named.fwp"));
}

void TstWindow::logScrollsToNewestLine()
{
    auto form = ShownForm();
    QVERIFY(form);
    form->AddLine(QString());  // an empty first line is a line too
    for (int i = 1; i < 200; ++i)
        form->AddLine(QString("line %1").arg(i));
    const QStringList lines = LogLines(*form);
    QCOMPARE(lines.size(), 200);
    QCOMPARE(lines.first(), QString());
    QCOMPARE(lines.last(), QString("line 199"));
    QScrollBar* bar = Memo(*form)->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());
    form->ClearLog();
    QVERIFY(LogLines(*form).isEmpty());
}

// A line wider than the log stays one line and brings up a horizontal scroll
// bar; the bar goes again when no line needs it.
void TstWindow::longLineScrollsSideways()
{
    auto form = ShownForm();
    QVERIFY(form);
    QPlainTextEdit* memo = Memo(*form);
    QScrollBar* sideways = memo->horizontalScrollBar();
    form->AddLine(U("  Версия: 1.00 от 12.11.2026"));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(sideways->maximum(), 0);
    QVERIFY(!sideways->isVisible());

    const QString wide = U("  Назначение: ") + QString(U("прошивка и медиа данные, ")).repeated(12);
    form->AddLine(wide);
    QTRY_VERIFY(sideways->isVisible());
    QVERIFY(sideways->maximum() > 0);
    QCOMPARE(LogLines(*form).last(), wide);
    QCOMPARE(memo->document()->lastBlock().layout()->lineCount(), 1);  // not wrapped

    form->ClearLog();
    form->AddLine(U("Открываю файл: a.fwp"));
    QTRY_VERIFY(!sideways->isVisible());
}

void TstWindow::infoCommand_data()
{
    QTest::addColumn<bool>("bootLoader");
    QTest::addColumn<QByteArray>("fuseLock");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("application") << false << QByteArray("\xD1\x00\xFC", 3)
                                 << QStringList{U("Считываю информацию о контроллере..."),
                                                U("   Версия программного обеспечения: 2.15"),
                                                U("   Дата создания: 12.11.2026"), ""};
    const QStringList bootLines{U("Считываю информацию о контроллере..."), U("   ЗЕЛТОРН в режиме загрузчика!"),
                                U("   Дополнительная информация недоступна.")};
    // Left in its boot loader, as it was found.
    const QString left = U("   ЗЕЛТОРН оставлен в режиме загрузчика: микропрограмма может быть записана не полностью, "
                           "нужно ОБНОВЛЕНИЕ.");
    QTest::newRow("boot loader, right fuses")
        << true << QByteArray("\xD1\x00\xFC", 3) << bootLines + QStringList{left, ""};
    QTest::newRow("boot loader, wrong fuses")
        << true << QByteArray("\xD1\x01\xFC", 3)
        << bootLines + QStringList{U("ВНИМАНИЕ! Установлено не верное значение FUSE и LOCK битов!"), left, ""};
}

void TstWindow::infoCommand()
{
    QFETCH(bool, bootLoader);
    QFETCH(QByteArray, fuseLock);
    QFETCH(QStringList, lines);

    TSimOptions options;
    options.StartInBootLoader = bootLoader;
    std::copy(fuseLock.begin(), fuseLock.end(), options.FuseLock.begin());
    TDeviceSimulator sim(options);
    QVERIFY(sim.Start());
    auto form = ShownForm();
    QVERIFY(form);
    UseSimulator(*form, sim);
    TDialogWatcher watcher(*form);

    // The lock is held while the device answers.
    QString lockedState;
    OnLogLine(*form, ReadingLine, [&] { lockedState = ToolbarState(*form); });

    QVERIFY(ClickAndWait(*form, "ToolInfo"));

    QCOMPARE(LogLines(*form), QStringList{U("ЗЕЛТОРН Lite Version обнаружен на порту ") + sim.PortPath()} + lines);
    QVERIFY(watcher.Boxes.isEmpty());
    QCOMPARE(lockedState, QString("DDD-"));
    QCOMPARE(ToolbarState(*form), QString("EED-"));
    QVERIFY(!form->Session().Occupied());
    QVERIFY(!FlasherHoldsPort(sim));
    QCOMPARE(Progress(*form)->value(), 0);
    if (bootLoader) {
        QCOMPARE(sim.FrameCount("X"), 0);  // not released: still in its boot loader
        QVERIFY(sim.InBootLoader());
    } else {
        QTRY_COMPARE(LastFrame(sim), QByteArray("X"));  // the device was released
    }
    QCOMPARE(form->Session().PortName(), sim.PortPath());
}

void TstWindow::infoWithoutDevice()
{
    auto form = ShownForm("[PARAMS]\nPORT=" + Dir->filePath("no-such-tty").toUtf8() + "\n");
    QVERIFY(form);
    form->Session().SetPortList([] { return QStringList(); });
    TDialogWatcher watcher(*form);
    watcher.ToolbarFree = [&] { return ToolbarState(*form) == "EED-"; };

    QVERIFY(ClickAndWait(*form, "ToolInfo"));

    QCOMPARE(LogLines(*form), (QStringList{U("ОШИБКА! ЗЕЛТОРН не подключен к компьютеру."), ""}));
    QCOMPARE(watcher.Boxes.size(), 1);
    const TSeenBox& box = watcher.Boxes.at(0);
    QCOMPARE(box.Title, StartCaption());
    QCOMPARE(box.Text, U("ОШИБКА! Контроллер не подключен к компьютеру.\nПроверьте кабель, питание и повторите снова."));
    QCOMPARE(box.Icon, QMessageBox::Critical);
    QVERIFY(box.ToolbarFree);  // nothing was locked
    QCOMPARE(ToolbarState(*form), QString("EED-"));
    QVERIFY(form->Session().PortName().isEmpty());

    // The forgotten port is what the settings file keeps.
    QVERIFY(form->close());
    QCOMPARE(TIniFile(SettingsPath).ReadBytes("PARAMS", "PORT", "missing"), QByteArray(""));
}

void TstWindow::portHintAfterNotConnected_data()
{
    QTest::addColumn<QString>("obstacle");  // "busy": another program holds the port; "denied"; "null": /dev/null
    QTest::addColumn<QString>("hint");      // how the hint begins, %1 the port's path
    QTest::newRow("in use") << "busy" << QStringLiteral("%1 is held by another program, ") + HolderTextOfThisProcess();
    QTest::newRow("permission denied") << "denied" << "no permission to open %1: its mode 0000";
    QTest::newRow("not a serial port") << "null" << "%1 is not a serial port but a device that takes no line settings";
}

// A port that is there but cannot be opened: after the not-connected lines the
// log says what to do about it, as the command line does, and the report still
// ends with an empty line.
void TstWindow::portHintAfterNotConnected()
{
    QFETCH(QString, obstacle);
    QFETCH(QString, hint);
    if (obstacle == QLatin1String("denied")) {
        // Root opens anything: this case runs as a user who may be refused.
        RUN_AS_A_USER_WHEN_ROOT();
    }
    TDeviceSimulator sim;
    QVERIFY(sim.Start());
    QSerialPort holder;
    QString port = sim.PortPath();
    if (obstacle == QLatin1String("busy")) {
        holder.setPortName(sim.PortPath());
        QVERIFY(holder.open(QIODevice::ReadWrite));
    } else if (obstacle == QLatin1String("null")) {
        port = QStringLiteral("/dev/null");
    } else {
        QVERIFY(::chmod(QFile::encodeName(sim.PortPath()).constData(), 0) == 0);
    }
    auto form = ShownForm();
    QVERIFY(form);
    UseSimulator(*form, sim);
    form->Session().SetPortName(port);
    TDialogWatcher watcher(*form);

    QVERIFY(ClickAndWait(*form, "ToolInfo"));

    const QStringList lines = LogLines(*form);
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.mid(0, 2), (QStringList{U("ОШИБКА! ЗЕЛТОРН не подключен к компьютеру."), ""}));
    QVERIFY2(lines.at(2).startsWith(hint.arg(port)), qPrintable(lines.at(2)));
    QCOMPARE(lines.at(3), QString());
    QCOMPARE(watcher.Boxes.size(), 1);
    QVERIFY(sim.Trace().empty());
}

void TstWindow::commandsAndCloseRefusedDuringSearch()
{
    TDeviceSimulator sim;
    QVERIFY(sim.Start());
    auto form = ShownForm("[Window]\nWidth=500\n");
    QVERIFY(form);
    UseSimulator(*form, sim);
    TDialogWatcher watcher(*form);

    // While the search runs, before any lock is taken, the operator clicks
    // Open and Info again and tries to close the window. Posted at the click,
    // this comes before anything the command reports.
    bool searching = false, closed = true;
    QTimer::singleShot(0, form.get(), [&] {
        searching = form->Session().Occupied() && ToolbarState(*form) == "EED-" && LogLines(*form).isEmpty();
        form->ToolOpenClick();
        form->ToolInfoClick();
        closed = form->close();
    });
    QVERIFY(ClickAndWait(*form, "ToolInfo"));

    QVERIFY(searching);
    QVERIFY(!closed);
    QVERIFY(form->isVisible());
    QCOMPARE(watcher.FileDialogs, 0);
    QCOMPARE(sim.FrameCount("v"), 1);  // one information query only
    const QStringList lines = LogLines(*form);
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.first(), U("ЗЕЛТОРН Lite Version обнаружен на порту ") + sim.PortPath());
    QCOMPARE(ReadBytes(SettingsPath), QByteArray("[Window]\nWidth=500\n"));
    QVERIFY(form->close());
}

void TstWindow::fullUpdateWritesPackageImages()
{
    TSimOptions options;
    options.ChipStatus = 0xBC;  // density code 0x3C: 1056-byte pages
    TDeviceSimulator sim(options);
    QVERIFY(sim.Start());
    // Three blocks and a half-filled last page.
    TPackageContents contents;
    const QString path = MakePackage(Dir->path(), "full.fwp", 0x3C, 3 * 69, 2 * 1056 + 500, &contents);
    QVERIFY(!path.isEmpty());
    auto form = ShownForm();
    QVERIFY(form);
    UseSimulator(*form, sim);
    TDialogWatcher watcher(*form);
    QVERIFY(form->OpenPackage(path));

    QVERIFY(ClickAndWait(*form, "ToolFullFlash"));

    const QStringList lines = LogLines(*form);
    QVERIFY2(lines.size() >= 2, qPrintable(lines.join('\n')));
    QCOMPARE(lines.mid(lines.size() - 2), (QStringList{U("ОБНОВЛЕНИЕ завершено успешно!"), ""}));
    QVERIFY(watcher.Boxes.isEmpty());
    QCOMPARE(ToolbarState(*form), QString("EEE-"));
    QVERIFY(!FlasherHoldsPort(sim));
    QCOMPARE(Progress(*form)->value(), 0);

    QCOMPARE(sim.Firmware(), contents.Sections.at(0).second);
    QCOMPARE(contents.Sections.at(1).first, QString("FLASH3C"));
    QByteArray media = contents.Sections.at(1).second;
    media.append(3 * 1056 - media.size(), char(0xFF));  // the rest of the last page reads as erased
    const std::map<int, QByteArray> pages = sim.Pages();
    QCOMPARE(int(pages.size()), 3);
    for (const auto& [number, bytes] : pages)
        QCOMPARE(bytes, media.mid(number * 1056, 1056));
}

void TstWindow::escapeStopsMediaUpdate()
{
    const int pageCount = 40;
    // The operator presses Esc when the third page reaches the device. The
    // device holds that page's answer until the window has taken the key,
    // and the page's reply wait runs out only once the window has served
    // what it was given, so the key always comes while pages remain, however
    // far the window's thread lags behind the update.
    std::atomic<TMainForm*> window{nullptr};
    std::atomic<bool> pressed{false};
    int pagesSeen = 0;  // on the device's serving thread only
    TDeviceSimulator sim;
    sim.SetOnFrame([&](const QByteArray& frame) {
        if (!frame.startsWith('w') || ++pagesSeen != 3)
            return;
        TMainForm* form = window.load();
        QMetaObject::invokeMethod(form, [&pressed, form] {
            QTest::keyClick(Memo(*form), Qt::Key_Escape);
            pressed = true;
        }, Qt::BlockingQueuedConnection);
    });
    QVERIFY(sim.Start());
    const QString path = MakePackage(Dir->path(), "esc.fwp", 0x2C, 69, pageCount * 528);
    QVERIFY(!path.isEmpty());
    auto form = ShownForm();
    QVERIFY(form);
    UseSimulator(*form, sim);
    const TWindowServedClock clock({}, TWindowServedClock::TTimeOuts::AfterTheWindow);
    form->Session().SetClock(clock.Maker());
    TDialogWatcher watcher(*form);
    watcher.ToolbarFree = [&] {
        return ToolbarState(*form) == "EEE-" && !FlasherHoldsPort(sim);
    };
    QVERIFY(form->OpenPackage(path));
    window = form.get();

    QVERIFY(ClickAndWait(*form, "ToolFullFlash"));
    QVERIFY2(clock.AllServed(), qPrintable(clock.Describe()));

    QVERIFY(pressed);
    const QStringList lines = LogLines(*form);
    const QStringList stopped{U("Прервано пользователем!"), "", U("Обновление завершено с ошибками!"), ""};
    QVERIFY2(lines.size() >= 4 && lines.mid(lines.size() - 4) == stopped, qPrintable(lines.mid(lines.size() - 12).join('\n')));
    QCOMPARE(watcher.Boxes.size(), 1);
    QCOMPARE(watcher.Boxes.at(0).Text, U("Обновление завершено с ошибками!\nРабота ЗЕЛТОРНа будет неправильной.\n"
                                         "Повторите процесс обновления заново!"));
    QCOMPARE(watcher.Boxes.at(0).Title, QString("ORVEX - esc.fwp"));
    QVERIFY(watcher.Boxes.at(0).ToolbarFree);  // restored before the box opened
    QCOMPARE(ToolbarState(*form), QString("EEE-"));
    QVERIFY(!FlasherHoldsPort(sim));
    QCOMPARE(Progress(*form)->value(), 0);
    QVERIFY(sim.FrameCount("w") < pageCount);
    QTRY_COMPARE(LastFrame(sim), QByteArray("X"));  // the device was released
}

// The power fails in the middle of the firmware blocks: the window reports
// the failed update; the device, back on with what it kept, starts in its
// boot loader, and one more click on the update brings it the package.
void TstWindow::updateCutOffInTheBlocksRecovers()
{
    TPackageContents contents;
    const QString path = MakePackage(Dir->path(), "cut.fwp", 0x2C, 6 * 69, 2 * 528, &contents);
    QVERIFY(!path.isEmpty());
    const QString state = Dir->filePath("device.state");
    TSimOptions options;
    options.PowerCut.Command = "W";
    options.PowerCut.Nth = 3;
    TDeviceSimulator cut(options);
    cut.SetStateFile(state);
    QVERIFY(cut.Start());
    auto form = ShownForm();
    QVERIFY(form);
    UseSimulator(*form, cut);
    TDialogWatcher watcher(*form);
    QVERIFY(form->OpenPackage(path));

    QVERIFY(ClickAndWait(*form, "ToolFullFlash"));
    QCOMPARE(watcher.Boxes.size(), 1);
    QVERIFY(watcher.Boxes.at(0).Text.startsWith(U("Обновление завершено с ошибками!")));
    QTRY_VERIFY(!cut.Running());
    QCOMPARE(ToolbarState(*form), QString("EEE-"));

    TSimOptions restarted;
    QString error;
    QVERIFY2(LoadSimState(state, restarted, error), qPrintable(error));
    TDeviceSimulator sim(restarted);
    QVERIFY(sim.Start());
    QVERIFY(sim.InBootLoader());
    UseSimulator(*form, sim);

    QVERIFY(ClickAndWait(*form, "ToolFullFlash"));
    const QStringList lines = LogLines(*form);
    QVERIFY2(lines.contains(U("   ЗЕЛТОРН в режиме загрузчика!")), qPrintable(lines.join('\n')));
    QCOMPARE(lines.mid(lines.size() - 2), (QStringList{U("ОБНОВЛЕНИЕ завершено успешно!"), ""}));
    QCOMPARE(watcher.Boxes.size(), 1);
    QCOMPARE(sim.Firmware(), contents.Sections.at(0).second);
    QVERIFY(sim.FirmwareWhole());
    const QByteArray& media = contents.Sections.at(1).second;
    const std::map<int, QByteArray> pages = sim.Pages();
    QCOMPARE(int(pages.size()), 2);
    for (const auto& [number, bytes] : pages)
        QCOMPARE(bytes, media.mid(number * 528, 528));
}

// While the update pauses, the window's thread is free: each line logged
// right before a pause is shown, and an event posted to the window's thread
// then is served, before the device sees the next frame and before the next
// line of the update is shown. The pauses last until the window has served
// what it was given, however loaded the machine; a window held during one
// fails the test at the pause's limit.
void TstWindow::windowServedWhileTheUpdatePauses()
{
    TDeviceSimulator sim;
    QVERIFY(sim.Start());
    auto form = FormReadyToUpdate(sim);
    QVERIFY(form);
    TDialogWatcher watcher(*form);
    const TWindowServedClock clock([&sim] { return FramesSeen(sim); });
    form->Session().SetClock(clock.Maker());

    struct TPause {
        QString Line;     // logged right before the pause
        int Frames = -1;  // frames the device had seen when it was shown
        int Lines = -1;   // lines shown by then
        int FramesServed = -1, LinesServed = -1;  // the same, when the event posted then was served
    };
    std::vector<TPause> pauses;
    for (const QString& line : {StartLine, StepDoneLine})
        OnLogLine(*form, line, [&, line] {
            const size_t index = pauses.size();
            pauses.push_back({line, FramesSeen(sim), int(LogLines(*form).size())});
            QMetaObject::invokeMethod(
                form.get(),
                [&, index] {
                    pauses[index].FramesServed = FramesSeen(sim);
                    pauses[index].LinesServed = int(LogLines(*form).size());
                },
                Qt::QueuedConnection);
        });

    QVERIFY(ClickAndWait(*form, "ToolFullFlash"));
    const QStringList lines = LogLines(*form);
    QCOMPARE(lines.mid(lines.size() - 2), (QStringList{SuccessLine, ""}));
    QVERIFY2(clock.AllServed(), qPrintable(clock.Describe()));

    // The search's pause, and the pauses after the firmware and after the
    // media, each followed by the next step (the last by the success line).
    QCOMPARE(int(pauses.size()), 3);
    QCOMPARE(pauses[0].Frames, 0);
    const std::vector<TServedWait> ran = clock.Pauses();
    size_t next = 0; // the clock's pauses before this one are matched to lines
    for (const TPause& pause : pauses) {
        const QString seen = QString("after \"%1\": shown at %2 frames and %3 lines, the event served at %4 "
                                     "frames and %5 lines")
                                 .arg(pause.Line)
                                 .arg(pause.Frames)
                                 .arg(pause.Lines)
                                 .arg(pause.FramesServed)
                                 .arg(pause.LinesServed);
        QVERIFY2(pause.FramesServed == pause.Frames && pause.LinesServed == pause.Lines, qPrintable(seen));
        // Shown while the pause after it ran: the device had seen no frame
        // since the pause began.
        next = PauseBegunAt(ran, pause.Frames, next);
        QVERIFY2(next < ran.size(), qPrintable(seen + "; no pause began then\n" + clock.Describe()));
        ++next;
    }
    qint64 longest = 0;
    for (const TServedWait& pause : ran)
        longest = std::max(longest, pause.WaitedMs);
    qInfo("the window served what it was given within %lld ms of a pause's start, at most, in %d pauses",
        qlonglong(longest), int(ran.size()));
}

// Esc pressed while the update pauses between its steps is taken by the
// window before the next frame. The update stops at its next exchange with
// the device, before any media page is written, and ends as a stopped one.
void TstWindow::escapeTakenWhileTheUpdatePauses()
{
    TDeviceSimulator sim;
    QVERIFY(sim.Start());
    auto form = FormReadyToUpdate(sim);
    QVERIFY(form);
    TDialogWatcher watcher(*form);
    TKeyRecorder keys(Memo(*form));
    const TWindowServedClock clock([&sim] { return FramesSeen(sim); });
    form->Session().SetClock(clock.Maker());

    int pressedAt = -1, takenAt = -1;
    OnLogLine(*form, StepDoneLine, [&] {
        if (pressedAt >= 0)
            return;
        pressedAt = FramesSeen(sim);
        QCoreApplication::postEvent(Memo(*form), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        QMetaObject::invokeMethod(form.get(), [&] { takenAt = FramesSeen(sim); }, Qt::QueuedConnection);
    });

    QVERIFY(ClickAndWait(*form, "ToolFullFlash"));
    QVERIFY2(clock.AllServed(), qPrintable(clock.Describe()));
    QVERIFY(pressedAt > 0);
    QVERIFY2(PauseBegunAt(clock.Pauses(), pressedAt) < clock.Pauses().size(), qPrintable(clock.Describe()));
    QCOMPARE(takenAt, pressedAt);
    QVERIFY(keys.Pressed.isEmpty());  // taken by the window, not by the log
    QCOMPARE(sim.FrameCount("w"), 0);
    const QStringList lines = LogLines(*form);
    QVERIFY2(lines.size() >= 4, qPrintable(lines.join('\n')));
    QCOMPARE(lines.mid(lines.size() - 4),
             (QStringList{U("Прервано пользователем!"), "", U("Обновление завершено с ошибками!"), ""}));
    QCOMPARE(watcher.Boxes.size(), 1);
    QCOMPARE(ToolbarState(*form), QString("EEE-"));
    QTRY_COMPARE(LastFrame(sim), QByteArray("X"));  // the device was released
}

// Supplies main() with a QApplication, which the widgets need, and runs the slots of the class.
QTEST_MAIN(TstWindow)
#include "tst_window.moc"
