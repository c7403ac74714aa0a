#include "update/PackagePreflight.h"

#include <algorithm>

#include "link/FlashTypes.h"
#include "package/HexImageLoader.h"
#include "package/TPackageFile.h"
#include "update/UpdateConstants.h"
#include "view/TOperatorView.h"

int32_t SectionCeiling(const QString& section)
{
    if (section == QLatin1String("CORE"))
        return CoreImageCeiling;
    for (int type = 0; type < FlashTypeCount; ++type)
        if (section == MediaSectionName(type))
            return FlashCapacityBytes(FlashTypes[type]);
    return 0;
}

bool FirmwareTailIsBlank(const VAR_ARRAY& image)
{
    const size_t whole = image.size() - image.size() % FirmwareBlockSize;
    return std::all_of(
        image.begin() + std::ptrdiff_t(whole), image.end(), [](uint8_t b) { return b == ErasedByte; });
}

bool CheckFirmwareTail(const VAR_ARRAY& image, TOperatorView& view)
{
    // Only whole blocks go to the device: refuse an image whose left-over
    // bytes hold data rather than drop them silently.
    if (FirmwareTailIsBlank(image))
        return true;
    view.AddFailureLine(TFailureCause::Package, QStringLiteral("  ОШИБКА! Размер прошивки не кратен 69 байтам!"));
    return false;
}

bool LoadFirmwareImage(
    const TPackageFile& package, VAR_ARRAY& image, TOperatorView& view, THexWarnings* warnings)
{
    const QString section = QStringLiteral("CORE");
    if (LoadSectionImage(package, section, image, view, SectionCeiling(section), warnings) < 0)
        return false;
    if (!CheckFirmwareTail(image, view))
        return false;
    if (image.size() < size_t(FirmwareBlockSize)) {
        view.AddFailureLine(TFailureCause::Package, QStringLiteral("  ОШИБКА! В прошивке нет ни одного блока!"));
        return false;
    }
    return true;
}

bool LoadMediaImage(
    const TPackageFile& package, int flashType, VAR_ARRAY& image, TOperatorView& view, THexWarnings* warnings)
{
    const QString section = MediaSectionName(flashType);
    if (section.isEmpty()) { // no chip of that type: no section can serve it
        view.AddFailureLine(TFailureCause::Package, HexLoadErrorLine({ THexLoadError::SectionNotFound }));
        return false;
    }
    const TFlashType& chip = FlashTypes[flashType];
    if (LoadSectionImage(package, section, image, view, FlashCapacityBytes(chip), warnings) < 0)
        return false;
    const size_t pages = (image.size() + size_t(chip.PageSize) - 1) / size_t(chip.PageSize);
    if (pages == 0 || pages > size_t(chip.PageCount)) {
        view.AddFailureLine(TFailureCause::Package,
            QStringLiteral("  ОШИБКА! Размер медиа данных не соответствует памяти FLASH!"));
        return false;
    }
    return true;
}

bool PrepareMediaImages(const TPackageFile& package, int knownType, TMediaImages& images, TOperatorView& view)
{
    images.clear();
    if (knownType >= 0) return LoadMediaImage(package, knownType, images[knownType], view);
    for (int type = 0; type < FlashTypeCount; ++type)
        if (package.HasSection(MediaSectionName(type)) && !LoadMediaImage(package, type, images[type], view))
            return false;
    if (!images.empty()) return true;
    view.AddFailureLine(TFailureCause::Package, HexLoadErrorLine({THexLoadError::SectionNotFound}));
    return false;
}
