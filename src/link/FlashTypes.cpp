/*
 * Matches the density code in a chip's status reply against a small table; the index found there
 * then selects the capacity text and the section name, and an index outside the table gives an
 * empty string.
 */
#include "link/FlashTypes.h"

#include <QCoreApplication>

#include "link/HexCodec.h"
#include "link/Protocol.h"

const TFlashType FlashTypes[FlashTypeCount] = {
    { 0x2C, 528, 4096, QT_TRANSLATE_NOOP("FlashTypes", "32 frames") },
    { 0x34, 528, 8192, QT_TRANSLATE_NOOP("FlashTypes", "65 frames") },
    { 0x3C, 1056, 8192, QT_TRANSLATE_NOOP("FlashTypes", "131 frames") },
};

int DecodeFlashType(const QByteArray& reply)
{
    // The status byte as a hex number; at most 32 bits of it are read.
    if (reply.isEmpty() || reply.size() > 8)
        return -1;
    quint32 status = 0;
    for (const char c : reply) {
        const int digit = HexDigitValue(c);
        if (digit < 0)
            return -1;
        // The first digit ends up highest: "2C" gives 0x2, then 0x2 << 4 | 0xC = 0x2C.
        status = status << 4 | quint32(digit);
    }
    const int code = int(status & FlashDensityMask);
    for (int index = 0; index < FlashTypeCount; ++index)
        if (FlashTypes[index].DensityCode == code)
            return index;
    return -1;
}

QString CapacityText(int flashType)
{
    if (flashType < 0 || flashType >= FlashTypeCount)
        return QString();
    return QCoreApplication::translate("FlashTypes", FlashTypes[flashType].Capacity);
}

QString MediaSectionName(int flashType)
{
    if (flashType < 0 || flashType >= FlashTypeCount)
        return QString();
    // Code 0x2C is formatted as "2c", then raised with the rest to "FLASH2C".
    return QStringLiteral("FLASH%1")
        .arg(FlashTypes[flashType].DensityCode, 2, 16, QLatin1Char('0'))
        .toUpper();
}
