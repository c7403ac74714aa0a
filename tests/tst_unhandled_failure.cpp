// An exception that no step handles (memory refused to a device's thread in
// the middle of the media step) reaches the program's one handler: the
// command line says so on standard error and ends with status 1, the window
// shows its error box titled with its caption, and in both the device's
// port is released.

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "PackageWriter.h"
#include "TDeviceSimulator.h"
#include "TalynProcess.h"
#include "TestSupport.h"
#include "app/TMainForm.h"
#include "app/UnhandledFailureBox.h"
#include "fleet/UnhandledFailure.h"

namespace {

constexpr char RefusedSizeVariable[] = "TALYN_TEST_REFUSED_NEW_SIZE";
// The media step's first allocation of a page's size is refused; this is
// what the handler is told.
const QString RefusedWhat = QStringLiteral("std::bad_alloc");

// A package of two firmware blocks and two media pages.
QString WriteSmallPackage(const QString& folder)
{
    const QString path = folder + QStringLiteral("/small.fwp");
    return WritePackage(path, SamplePackage(0x2C, 2 * 69, 2 * 528, 7)) ? path : QString();
}

// A message box shown while it runs: its title and text kept, then closed.
class TBoxCloser : public QObject {
public:
    TBoxCloser() { qApp->installEventFilter(this); }
    ~TBoxCloser() override { qApp->removeEventFilter(this); }

    QString Title, Text;
    QWidget* Parent = nullptr;
    int Count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (event->type() == QEvent::Show && box) {
            ++Count;
            Title = box->windowTitle();
            Text = box->text();
            Parent = box->parentWidget();
            QTimer::singleShot(0, box, [box] { box->done(QMessageBox::Ok); });
        }
        return false;
    }
};

} // namespace

// From the allocator linked in: refuses operator new of that size on the
// devices' threads of this process (0: none).
void RefuseDeviceThreadNew(size_t size);

namespace {
// Refuses the allocation in this process while it lives.
class TRefusedSize {
public:
    explicit TRefusedSize(int size) { RefuseDeviceThreadNew(size_t(size)); }
    ~TRefusedSize() { RefuseDeviceThreadNew(0); }
};
} // namespace

class TstUnhandledFailure : public QObject {
    Q_OBJECT
private slots:
    void init();
    void commandLineSaysSoAndEndsWithOne();
    void windowShowsItsBoxAndReleasesThePort();

private:
    std::unique_ptr<QTemporaryDir> Dir;
};

void TstUnhandledFailure::init()
{
    Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(Dir->isValid());
}

void TstUnhandledFailure::commandLineSaysSoAndEndsWithOne()
{
    const QString package = WriteSmallPackage(Dir->path());
    QVERIFY(!package.isEmpty());
    TDeviceSimulator sim;
    QVERIFY(sim.Start());

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TALYN_REFUSED_NEW_LIBRARY));
    environment.insert(QString::fromLatin1(RefusedSizeVariable), QString::number(sim.PageSize()));
    process.setProcessEnvironment(environment);
    StartTalyn(process, { QStringLiteral("update"), package, QStringLiteral("--port"), sim.PortPath() });
    const TRun run = FinishTalyn(process);

    QCOMPARE(run.Status, UnhandledFailureStatus);
    QCOMPARE(run.Err, QStringLiteral("talyn: internal error: %1\n").arg(RefusedWhat));
    // The firmware went in; the media step, with the port open, was cut by
    // the exception, not reported as an update that failed.
    QVERIFY(sim.FirmwareWhole());
    QCOMPARE(run.Out.last(), QStringLiteral("Обновление медиа данных..."));
}

void TstUnhandledFailure::windowShowsItsBoxAndReleasesThePort()
{
    const QString package = WriteSmallPackage(Dir->path());
    QVERIFY(!package.isEmpty());
    TDeviceSimulator sim;
    QVERIFY(sim.Start());

    bool ended = false;
    HandleUnhandledFailuresWith({ ShowUnhandledFailureBox, [&] { ended = true; } });
    TMainForm form(Dir->filePath(QStringLiteral("talyn-flasher.INI")));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.Session().SetPortName(sim.PortPath());
    form.Session().SetPortList([] { return QStringList(); });
    QVERIFY(form.OpenPackage(package));

    TBoxCloser boxes;
    {
        const TRefusedSize refused(sim.PageSize());
        form.findChild<QToolButton*>("ToolFullFlash")->click();
        QTRY_VERIFY_WITH_TIMEOUT(ended, TalynRunTimeoutMs);
    }
    QVERIFY(UnhandledFailureSeen());
    QCOMPARE(boxes.Count, 1);
    QCOMPARE(boxes.Title, form.windowTitle());
    QCOMPARE(boxes.Text, UnhandledFailureBoxText(RefusedWhat));
    QCOMPARE(boxes.Parent, &form);
    QVERIFY(sim.FirmwareWhole());

    // The window's session has let the port go: another program opens it and
    // finds the device there.
    const TRun info = RunTalyn({ QStringLiteral("info"), QStringLiteral("--port"), sim.PortPath() });
    QCOMPARE(info.Status, 0);
}

int main(int argc, char* argv[])
{
    TGuardedApplication<QApplication> app(argc, argv);
    TstUnhandledFailure test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_unhandled_failure.moc"
