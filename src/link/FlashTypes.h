#pragma once

#include <QByteArray>
#include <QString>

// The DataFlash chips the device can carry, by the density code (bits 5..2)
// of the chip's status byte, which the application firmware reports for "c".
struct TFlashType {
    int DensityCode;       // 0x2C, 0x34, 0x3C
    int PageSize;          // bytes per page
    int PageCount;         // pages the chip holds; page addresses wrap beyond
    const char* Capacity;  // the capacity for the log, in English: CapacityText translates it
};

constexpr int FlashTypeCount = 3;
extern const TFlashType FlashTypes[FlashTypeCount];

// The bytes the chip holds: PageCount pages of PageSize bytes.
constexpr int FlashCapacityBytes(const TFlashType& type) { return type.PageCount * type.PageSize; }

// Index into FlashTypes for a "c" reply (hex digits of the status byte), or -1.
int DecodeFlashType(const QByteArray& reply);
// The capacity of a chip of FlashTypes, as the log names it.
QString CapacityText(int flashType);
// "FLASH" + the density code as two upper-case hex digits, e.g. "FLASH2C".
QString MediaSectionName(int flashType);
