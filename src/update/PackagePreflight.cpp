#include "update/PackagePreflight.h"

#include <algorithm>

#include "link/FlashTypes.h"
#include "package/HexImageLoader.h"
#include "package/TPackageFile.h"
#include "link/Protocol.h"
#include "view/TOperatorView.h"

namespace {

// What each command needs of the package's images.
struct TCommandNeeds {
    const char* Command;
    TImageNeeds Needs;
};
constexpr TCommandNeeds CommandNeeds[] = {
    {"update", {true, true}},
    {"firmware", {true, false}},
    {"verify", {false, true}},
    {"info", {false, false}},
};

// The chip type of a media section, or -1.
int FlashTypeOfSection(const QString& section)
{
    for (int type = 0; type < FlashTypeCount; ++type)
        if (section == MediaSectionName(type)) return type;
    return -1;
}

bool CheckFirmwareImage(const VAR_ARRAY& image, TOperatorView& view)
{
    if (!CheckFirmwareTail(image, view)) return false;
    if (image.size() < size_t(FirmwareBlockSize)) {
        view.AddFailureLine(TFailureCause::Package, QStringLiteral("  ОШИБКА! В прошивке нет ни одного блока!"));
        return false;
    }
    return true;
}

bool CheckMediaImage(const VAR_ARRAY& image, const TFlashType& chip, TOperatorView& view)
{
    const size_t pages = (image.size() + size_t(chip.PageSize) - 1) / size_t(chip.PageSize);
    if (pages == 0 || pages > size_t(chip.PageCount)) {
        view.AddFailureLine(TFailureCause::Package,
                            QStringLiteral("  ОШИБКА! Размер медиа данных не соответствует памяти FLASH!"));
        return false;
    }
    return true;
}

}  // namespace

const QString& FirmwareSection()
{
    static const QString core = QStringLiteral("CORE");
    return core;
}

const QStringList& ImageSections()
{
    static const QStringList sections = [] {
        QStringList all{FirmwareSection()};
        for (int type = 0; type < FlashTypeCount; ++type) all << MediaSectionName(type);
        return all;
    }();
    return sections;
}

bool IsMediaSection(const QString& section) { return FlashTypeOfSection(section) >= 0; }

TImageNeeds ImagesNeeded(const QString& command)
{
    for (const TCommandNeeds& entry : CommandNeeds)
        if (command == QLatin1String(entry.Command)) return entry.Needs;
    return {};
}

QStringList CommandsServedWithoutMedia()
{
    QStringList commands;
    for (const TCommandNeeds& entry : CommandNeeds)
        if (entry.Needs.Firmware && !entry.Needs.Media) commands << QString::fromLatin1(entry.Command);
    return commands;
}

int32_t SectionCeiling(const QString& section)
{
    if (section == FirmwareSection()) return CoreImageCeiling;
    const int type = FlashTypeOfSection(section);
    return type < 0 ? 0 : FlashCapacityBytes(FlashTypes[type]);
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

bool LoadCheckedImage(const TPackageFile& package, const QString& section, VAR_ARRAY& image, TOperatorView& view,
                      THexWarnings* warnings)
{
    if (LoadSectionImage(package, section, image, view, SectionCeiling(section), warnings) < 0) return false;
    const int type = FlashTypeOfSection(section);
    return type < 0 ? CheckFirmwareImage(image, view) : CheckMediaImage(image, FlashTypes[type], view);
}

TSharedImage TakeCheckedImage(const TImageSource& source, const QString& section, TOperatorView& view)
{
    if (source.Loaded) {
        const auto ready = source.Loaded->find(section);
        if (ready != source.Loaded->end()) return ready->second;
    }
    auto image = std::make_shared<VAR_ARRAY>();
    if (!LoadCheckedImage(source.Package, section, *image, view)) return nullptr;
    return image;
}

TSharedImage TakeChipImage(const TImageSource& source, int flashType, TOperatorView& view)
{
    const QString section = MediaSectionName(flashType);
    if (section.isEmpty()) { // no chip of that type: no section can serve it
        view.AddFailureLine(TFailureCause::Package, HexLoadErrorLine({ THexLoadError::SectionNotFound }));
        return nullptr;
    }
    return TakeCheckedImage(source, section, view);
}

bool PrepareMediaImages(const TImageSource& source, int knownType, TMediaImages& images, TOperatorView& view)
{
    images.clear();
    for (int type = 0; type < FlashTypeCount; ++type) {
        const bool wanted = knownType >= 0 ? type == knownType : source.Package.HasSection(MediaSectionName(type));
        if (!wanted) continue;
        TSharedImage image = TakeChipImage(source, type, view);
        if (!image) return false;
        images.emplace(type, std::move(image));
    }
    if (!images.empty()) return true;
    view.AddFailureLine(TFailureCause::Package, HexLoadErrorLine({THexLoadError::SectionNotFound}));
    return false;
}
