#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>

#include "package/PackageImages.h"
#include "package/SectionImage.h"
#include "update/CommandTable.h"

class TOperatorView;
class TPackageFile;
struct THexWarnings;

// The package's rules: which image sections there are, which of them each
// command needs, how large each may be, and the checks an image passes
// before anything is sent to the device. `talyn check`, the update's
// pre-flight and the package summary of a run all ask here.
//
// Each check is silent when it passes and logs only its own error line (the
// loader's, or one of its own) when it fails; the caller adds the
// procedure's failure lines.

// The image sections, CORE first, then the media section of each chip of the
// DataFlash table in its order.
const QString& FirmwareSection();
const QStringList& ImageSections();
bool IsMediaSection(const QString& section);

// The firmware image's ceiling: far above any microcontroller this boot
// loader serves.
constexpr int32_t CoreImageCeiling = 1 << 20;

// The largest image a section may declare: a media section the capacity of
// its chip, CORE CoreImageCeiling. Any other section 0: no image of a
// section the device has no use for is ever allocated.
int32_t SectionCeiling(const QString& section);

// True when the bytes past the last whole firmware block are all 0xFF, so
// dropping them loses nothing the package defined.
bool FirmwareTailIsBlank(const VAR_ARRAY& image);
// The tail rule: false, with "  ОШИБКА! Размер прошивки не кратен 69 байтам!",
// when bytes past the last whole block hold data.
bool CheckFirmwareTail(const VAR_ARRAY& image, TOperatorView& view);

// Loads an image section within its ceiling and checks it as the command
// that writes it does. CORE: at least one whole block ("  ОШИБКА! В прошивке
// нет ни одного блока!" otherwise) and the tail rule. A media section: an
// image of no bytes, or of more pages than its chip holds, fails with
// "  ОШИБКА! Размер медиа данных не соответствует памяти FLASH!". A section
// the package does not hold gets, after the loader's line, the line that
// names it and the sections the package holds.
bool LoadCheckedImage(const TPackageFile& package, const QString& section, VAR_ARRAY& image, TOperatorView& view,
                      THexWarnings* warnings = nullptr);
// The same, as the package is judged when it is opened: a section the
// package holds that does not load is named first, "   ОШИБКА! Раздел
// [NAME] повреждён:", then the loader's or the check's line follows.
bool LoadJudgedImage(const TPackageFile& package, const QString& section, VAR_ARRAY& image, TOperatorView& view,
                     THexWarnings* warnings = nullptr);

// What a package opened can serve, once every image section was loaded.
struct TPackageVerdict {
    TPackageImages Loaded;  // the images that loaded and passed, by section
    bool ServesUpdate = false;  // CORE and at least one media image among them
};
// Loads and judges CORE, whether the package holds it or not, and every
// media section it holds: silent for those that pass, the judged lines for
// the others.
TPackageVerdict JudgePackageImages(const TPackageFile& package, TOperatorView& view);

// Where a command takes its images from: the package's bytes, and the images
// loaded ahead of the run (none: each is loaded when it is needed).
struct TImageSource {
    const TPackageFile& Package;
    const TPackageImages* Loaded = nullptr;
};

// The checked image of a section: the one loaded ahead when there is one,
// else loaded now. Null after the loader's or the check's line.
TSharedImage TakeCheckedImage(const TImageSource& source, const QString& section, TOperatorView& view);
// The same for the media image of a chip type (an index into FlashTypes, as
// DecodeFlashType returns it).
TSharedImage TakeChipImage(const TImageSource& source, int flashType, TOperatorView& view);

// Media images taken ahead, by chip type.
using TMediaImages = std::map<int, TSharedImage>;

// Takes the media image the full update will write: that of the chip the
// device search found (knownType >= 0), or, when the device was found in its
// boot loader and has not told its chip yet (knownType < 0), every media
// section present, at least one of which must be there. Silent when they
// pass; false after the loader's or the check's line.
bool PrepareMediaImages(const TImageSource& source, int knownType, TMediaImages& images, TOperatorView& view);

// Before the device is looked for: loads and checks what the command needs
// whatever the device's chip, CORE when it writes the firmware, and, when it
// writes or compares the media, at least one media section that loads (the
// first in the chip table's order). Silent when they pass, the images that
// loaded added to loaded. Otherwise false after the heading of the step
// that takes the failing image, the loader's or the check's line and the
// cannot-load lines.
bool PreflightCommand(const TImageSource& source, const TImageNeeds& needs, TPackageImages& loaded,
                      TOperatorView& view);
