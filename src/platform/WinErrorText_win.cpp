#include "platform/WinErrorText.h"

#include <QCoreApplication>

#include <windows.h>

QString WinErrorText(unsigned long error)
{
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        DWORD(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString message = length ? QString::fromWCharArray(text, int(length)).trimmed() : QString();
    if (text)
        LocalFree(text);
    if (message.endsWith(QLatin1Char('.')))
        message.chop(1);
    return message.isEmpty() ? QCoreApplication::translate("WinErrorText", "system error %1").arg(error)
                             : message;
}

QString WinErrorNumber(unsigned long error)
{
    return QCoreApplication::translate("WinErrorText", "Windows error %1").arg(error);
}
