// Ports that cannot be opened, through the real serial port and the real
// command line: what the port says of its refusal (as a value), and the one
// line that tells the operator what to do about it.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "TDeviceSimulator.h"
#include "TalynProcess.h"
#include "TestSupport.h"
#include "fleet/TFleetRun.h"
#include "platform/TQtSerialPort.h"

namespace {

constexpr qint32 Baud = 1000000;
const QString NotConnectedBox = QStringLiteral(
    "ОШИБКА! Контроллер не подключен к компьютеру.\nПроверьте кабель, питание и повторите снова.\n");

// A program that holds the port as another flasher would, until it is ended:
// either it opens the device and takes an exclusive lock on it, or it leaves
// its lock file in the system's lock folder, as Qt's programs write it.
class THoldingProgram {
public:
    bool LockDevice(const QString& path)
    {
        Program.start(QStringLiteral("flock"),
            { QStringLiteral("--exclusive"), path, QStringLiteral("-c"),
                QStringLiteral("echo held; exec sleep 600") });
        return Program.waitForReadyRead(30000) && Program.readLine().trimmed() == "held";
    }
    bool WriteLockFile(const QString& path)
    {
        Program.start(QStringLiteral("sleep"), { QStringLiteral("600") });
        if (!Program.waitForStarted(30000))
            return false;
        // "/dev/pts/7" is locked as LCK..pts_7: process id, program, host.
        LockFile
            = QStringLiteral("/run/lock/LCK..") + path.mid(5).replace(QLatin1Char('/'), QLatin1Char('_'));
        return !QFile::exists(LockFile)
            && !WriteFile(LockFile,
                QByteArray::number(Pid()) + "\nsleep\n" + QSysInfo::machineHostName().toUtf8() + "\n")
                    .isEmpty()
            && QFile::exists(LockFile);
    }
    qint64 Pid() const { return Program.processId(); }
    ~THoldingProgram()
    {
        if (!LockFile.isEmpty())
            QFile::remove(LockFile);
        Program.kill();
        Program.waitForFinished();
    }

private:
    QProcess Program;
    QString LockFile;
};

// A path with something behind it that is no serial port, in folder: "file"
// a regular file, "folder" a folder, "fifo" a named pipe, "block" the first
// disk or loop device of the system; a path (/dev/null) as it is. Empty when
// the system has none of the kind.
QString NoPortPath(const QString& kind, const QDir& folder)
{
    const QString path = folder.filePath(QStringLiteral("tty-") + kind);
    if (kind == QLatin1String("file"))
        return WriteFile(path, "not a port\n");
    if (kind == QLatin1String("folder"))
        return QDir().mkpath(path) ? path : QString();
    if (kind == QLatin1String("fifo"))
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 || errno == EEXIST ? path : QString();
    if (kind != QLatin1String("block"))
        return kind;
    const QDir dev(QStringLiteral("/dev"));
    for (const QString& name : dev.entryList(QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        struct stat node { };
        if (::stat(QFile::encodeName(dev.filePath(name)).constData(), &node) == 0 && S_ISBLK(node.st_mode))
            return dev.filePath(name);
    }
    return QString();
}

} // namespace

class TPortRefusalsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void refusals_data();
    void refusals();
    void doctorOnNoPort_data();
    void doctorOnNoPort();

private:
    std::unique_ptr<QTemporaryDir> Dir;
};

void TPortRefusalsTest::initTestCase()
{
    Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(Dir->isValid());
}

void TPortRefusalsTest::refusals_data()
{
    QTest::addColumn<QString>("kind"); // what is behind the path
    QTest::addColumn<int>("refusal"); // TPortRefusal
    QTest::addColumn<int>("node"); // TPortNode, for a path that is no serial port
    QTest::addColumn<int>("cause"); // TFailureCause of the run that found no device
    QTest::addColumn<QString>("hint"); // the line on standard error, %1 the path, %2 the holder, %3 its id

    const auto row = [](const char* name, const char* kind, TPortRefusal refusal, TPortNode node,
                         const QString& hint) {
        const TFailureCause cause = refusal == TPortRefusal::Missing ? TFailureCause::PortMissing
            : refusal == TPortRefusal::NotSerialPort                 ? TFailureCause::PortNotSerial
            : refusal == TPortRefusal::HeldElsewhere                 ? TFailureCause::PortBusy
                                                                     : TFailureCause::PortDenied;
        QTest::newRow(name) << QString::fromLatin1(kind) << int(refusal) << int(node) << int(cause) << hint;
    };
    const QString notSerial = QStringLiteral(
        "talyn: %1 is not a serial port but %4: check the port name ('talyn ports' lists the ports).");
    row("missing path", "missing", TPortRefusal::Missing, TPortNode::Missing,
        QStringLiteral(
            "talyn: %1 does not exist: check the port name ('talyn ports' lists the ports) and that the "
            "device is plugged in."));
    row("regular file", "file", TPortRefusal::NotSerialPort, TPortNode::RegularFile,
        QString(notSerial).replace("%4", "a regular file"));
    row("/dev/null", "/dev/null", TPortRefusal::NotSerialPort, TPortNode::Device,
        QString(notSerial).replace("%4", "a device that takes no line settings"));
    row("folder", "folder", TPortRefusal::NotSerialPort, TPortNode::Folder,
        QString(notSerial).replace("%4", "a folder"));
    row("FIFO", "fifo", TPortRefusal::NotSerialPort, TPortNode::Pipe,
        QString(notSerial).replace("%4", "a named pipe"));
    const QString held
        = QStringLiteral("talyn: %1 is held by another program, %2: close the port there (or end "
                         "it: kill %3), then try again.");
    row("held by a program that locked it", "locked", TPortRefusal::HeldElsewhere, TPortNode::Device, held);
    row("held by a program through its lock file", "lock file", TPortRefusal::HeldElsewhere,
        TPortNode::Device, held);
    row("no permission", "denied", TPortRefusal::Permission, TPortNode::Device,
        QStringLiteral("talyn: no permission to open %1: its mode 0000 gives its owner, the user "));
}

// Each refusal as the port tells it (the kind, what is behind the path, who
// holds it), and the line `talyn info --port` ends with; the device, where
// there is one, never sees a frame.
void TPortRefusalsTest::refusals()
{
    QFETCH(QString, kind);
    QFETCH(int, refusal);
    QFETCH(int, node);
    QFETCH(int, cause);
    QFETCH(QString, hint);
    if (kind == QLatin1String("denied")) {
        // Root opens anything: this case runs as a user whose own port's mode refuses it.
        RUN_AS_A_USER_WHEN_ROOT();
    }

    TDeviceSimulator sim;
    QVERIFY(sim.Start());
    THoldingProgram holder;
    QString path = sim.PortPath();
    if (kind == QLatin1String("missing")) {
        path = Dir->filePath(QStringLiteral("ttyNothing"));
    } else if (kind == QLatin1String("locked")) {
        QVERIFY(holder.LockDevice(path));
    } else if (kind == QLatin1String("lock file")) {
        if (!holder.WriteLockFile(path))
            QSKIP("the lock folder /run/lock takes no lock file of this user");
    } else if (kind == QLatin1String("denied")) {
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0) == 0);
    } else {
        path = NoPortPath(kind, QDir(Dir->path()));
        QVERIFY(!path.isEmpty());
    }

    TQtSerialPort port;
    QVERIFY(!port.Open(path, Baud));
    QVERIFY(!port.IsOpen());
    const TOpenRefusal said = port.Refusal();
    QCOMPARE(int(said.Kind), refusal);
    if (said.Kind == TPortRefusal::NotSerialPort)
        QCOMPARE(int(said.Node), node);
    const bool held = said.Kind == TPortRefusal::HeldElsewhere;
    QCOMPARE(said.Holder.Pid, held ? holder.Pid() : 0);
    QVERIFY(!said.SystemText.isEmpty());
    QCOMPARE(said.SystemText, port.ErrorString());

    const TRun talyn = RunTalyn({ QStringLiteral("info"), QStringLiteral("--port"), path });
    QCOMPARE(talyn.Status, 1);
    const QStringList rest
        = QString(talyn.Err).remove(NotConnectedBox).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(rest.size(), 1);
    const QString expected
        = held ? hint.arg(path, HolderText(holder.Pid())).arg(holder.Pid()) : hint.arg(path);
    if (kind == QLatin1String("denied"))
        QVERIFY2(rest.first().startsWith(expected), qPrintable(rest.first()));
    else
        QCOMPARE(rest.first(), expected);

    // The same refusal, carried up to what the run tells of the device: the
    // port passed over, why, and the cause of the failure.
    TDeviceJob job;
    job.Command = TCommand::Info;
    TFleetRun run(job, { path });
    run.Start();
    run.WaitForAll();
    const TDeviceOutcome outcome = run.Outcomes().front();
    QCOMPARE(int(outcome.Facts.Failure.Cause), cause);
    QCOMPARE(int(outcome.Facts.Search.PassedOver.size()), 1);
    const TPassedPort& passed = outcome.Facts.Search.PassedOver.front();
    QCOMPARE(int(passed.Why), int(TPassReason::NotOpened));
    QCOMPARE(int(passed.Refusal.Kind), refusal);
    QCOMPARE(passed.Refusal.Holder.Pid, said.Holder.Pid);
    QCOMPARE(sim.TotalFrameCount(), 0);
}

void TPortRefusalsTest::doctorOnNoPort_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("what"); // what the doctor says is there instead
    QTest::newRow("regular file") << "file"
                                  << "a regular file";
    QTest::newRow("folder") << "folder"
                            << "a folder";
    QTest::newRow("FIFO") << "fifo"
                          << "a named pipe";
    QTest::newRow("block device") << "block"
                                  << "a block device";
}

// `talyn doctor --port` on something that is no serial port says so, asks no
// device, and exits 1.
void TPortRefusalsTest::doctorOnNoPort()
{
    QFETCH(QString, kind);
    QFETCH(QString, what);
    const QString path = NoPortPath(kind, QDir(Dir->path()));
    if (path.isEmpty())
        QSKIP("this system has no block device in /dev");

    QProcess doctor;
    StartTalyn(doctor, { QStringLiteral("doctor"), QStringLiteral("--port"), path });
    const TRun run = FinishTalyn(doctor);
    QCOMPARE(run.Status, 1);
    QCOMPARE(run.Out,
        QStringList({ QStringLiteral(
                          "%1 access: BLOCKS: %1 is not a serial port but %2. Fix: name the device's port; "
                          "'talyn doctor' without --port lists the ports there are.")
                          .arg(path, what),
            QStringLiteral("%1 device: note: not asked: the port cannot be used.").arg(path),
            QStringLiteral("doctor: 1 problem blocks an update.") }));
}

QTEST_GUILESS_MAIN(TPortRefusalsTest)
#include "tst_port_refusals.moc"
