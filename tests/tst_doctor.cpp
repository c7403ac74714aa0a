// talyn doctor, run as the real program: against prepared system roots (a
// folder standing for /dev, /sys, /proc, /run and /etc, named by
// TALYN_SYSTEM_ROOT), one cause each, and once against a real talyn-sim.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <functional>
#include <sys/stat.h>

#include "SignalProgram.h"
#include "TalynProcess.h"
#include "TestSupport.h"

namespace {

// Runs the doctor command as a separate process and compares its lines and exit status with what a
// prepared system should give. A temporary folder is first built as a system where nothing blocks
// the port, and a row's prepare function then changes only what its cause needs. The folder's path
// reaches the program through an environment variable, so the folder must be complete before the
// program starts. The last test names no folder and asks a running simulator instead.
const QString Port = QStringLiteral("/dev/ttyUSB0");
constexpr unsigned UserId = 4242;  // the user the prepared system runs the program as: "op"

// A folder that stands for the system: one USB serial port owned by the
// folder's creator (named "owner", its group "portgroup", mode 0660), and the
// user "op", in that group.
class TSystemRoot {
public:
    // The order matters: the port file must exist before its owner and group can be read, and
    // SetUser writes those ids into the prepared files. Taking the ids from the file avoids a
    // change of ownership, which would need root rights; the prepared passwd and group files only
    // give the ids names.
    TSystemRoot()
    {
        WriteFile(Path(Port), QByteArray());
        const QFileInfo node(Path(Port));
        OwnerId = node.ownerId();
        GroupId = node.groupId();
        SetDriver(QStringLiteral("cp210x"));
        // The ModemManager row relies on this number: its udev record is named c188:0 after it.
        WriteFile(Path("/sys/class/tty/ttyUSB0/dev"), "188:0\n");
        SetMode(0660);
        SetUser(true, true);
    }
    QString Root() const { return Dir.path(); }
    QString Path(const QString& absolute) const { return Dir.path() + absolute; }

    // chmod sets the mode exactly, whereas a mode given at creation would be cut by the umask.
    void SetMode(unsigned mode) { ::chmod(QFile::encodeName(Path(Port)).constData(), mode); }
    void SetDriver(const QString& driver)
    {
        const QString link = Path("/sys/class/tty/ttyUSB0/device/driver");
        QDir().mkpath(QFileInfo(link).path());
        // QFile::link does not replace an existing name, so the link made by the constructor must
        // go before a row can set another driver. The link's target need not exist: its last part
        // carries the driver's name.
        QFile::remove(link);
        QFile::link(QStringLiteral("/sys/bus/usb-serial/drivers/") + driver, link);
    }
    // The user op, in portgroup in this login (process) and in the account (database).
    void SetUser(bool groupInLogin, bool groupInAccount)
    {
        // The login's groups and the account's groups live in different files, so the two flags
        // can disagree, as they do after usermod and before the next login. Without the port's
        // group the login still lists 24, the cdrom group that op belongs to in either case, so
        // the list is not empty.
        const QByteArray group = QByteArray::number(GroupId);
        WriteFile(Path("/proc/self/status"), "Name:\ttalyn\nUid:\t4242\t4242\t4242\t4242\nGid:\t4242\t4242\t4242\t4242\n"
                                             "Groups:\t" + (groupInLogin ? group : QByteArray("24")) + "\n");
        WriteFile(Path("/etc/passwd"), "owner:x:" + QByteArray::number(OwnerId) + ":" + group +
                                           "::/:/bin/sh\nop:x:4242:4242::/home/op:/bin/sh\n");
        WriteFile(Path("/etc/group"), "portgroup:x:" + group + ":" + (groupInAccount ? "op" : "") +
                                          "\nop:x:4242:\ncdrom:x:24:op\n");
    }
    // The fd folder is made even for a process that does not hold the port, so such a process
    // looks like one with no open files.
    void AddProcess(int pid, const QByteArray& name, bool holdsPort)
    {
        WriteFile(Path(QStringLiteral("/proc/%1/comm").arg(pid)), name + "\n");
        QDir().mkpath(Path(QStringLiteral("/proc/%1/fd").arg(pid)));
        // The link names the port without the temporary folder in front, because that is how the
        // target of a descriptor reads in a real /proc.
        if (holdsPort) QFile::link(Port, Path(QStringLiteral("/proc/%1/fd/3").arg(pid)));
    }

private:
    QTemporaryDir Dir;
    unsigned OwnerId = 0, GroupId = 0;
};

// An empty root adds no variable, and the program then runs with the test's own environment. The
// environment has to be set before the start, since a running process does not pick up changes.
TRun RunDoctor(const QString& root, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!root.isEmpty()) environment.insert(QStringLiteral("TALYN_SYSTEM_ROOT"), root);
    process.setProcessEnvironment(environment);
    StartTalyn(process, QStringList{QStringLiteral("doctor")} + arguments);
    return FinishTalyn(process);
}

// The line of one check of the port.
QString CheckLine(const TRun& run, const QString& port, const QString& check)
{
    // The space after the port and the colon after the check make the match exact: ttyUSB0 does
    // not match ttyUSB01. An empty result means the check printed no line, which portList uses as
    // a finding of its own.
    for (const QString& line : run.Out)
        if (line.startsWith(port + QLatin1Char(' ') + check + QLatin1Char(':'))) return line;
    return QString();
}

using TPrepare = std::function<void(TSystemRoot&)>;

}  // namespace

// Lets a std::function travel through a QVariant, which addColumn and QFETCH need. It has to stand
// at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(TPrepare)

class TDoctorTest : public QObject {
    Q_OBJECT

private slots:
    void causes_data();
    void causes();
    void portList();
    void simulatedDevice();
};

void TDoctorTest::causes_data()
{
    QTest::addColumn<TPrepare>("prepare");  // what differs from a clean port
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("expected");  // the check's line from its verdict on
    QTest::addColumn<QString>("absent");    // what the line must not say
    QTest::addColumn<int>("status");

    // These helpers return functions that causes() runs later, when this method has returned, so
    // everything is captured by value; a reference would dangle.
    const auto user = [](bool inLogin, bool inAccount, unsigned mode) {
        return TPrepare([=](TSystemRoot& root) {
            root.SetUser(inLogin, inAccount);
            root.SetMode(mode);
        });
    };
    const auto process = [](int pid, const QByteArray& name, bool holdsPort) {
        return TPrepare([=](TSystemRoot& root) { root.AddProcess(pid, name, holdsPort); });
    };
    const auto file = [](const QString& path, const QByteArray& bytes) {
        return TPrepare([=](TSystemRoot& root) { WriteFile(root.Path(path), bytes); });
    };
    const auto ftdi = [](const QByteArray& latency) {
        return TPrepare([=](TSystemRoot& root) {
            root.SetDriver(QStringLiteral("ftdi_sio"));
            WriteFile(root.Path("/sys/class/tty/ttyUSB0/device/latency_timer"), latency);
        });
    };
    const auto both = [](const TPrepare& first, const TPrepare& second) {
        return TPrepare([=](TSystemRoot& root) {
            first(root);
            second(root);
        });
    };

    QTest::newRow("clean port") << TPrepare([](TSystemRoot&) {}) << "access"
                                << "ok: the user op is in its group portgroup (mode 0660)." << "" << 0;
    QTest::newRow("not in the port's group")
        << user(false, false, 0660) << "access"
        << "BLOCKS: it belongs to owner, group portgroup, mode 0660, and the user op is not in portgroup. "
           "Fix: sudo usermod -aG portgroup op, then log out and in again."
        << "" << 1;
    // The account already has the group, so usermod would change nothing; the word must therefore
    // be absent from the advice.
    QTest::newRow("joined the group, not logged in again")
        << user(false, true, 0660) << "access"
        << "BLOCKS: the user op was added to its group portgroup after this login began, and a new group counts "
           "only from the next login. Fix: log out and in again (or start a shell in the group with 'newgrp portgroup')."
        << "usermod" << 1;
    QTest::newRow("only its owner may open it")
        << user(false, false, 0600) << "access"
        << "BLOCKS: it belongs to owner, group portgroup, mode 0600: only its owner may read and write it. "
           "Fix: give the port to the dialout group"
        << "usermod" << 1;
    // The user is in the group here, but 0640 gives the group 4, read without write, so membership
    // alone is not enough.
    QTest::newRow("its group may not read and write")
        << user(true, true, 0640) << "access"
        << "BLOCKS: it belongs to owner, group portgroup, mode 0640, which gives the group, though the user op is "
           "in it, no read and write"
        << "usermod" << 1;
    QTest::newRow("open in another program")
        << process(777, "minicom", true) << "in use"
        << "BLOCKS: open in minicom (process 777). Fix: close it there (or end it: kill 777)." << "" << 1;
    // The process has no descriptor on the port, so the lock file alone must lead to it. The
    // number is padded with blanks to ten characters, which the reader has to skip.
    QTest::newRow("locked by a running program")
        << both(process(778, "screen", false), file("/run/lock/LCK..ttyUSB0", "       778\n")) << "in use"
        << "BLOCKS: locked by screen (process 778) through /run/lock/LCK..ttyUSB0." << "" << 1;
    // No folder for process 779 is made under /proc, which is what marks it as gone. A stale lock
    // is only a warning, so the status stays 0. This row also covers the other lock folder and a
    // file with further lines after the number.
    QTest::newRow("lock file of a process gone")
        << file("/var/lock/LCK..ttyUSB0", "779\ntalyn\nbench\n") << "in use"
        << "warning: the lock file /var/lock/LCK..ttyUSB0 names process 779, which is gone. "
           "Fix: sudo rm /var/lock/LCK..ttyUSB0."
        << "" << 0;
    // Only ModemManager runs here and only brltty in its own row, so each row also checks that the
    // other service is not reported.
    QTest::newRow("ModemManager probes new ports")
        << process(100, "ModemManager", false) << "services"
        << "warning: ModemManager runs and probes every new port" << "brltty runs" << 0;
    QTest::newRow("ModemManager told to leave the port alone")
        << both(process(100, "ModemManager", false),
                file("/run/udev/data/c188:0", "S:serial/by-id/usb-x\nE:ID_MM_DEVICE_IGNORE=1\n"))
        << "services" << "ok: ModemManager leaves it alone" << "" << 0;
    QTest::newRow("brltty takes USB serial adapters")
        << process(101, "brltty", false) << "services" << "warning: brltty runs, and takes common USB serial adapters"
        << "ModemManager" << 0;
    QTest::newRow("FTDI latency timer at 16 ms")
        << ftdi("16\n") << "driver"
        << "warning: ftdi_sio, latency timer 16 ms: every short reply waits up to 16 ms in the adapter. "
           "Fix: echo 1 | sudo tee /sys/bus/usb-serial/devices/ttyUSB0/latency_timer"
        << "" << 0;
    QTest::newRow("FTDI latency timer at 1 ms") << ftdi("1\n") << "driver" << "ok: ftdi_sio, latency timer 1 ms."
                                                << "Fix" << 0;
}

// Each cause is found on its own line, with its fix; only what blocks an
// update makes the status 1.
void TDoctorTest::causes()
{
    QFETCH(TPrepare, prepare);
    QFETCH(QString, check);
    QFETCH(QString, expected);
    QFETCH(QString, absent);
    QFETCH(int, status);

    TSystemRoot root;
    prepare(root);
    // The port is given by its bare name while the lines are expected to begin with /dev/ttyUSB0,
    // so the completion of the name is tested too.
    const TRun run = RunDoctor(root.Root(), {QStringLiteral("--port"), QStringLiteral("ttyUSB0")});
    const QString log = run.Out.join(QLatin1Char('\n'));
    QCOMPARE(run.Status, status);
    const QString line = CheckLine(run, Port, check);
    QVERIFY2(line.startsWith(Port + QLatin1Char(' ') + check + QStringLiteral(": ") + expected), qPrintable(log));
    if (!absent.isEmpty()) QVERIFY2(!line.contains(absent), qPrintable(line));
    // Every check has its line, the device's last: a plain file is not asked.
    QStringList checks;
    // The last line is the verdict and is left out. From the others the port and one space are
    // cut, then the text up to the first colon is kept: "/dev/ttyUSB0 in use: BLOCKS: open in
    // minicom" gives "in use". The comparison thus fixes the number and order of the checks as
    // well.
    for (const QString& each : run.Out.mid(0, run.Out.size() - 1))
        checks << each.mid(Port.size() + 1).section(QLatin1Char(':'), 0, 0);
    QCOMPARE(checks, (QStringList{"access", "in use", "services", "driver", "device"}));
    // The singular holds because each blocking row prepares exactly one blocking cause.
    QCOMPARE(run.Out.last(), status == 0 ? QStringLiteral("doctor: nothing blocks an update.")
                                         : QStringLiteral("doctor: 1 problem blocks an update."));
}

// Without --port: every tty with a device behind it, but no virtual
// terminal and no 8250 port without a UART; a port that is not there.
void TDoctorTest::portList()
{
    TSystemRoot root;
    WriteFile(root.Path("/sys/class/tty/tty1/dev"), "4:1\n");
    // Both ports get a device folder and the same driver, so only the type file tells them apart:
    // 0 must be left out and 4 listed. tty1 above has no device folder at all.
    for (const auto& [name, type] : {std::pair<const char*, const char*>{"ttyS0", "0\n"}, {"ttyS1", "4\n"}}) {
        const QString folder = root.Path(QStringLiteral("/sys/class/tty/%1").arg(QLatin1String(name)));
        WriteFile(folder + "/type", type);
        QDir().mkpath(folder + "/device");
        QFile::link(QStringLiteral("/sys/bus/platform/drivers/serial8250"), folder + "/device/driver");
    }
    TRun run = RunDoctor(root.Root(), {});
    QStringList ports;
    for (const QString& line : run.Out)
        if (line.contains(QLatin1String(" access: ")))
            ports << line.section(QLatin1Char(' '), 0, 0);
    QCOMPARE(ports, (QStringList{"/dev/ttyS1", "/dev/ttyUSB0"}));
    // ttyS1 is listed under /sys but has no node under /dev. Its access line says so, the services
    // check prints nothing for it, and the missing port makes the status 1 although ttyUSB0 is in
    // order.
    QVERIFY2(CheckLine(run, "/dev/ttyS1", "access").contains("does not exist"), qPrintable(run.Out.join('\n')));
    QVERIFY2(CheckLine(run, "/dev/ttyS1", "services").isEmpty(), qPrintable(run.Out.join('\n')));
    QCOMPARE(run.Status, 1);

    // One port and all ports contradict each other, so the command line is refused with status 2,
    // distinct from the 1 of a blocked update.
    run = RunDoctor(root.Root(), {QStringLiteral("--port"), QStringLiteral("/dev/ttyUSB0"), QStringLiteral("--all")});
    QCOMPARE(run.Status, 2);
}

// A real talyn-sim on a pseudo-terminal: the simulator's own hold on its
// line is no rival, and the device says who it is and how fast it answers.
void TDoctorTest::simulatedDevice()
{
    QProcess sim;
    sim.start(QStringLiteral(TALYN_SIM_PATH), {QStringLiteral("--boot-loader")});
    QVERIFY(sim.waitForReadyRead(30000));
    // The simulator's first line of output is the path of its pseudo-terminal, which is known only
    // once it runs.
    const QString port = QString::fromLocal8Bit(sim.readLine()).trimmed();
    const TRun run = RunDoctor(QString(), {QStringLiteral("--port"), port});
    // The simulator is stopped before the results are checked, because a failing QVERIFY leaves
    // the method at once.
    SignalProgram(sim, SIGTERM);
    QVERIFY(sim.waitForFinished(30000));
    const QString log = run.Out.join(QLatin1Char('\n'));
    QCOMPARE(run.Status, 0);
    QVERIFY2(CheckLine(run, port, "in use").contains(" ok: held only by talyn-sim (process "), qPrintable(log));
    QVERIFY2(CheckLine(run, port, "driver").endsWith(": ok: pty."), qPrintable(log));
    // The measured round trip differs from run to run, so only the text before and after it is
    // compared. The line's own share is fixed: 100 bits at 1000000 bit/s take 0.10 ms.
    const QString device = CheckLine(run, port, "device");
    QVERIFY2(device.contains(": ok: the boot loader (QLOADER) answers; round trip of \"n\" ") &&
                 device.endsWith(" ms, the line allows 0.10 ms at 1000000 bit/s."),
             qPrintable(log));
}

QTEST_GUILESS_MAIN(TDoctorTest)
#include "tst_doctor.moc"
