#pragma once

#include <QString>
#include <cstdint>
#include <map>

#include "package/SectionImage.h"

class TOperatorView;
class TPackageFile;
struct THexWarnings;

// Loading and checking the images a command will write, before anything is
// sent to the device. Each check is silent when it passes and logs only its
// own error line (the loader's, or one of its own) when it fails; the caller
// adds the procedure's failure lines.

// The firmware image's ceiling: far above any microcontroller this boot
// loader serves.
constexpr int32_t CoreImageCeiling = 1 << 20;

// The largest image a section may declare: a media section (FLASH2C, FLASH34,
// FLASH3C) the capacity of its chip, CORE CoreImageCeiling. Any other section
// 0: no image of a section the device has no use for is ever allocated.
int32_t SectionCeiling(const QString& section);

// True when the bytes past the last whole firmware block are all 0xFF, so
// dropping them loses nothing the package defined.
bool FirmwareTailIsBlank(const VAR_ARRAY& image);
// The tail rule: false, with "  ОШИБКА! Размер прошивки не кратен 69 байтам!",
// when bytes past the last whole block hold data.
bool CheckFirmwareTail(const VAR_ARRAY& image, TOperatorView& view);

// Loads CORE within its ceiling and checks it: at least one whole block
// ("  ОШИБКА! В прошивке нет ни одного блока!" otherwise) and the tail rule.
bool LoadFirmwareImage(
    const TPackageFile& package, VAR_ARRAY& image, TOperatorView& view, THexWarnings* warnings = nullptr);

// Loads the media section of a chip type (an index into FlashTypes, as
// DecodeFlashType returns it) within the chip's capacity. An image of no
// bytes, or of more pages than the chip holds, fails with
// "  ОШИБКА! Размер медиа данных не соответствует памяти FLASH!".
bool LoadMediaImage(const TPackageFile& package, int flashType, VAR_ARRAY& image, TOperatorView& view,
    THexWarnings* warnings = nullptr);

// Media images loaded ahead, by chip type.
using TMediaImages = std::map<int, VAR_ARRAY>;

// Loads and checks the media image the full update will write: that of the
// chip the device search found (knownType >= 0), or, when the device was
// found in its boot loader and has not told its chip yet (knownType < 0),
// every media section present, at least one of which must be there. Silent
// when they pass; false after the loader's or the check's line.
bool PrepareMediaImages(const TPackageFile& package, int knownType, TMediaImages& images, TOperatorView& view);
