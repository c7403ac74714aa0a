/*
 * Takes and drops flock locks without blocking: an interrupted call is retried, a held lock gives
 * Busy, and other failures are described when error is non-null.
 */
#include "platform/FileLock.h"

#include <cerrno>
#include <cstring>
#include <sys/file.h>

TLockResult TryLockExclusive(qintptr handle, QString* error)
{
    for (;;) {
        if (::flock(int(handle), LOCK_EX | LOCK_NB) == 0) return TLockResult::Locked;
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) return TLockResult::Busy;
        if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
        return TLockResult::Failed;
    }
}

void UnlockFile(qintptr handle) { ::flock(int(handle), LOCK_UN); }
