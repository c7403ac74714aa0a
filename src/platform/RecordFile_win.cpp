/*
 * Keeps one open file handle per object for appending records, and answers questions about a path
 * before it is used. Open stores the handle in Handle, AppendWhole writes through it and Close
 * gives it up, so AppendWhole needs an Open that succeeded. CheckRecordPath tries a path out
 * without creating anything, and SameFile tells whether two paths lead to one file. The functions
 * that take a string for the reason fill it when they return false.
 */
#include "platform/RecordFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <windows.h>

#include "platform/WinErrorText.h"

namespace {

// The pointer leads into the string's own buffer, so the string must outlive the call that uses
// it.
const wchar_t* NativePath(const QString& native) { return reinterpret_cast<const wchar_t*>(native.utf16()); }

QString SystemError(DWORD code) { return WinErrorNumber(code); }

HANDLE AsHandle(qintptr handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

bool TRecordFile::Open(const QString& path, QString* error)
{
    // Closing first means a second Open leaks no handle, and an Open that fails leaves the object
    // closed.
    Close();
    const QFileInfo info(path);
    if (info.isDir()) {
        *error = FolderRefusal();
        return false;
    }
    const QString native = QDir::toNativeSeparators(path);
    const HANDLE file = CreateFileW(NativePath(native), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        *error = SystemError(GetLastError());
        return false;
    }
    // OPEN_ALWAYS also opens device names such as NUL, so the type is asked of the handle before
    // it is kept.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        *error = NotRegularRefusal();
        return false;
    }
    Handle = reinterpret_cast<qintptr>(file);
    return true;
}

void TRecordFile::Close()
{
    // -1 marks that no file is open, which makes a second Close harmless.
    if (Handle == -1) return;
    CloseHandle(AsHandle(Handle));
    Handle = -1;
}

bool TRecordFile::AppendWhole(const QByteArray& line, QString* error)
{
    const HANDLE file = AsHandle(Handle);
    LARGE_INTEGER before = {};
    if (!GetFileSizeEx(file, &before)) {
        *error = SystemError(GetLastError());
        return false;
    }
    QByteArray bytes = line;
    // In a file of 10 bytes, byte 9 is read back; if it is not a line end, one goes before the new
    // record so that it starts on its own line. If the read fails, nothing is added.
    if (before.QuadPart > 0) {
        LARGE_INTEGER lastAt = {};
        lastAt.QuadPart = before.QuadPart - 1;
        char last = '\n';
        DWORD got = 0;
        if (SetFilePointerEx(file, lastAt, nullptr, FILE_BEGIN) && ReadFile(file, &last, 1, &got, nullptr) &&
            got == 1 && last != '\n')
            bytes.prepend('\n');
    }
    LARGE_INTEGER end = {};
    if (!SetFilePointerEx(file, end, nullptr, FILE_END)) {
        *error = SystemError(GetLastError());
        return false;
    }
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        DWORD written = 0;
        if (!WriteFile(file, data, DWORD(left), &written, nullptr) || written == 0) {
            // The code is saved first, since the two calls below can overwrite the last error.
            const DWORD code = GetLastError();
            // Nothing of a record that did not go in whole stays behind.
            SetFilePointerEx(file, before, nullptr, FILE_BEGIN);
            SetEndOfFile(file);
            *error = SystemError(code);
            return false;
        }
        data += written;
        left -= qsizetype(written);
    }
    return true;
}

bool CheckRecordPath(const QString& path, QString* why)
{
    const QFileInfo info(path);
    if (info.exists()) {
        if (info.isDir()) {
            *why = FolderRefusal();
            return false;
        }
        const HANDLE file = CreateFileW(NativePath(QDir::toNativeSeparators(path)), GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            *why = SystemError(GetLastError());
            return false;
        }
        const bool regular = GetFileType(file) == FILE_TYPE_DISK;
        CloseHandle(file);
        if (!regular)
            *why = NotRegularRefusal();
        return regular;
    }
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir()) {
        *why = NoFolderRefusal(folder.filePath());
        return false;
    }
    if (!folder.isWritable()) {
        *why = QCoreApplication::translate("RecordFile", "cannot write in the folder %1")
                   .arg(folder.filePath());
        return false;
    }
    return true;
}

namespace {

bool FileIdentity(const QString& path, BY_HANDLE_FILE_INFORMATION* identity)
{
    // Access 0 asks only for metadata, and FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened too.
    const HANDLE file = CreateFileW(NativePath(QDir::toNativeSeparators(path)), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool ok = GetFileInformationByHandle(file, identity);
    CloseHandle(file);
    return ok;
}

}  // namespace

// Compares the volume's serial number and the file's index rather than the names, so two hard
// links to one file match. False when either path cannot be opened.
bool SameFile(const QString& first, const QString& second)
{
    BY_HANDLE_FILE_INFORMATION a = {}, b = {};
    return FileIdentity(first, &a) && FileIdentity(second, &b) && a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}
