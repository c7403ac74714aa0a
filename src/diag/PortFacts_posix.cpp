/*
 * Collects what a Linux system tells about a serial port from its /sys, /proc and /run trees.
 * GatherPortFacts looks at the path first, then hands one TPortFacts to the readers in turn, and
 * each fills in its own part of it. DoctorSerialPorts lists the ports by name from the same /sys
 * folder that the driver is read from.
 */
#include "diag/PortFacts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "platform/PortHolder.h"
#include "platform/SystemRoot.h"

namespace {

// The /sys/class/tty folder of a port.
QString TtyClassPath(const QString& name) { return QStringLiteral("/sys/class/tty/") + name; }

// The driver entry is a link, and the last part of its target is the name: a target ending in
// /drivers/cp210x gives cp210x. No link gives an empty name.
QString DriverOf(const QString& name)
{
    const QFileInfo link(SystemPath(TtyClassPath(name) + QStringLiteral("/device/driver")));
    return link.isSymLink() ? QFileInfo(link.symLinkTarget()).fileName() : QString();
}

bool UsbDriver(const QString& driver)
{
    static const QStringList usb{"ftdi_sio", "cp210x", "ch341-uart", "ch341", "cdc_acm", "pl2303", "usbserial_generic"};
    return usb.contains(driver);
}

void ReadDriver(const QString& devicePath, TPortFacts& facts)
{
    const QString name = QFileInfo(devicePath).fileName();
    // A pseudo-terminal is done here: Usb and the latency timer keep their defaults, false and -1.
    if (devicePath.startsWith(QLatin1String("/dev/pts/"))) {
        facts.Driver = QStringLiteral("pty");
        return;
    }
    facts.Driver = DriverOf(name);
    const QString devicePart = SystemPath(TtyClassPath(name) + QStringLiteral("/device"));
    // The path is the second clue, for adapters whose driver is not in the list: their resolved
    // device folder lies below one whose name begins with usb.
    facts.Usb = UsbDriver(facts.Driver) || QFileInfo(devicePart).canonicalFilePath().contains(QLatin1String("/usb"));
    const QString latency = TtyClassPath(name) + QStringLiteral("/device/latency_timer");
    bool ok = false;
    const int ms = ReadSystemLine(latency).toInt(&ok);
    // Text that is no whole number, an empty one included, leaves the timer at -1 and its path
    // empty.
    if (ok) {
        facts.LatencyTimerMs = ms;
        facts.LatencyTimerPath = QStringLiteral("/sys/bus/usb-serial/devices/%1/latency_timer").arg(name);
    }
}

void ReadLock(const QString& devicePath, TPortFacts& facts)
{
    const TPortLockFile lock = FindPortLockFile(devicePath);
    facts.LockFile = lock.Path;
    facts.LockOwner = lock.Owner;
    facts.LockOwnerAlive = lock.OwnerAlive;
}

// One pass over the process table: who has the port open, and whether the
// services that grab new ports run.
void ReadProcesses(const QString& devicePath, TPortFacts& facts)
{
    const QDir proc(SystemPath(QStringLiteral("/proc")));
    const qint64 self = QCoreApplication::applicationPid();
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number) continue;
        const QString name = ProcessName(pid);
        // Names are tested before the descriptors, so a service counts even when its open files
        // cannot be read; once set, a flag stays set.
        facts.ModemManagerRunning |= name == QLatin1String("ModemManager");
        facts.BrlttyRunning |= name == QLatin1String("brltty");
        if (pid == self) continue;
        const QDir fds(proc.filePath(entry + QStringLiteral("/fd")));
        if (!fds.exists()) continue;
        if (!fds.isReadable()) {
            facts.ProcessesHidden = true;
            continue;
        }
        // The System filter is needed to list links whose targets are devices, sockets or gone.
        const QStringList links = fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        const bool holds = std::any_of(links.begin(), links.end(), [&](const QString& fd) {
            return QFile::symLinkTarget(fds.filePath(fd)) == devicePath;
        });
        if (holds) facts.OpenBy.push_back({pid, name});
    }
}

void ReadModemManagerRule(const QString& devicePath, TPortFacts& facts)
{
    const QString numbers = ReadSystemLine(TtyClassPath(QFileInfo(devicePath).fileName()) + QStringLiteral("/dev"));
    if (numbers.isEmpty()) return;
    // Device numbers 188:0 lead to the file /run/udev/data/c188:0.
    const QByteArray data = ReadSystemFile(QStringLiteral("/run/udev/data/c") + numbers);
    for (const QByteArray& line : data.split('\n'))
        if (line.startsWith("E:ID_MM_DEVICE_IGNORE=")) facts.ModemManagerIgnores = line.endsWith("=1");
}

} // namespace

TPortFacts GatherPortFacts(const QString& devicePath)
{
    TPortFacts facts;
    facts.Known = true;
    facts.Node = PortNodeAt(SystemPath(devicePath));
    facts.Exists = facts.Node != TPortNode::Missing;
    facts.CharDevice = facts.Node == TPortNode::Device;
    // Only under another root does a plain file count as a port; on the running system it stays a
    // regular file, which blocks.
    facts.StandIn = facts.Node == TPortNode::RegularFile && SystemRoot() != QLatin1String("/");
    ReadDriver(devicePath, facts);
    ReadLock(devicePath, facts);
    ReadProcesses(devicePath, facts);
    ReadModemManagerRule(devicePath, facts);
    return facts;
}

QStringList DoctorSerialPorts()
{
    QStringList ports;
    const QDir ttys(SystemPath(QStringLiteral("/sys/class/tty")));
    for (const QString& name : ttys.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!QFileInfo::exists(ttys.filePath(name + QStringLiteral("/device")))) continue;  // virtual terminals
        // The kernel lists every possible 8250 port; only those with a UART behind them are ports.
        const QString driver = DriverOf(name);
        // A type that reads as 0 drops the port, and so does one that is no number, since toInt
        // gives 0 for it; ports of other drivers are not tested.
        if ((driver == QLatin1String("serial8250") || driver == QLatin1String("port")) &&
            ReadSystemLine(TtyClassPath(name) + QStringLiteral("/type")).toInt() == 0)
            continue;
        ports << QStringLiteral("/dev/") + name;
    }
    return ports;
}
