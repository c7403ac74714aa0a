#include "platform/RegularFile.h"

#include <algorithm>
#include <windows.h>

namespace {

// Closes the handle on every way out.
struct THandle {
    HANDLE Value;
    ~THandle()
    {
        if (Value != INVALID_HANDLE_VALUE)
            CloseHandle(Value);
    }
};

} // namespace

TRegularFileRead ReadRegularFile(const QString& path, qint64 maxBytes, QByteArray& bytes)
{
    bytes.clear();
    const auto* name = reinterpret_cast<const wchar_t*>(path.utf16());
    // A folder is told by its attributes (it would not even open); a device
    // name (NUL, CON, COM1) or a pipe opens, and is then no file on disk.
    const DWORD attributes = GetFileAttributesW(name);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return TRegularFileRead::NotRegular;

    // Opening does not wait, not even for a pipe, and nothing but a file on
    // disk is read.
    THandle file { CreateFileW(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr) };
    if (file.Value == INVALID_HANDLE_VALUE) {
        switch (GetLastError()) {
        case ERROR_PIPE_BUSY: // a pipe whose every instance is taken is there, and no file either
            return TRegularFileRead::NotRegular;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return TRegularFileRead::Missing;
        default:
            return TRegularFileRead::CannotOpen;
        }
    }
    BY_HANDLE_FILE_INFORMATION info {};
    if (GetFileType(file.Value) != FILE_TYPE_DISK || !GetFileInformationByHandle(file.Value, &info)
        || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return TRegularFileRead::NotRegular;
    const qint64 size = (qint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (size > maxBytes)
        return TRegularFileRead::ReadFailed;
    const TRegularFileRead state = ReadToEnd(size, maxBytes, bytes, [&file](char* data, qint64 count) -> qint64 {
        DWORD got = 0;
        const auto wanted = DWORD(std::min<qint64>(count, qint64(1) << 30));
        return ReadFile(file.Value, data, wanted, &got, nullptr) ? qint64(got) : -1;
    });
    if (state != TRegularFileRead::Ready)
        bytes.clear();
    return state;
}
