#include "platform/FileLock.h"

#include <windows.h>

#include "platform/WinErrorText.h"

namespace {

// The whole file: from offset 0, the largest length there is.
constexpr DWORD WholeLow = MAXDWORD;
constexpr DWORD WholeHigh = MAXDWORD;

}  // namespace

TLockResult TryLockExclusive(qintptr handle, QString* error)
{
    OVERLAPPED at = {};
    if (LockFileEx(reinterpret_cast<HANDLE>(handle), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                   WholeLow, WholeHigh, &at))
        return TLockResult::Locked;
    const DWORD code = GetLastError();
    if (code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING) return TLockResult::Busy;
    if (error)
        *error = WinErrorNumber(code);
    return TLockResult::Failed;
}

void UnlockFile(qintptr handle)
{
    // Offset and length must equal those of the lock, or the unlock fails.
    OVERLAPPED at = {};
    UnlockFileEx(reinterpret_cast<HANDLE>(handle), 0, WholeLow, WholeHigh, &at);
}
