#include "platform/ReportAppend.h"

#include <windows.h>

#include "platform/WinErrorText.h"

bool AppendLine(const QString& path, const QByteArray& line, QString* error)
{
    // A handle that may only append: each write lands whole at the file's
    // end, whatever other handles append meanwhile.
    const HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), FILE_APPEND_DATA | SYNCHRONIZE,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        *error = WinErrorText(GetLastError());
        return false;
    }
    DWORD written = 0;
    const bool ok = WriteFile(file, line.constData(), DWORD(line.size()), &written, nullptr)
        && written == DWORD(line.size());
    if (!ok)
        *error = WinErrorText(GetLastError());
    CloseHandle(file);
    return ok;
}
