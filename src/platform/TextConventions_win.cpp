/*
 * Supplies CR LF and decodes Windows-1251 in two system calls, one to measure the text and one to
 * fill it.
 */
#include "platform/TextConventions.h"

#include <windows.h>

namespace {
constexpr UINT Windows1251 = 1251;
} // namespace

QByteArray NativeLineEnd() { return QByteArrayLiteral("\r\n"); }

QString DecodeWindows1251(const QByteArray& bytes)
{
    // MultiByteToWideChar fails on a length of zero, so empty input returns before it.
    if (bytes.isEmpty())
        return QString();
    const int length = MultiByteToWideChar(Windows1251, 0, bytes.constData(), int(bytes.size()), nullptr, 0);
    if (length <= 0)
        return QString::fromLatin1(bytes);
    QString text(length, Qt::Uninitialized);
    MultiByteToWideChar(
        Windows1251, 0, bytes.constData(), int(bytes.size()), reinterpret_cast<wchar_t*>(text.data()), length);
    return text;
}
