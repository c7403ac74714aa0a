/*
 * Collects the facts for JudgePortAccess from stat, the user and group databases and the process's
 * status. DiagnosePortAccess parses each database once and uses the rows both to name the port's
 * owner and group and to build the user's identity. Process groups come from the running process
 * and account groups from the databases, which lets the judge spot a membership newer than the
 * login.
 */
#include "platform/PortAccess.h"

#include <QFile>
#include <QList>
#include <sys/stat.h>

#include "platform/SystemRoot.h"

namespace {

// The entries of a colon-separated user database (/etc/passwd, /etc/group).
QList<QList<QByteArray>> DatabaseRows(const QString& path)
{
    QList<QList<QByteArray>> rows;
    for (const QByteArray& line : ReadSystemFile(path).split('\n'))
        if (!line.isEmpty() && !line.startsWith('#')) rows << line.split(':');
    return rows;
}

// The name of an id in a database, or the number.
QString NameOf(const QList<QList<QByteArray>>& rows, unsigned id)
{
    // An empty id field is rejected because toUInt turns it into 0, which would match root's id.
    for (const QList<QByteArray>& row : rows)
        if (row.size() > 2 && row[2].toUInt() == id && !row[2].isEmpty()) return QString::fromLocal8Bit(row[0]);
    return QString::number(id);
}

// The numbers after "Key:" in /proc/self/status, such as "Uid:\t1000\t1000\t1000\t1000".
QList<unsigned> StatusNumbers(const QByteArray& status, const QByteArray& key)
{
    QList<unsigned> numbers;
    for (const QByteArray& line : status.split('\n')) {
        // The colon is part of the match, so a longer key with the same beginning is not taken.
        if (!line.startsWith(key + ':')) continue;
        // simplified() turns the tabs into single spaces, so the split yields bare numbers.
        for (const QByteArray& word : line.mid(key.size() + 1).simplified().split(' '))
            if (!word.isEmpty()) numbers << word.toUInt();
    }
    return numbers;
}

TUserIdentity ReadIdentity(const QList<QList<QByteArray>>& users, const QList<QList<QByteArray>>& groups)
{
    TUserIdentity user;
    const QByteArray status = ReadSystemFile(QStringLiteral("/proc/self/status"));
    // The effective ids decide what this process may open.
    const QList<unsigned> uids = StatusNumbers(status, "Uid");
    const QList<unsigned> gids = StatusNumbers(status, "Gid");
    // The order is real, effective, saved, file system: "1000 0 0 0" gives 0. With just one
    // number, that one is used.
    user.Uid = uids.value(1, uids.value(0));
    user.Name = NameOf(users, user.Uid);
    // The effective group is added separately because the Groups line holds the supplementary ones
    // and need not repeat it.
    if (!gids.isEmpty()) user.ProcessGroups << gids.value(1, gids.value(0));
    user.ProcessGroups += StatusNumbers(status, "Groups");

    // The account's groups now: its primary group, and every group that lists it.
    const QByteArray name = user.Name.toLocal8Bit();
    // Field 3 of a user row is the primary group, whose own row usually does not list the user.
    for (const QList<QByteArray>& row : users)
        if (row.size() > 3 && row[0] == name) user.AccountGroups << row[3].toUInt();
    // Field 3 of a group row is a comma-separated member list; splitting it makes "op" miss
    // "operator".
    for (const QList<QByteArray>& row : groups)
        if (row.size() > 3 && row[3].split(',').contains(name)) user.AccountGroups << row[2].toUInt();
    return user;
}

} // namespace

TPortAccess DiagnosePortAccess(const QString& devicePath)
{
    struct stat facts {};
    // When stat fails the default result goes back, with Known false and no reason.
    if (::stat(QFile::encodeName(SystemPath(devicePath)).constData(), &facts) != 0) return {};
    const QList<QList<QByteArray>> users = DatabaseRows(QStringLiteral("/etc/passwd"));
    const QList<QList<QByteArray>> groups = DatabaseRows(QStringLiteral("/etc/group"));
    TPortOwnership port;
    port.Uid = facts.st_uid;
    port.Gid = facts.st_gid;
    // The file type bits are dropped; only permission and special bits are judged.
    port.Mode = facts.st_mode & 07777;
    port.Owner = NameOf(users, port.Uid);
    port.Group = NameOf(groups, port.Gid);
    return JudgePortAccess(devicePath, port, ReadIdentity(users, groups));
}
