#pragma once

#include <QString>
#include <QtGlobal>

// Advisory exclusive locks on an open file or device. The lock belongs to the
// open handle: it holds until the handle is unlocked or closed, and it keeps
// out every other process that asks for it, root included.
//
// handle: a POSIX file descriptor, or a Windows HANDLE, as an integer.

enum class TLockResult {
    Locked,  // this handle now holds the lock
    Busy,    // another handle holds it
    Failed,  // the file or device takes no such lock; *error says why
};

// Takes the lock at once, or says that another holds it; never waits.
TLockResult TryLockExclusive(qintptr handle, QString* error);
void UnlockFile(qintptr handle);
