/*
 * Supplies a bare LF and decodes by Qt's named codec, or as Latin-1 where Qt lacks it.
 */
#include "platform/TextConventions.h"

#include <QStringDecoder>

QByteArray NativeLineEnd() { return QByteArrayLiteral("\n"); }

QString DecodeWindows1251(const QByteArray& bytes)
{
    QStringDecoder cp1251("windows-1251");
    return cp1251.isValid() ? cp1251.decode(bytes) : QString::fromLatin1(bytes);
}
