#pragma once

#include <QList>
#include <QString>

// Whether the user running the program may read and write a serial port, and
// when not, what actually stands in the way: the port's owner, group and
// mode against the user's own id and groups. Group memberships count only
// from the login after they were made, so the groups this process has are
// compared with the groups the account has now.

// The port's owner, group and permission bits.
struct TPortOwnership {
    unsigned Uid = 0;
    unsigned Gid = 0;
    unsigned Mode = 0;  // the permission bits (0660, ...)
    QString Owner;      // names, or the numbers when the system has no name for them
    QString Group;
};

// The user running the program.
struct TUserIdentity {
    unsigned Uid = 0;
    QString Name;
    QList<unsigned> ProcessGroups;  // what this process runs with: its login's groups
    QList<unsigned> AccountGroups;  // what the account has now (the user database)
};

struct TPortAccess {
    bool Known = false;    // the port's owner, group and mode could be read
    bool CanOpen = false;  // its mode lets this user read and write it
    QString Reason;        // what decides it, one clause: "the user op is not in its group dialout"
    QString Fix;           // what to do about it, when the user cannot open it
};

// The verdict from the facts; devicePath only names the port in the texts.
TPortAccess JudgePortAccess(const QString& devicePath, const TPortOwnership& port, const TUserIdentity& user);

// Reads the facts of the system (under SystemRoot()) and judges them. On a
// system without owners and modes of ports, Known is false.
TPortAccess DiagnosePortAccess(const QString& devicePath);

// The mode as four octal digits, "0660".
QString ModeText(unsigned mode);
