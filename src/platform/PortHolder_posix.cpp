#include "platform/PortHolder.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "platform/SystemRoot.h"

namespace {

const QLatin1String DevFolder("/dev/");

// The names a lock file gives the port: its path under /dev with every "/"
// as "_" (ttyUSB0, pts_7: what Qt and lockdev write), then its base name.
QStringList LockNames(const QString& devicePath)
{
    QStringList names;
    if (devicePath.startsWith(DevFolder))
        names << devicePath.mid(DevFolder.size()).replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString base = QFileInfo(devicePath).fileName();
    if (!names.contains(base))
        names << base;
    return names;
}

bool ProcessRuns(qint64 pid)
{
    return pid > 0 && QFileInfo::exists(SystemPath(QStringLiteral("/proc/%1").arg(pid)));
}

// The process that holds a lock on the device itself (flock, fcntl), from the
// system's table of locks: "1: FLOCK  ADVISORY  WRITE 1234 00:1e:3 0 EOF",
// the device's file system as hexadecimal major:minor, then its inode.
qint64 LockingProcess(const QString& devicePath)
{
    struct stat node { };
    if (::stat(QFile::encodeName(SystemPath(devicePath)).constData(), &node) != 0)
        return 0;
    const QByteArray id = QByteArray::number(major(node.st_dev), 16).rightJustified(2, '0') + ':'
        + QByteArray::number(minor(node.st_dev), 16).rightJustified(2, '0') + ':'
        + QByteArray::number(qulonglong(node.st_ino));
    for (const QByteArray& line : ReadSystemFile(QStringLiteral("/proc/locks")).split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // A waiter for the lock shows as "2: -> FLOCK ...": it holds nothing.
        if (fields.size() < 6 || fields[1] == "->" || fields[5] != id)
            continue;
        const qint64 pid = fields[4].toLongLong();
        if (ProcessRuns(pid))
            return pid;
    }
    return 0;
}

} // namespace

QString ProcessName(qint64 pid) { return ReadSystemLine(QStringLiteral("/proc/%1/comm").arg(pid)); }

TPortLockFile FindPortLockFile(const QString& devicePath)
{
    TPortLockFile lock;
    for (const QString& name : LockNames(devicePath)) {
        for (const QString& folder : { QStringLiteral("/run/lock/"), QStringLiteral("/var/lock/") }) {
            const QString path = folder + QStringLiteral("LCK..") + name;
            if (!QFileInfo::exists(SystemPath(path)))
                continue;
            lock.Path = path;
            // "PID\n..." or the old ten-column "      1234\n".
            lock.Owner.Pid = ReadSystemLine(path).toLongLong();
            if (lock.Owner.Pid > 0) {
                lock.OwnerAlive = ProcessRuns(lock.Owner.Pid);
                lock.Owner.Name = ProcessName(lock.Owner.Pid);
            }
            return lock;
        }
    }
    return lock;
}

TPortHolder FindPortHolder(const QString& devicePath)
{
    if (const qint64 pid = LockingProcess(devicePath))
        return { pid, ProcessName(pid) };
    const TPortLockFile lock = FindPortLockFile(devicePath);
    if (lock.OwnerAlive)
        return lock.Owner;
    return {};
}
