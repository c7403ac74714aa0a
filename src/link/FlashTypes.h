#pragma once

#include <QByteArray>
#include <QString>

// The DataFlash chips the device can carry, by the density code (bits 5..2)
// of the chip's status byte, which the application firmware reports for "c".
struct TFlashType {
    int DensityCode;       // 0x2C, 0x34, 0x3C
    int PageSize;          // bytes per page
    const char* Capacity;  // UTF-8 capacity text for the log
};

constexpr int FlashTypeCount = 3;
extern const TFlashType FlashTypes[FlashTypeCount];

// Index into FlashTypes for a "c" reply (hex digits of the status byte), or -1.
int DecodeFlashType(const QByteArray& reply);
// "FLASH" + the density code as two upper-case hex digits, e.g. "FLASH2C".
QString MediaSectionName(int flashType);
