/*
 * Decides which package images may be used, by loading a section within its size ceiling and then
 * applying the firmware or media check. The other entry points build on that one load: some reuse
 * images loaded earlier, some judge the whole package, and some take just what a command or chip
 * needs. Where a failure may turn out not to matter, or needs a heading above it, its lines are
 * collected in a TLinesHeld and replayed later. Image buffers are passed on as shared pointers, so
 * one loaded image can serve several steps.
 */
#include "update/PackagePreflight.h"

#include <algorithm>

#include "link/FlashTypes.h"
#include "package/HexImageLoader.h"
#include "package/TPackageFile.h"
#include "link/Protocol.h"
#include "update/UpdateTexts.h"
#include "view/TLineView.h"
#include "view/TOperatorView.h"

namespace {

// The chip type of a media section, or -1.
int FlashTypeOfSection(const QString& section)
{
    // The index found here is also the index into FlashTypes, which the ceiling and the media
    // check rely on.
    for (int type = 0; type < FlashTypeCount; ++type)
        if (section == MediaSectionName(type)) return type;
    return -1;
}

bool CheckFirmwareImage(const VAR_ARRAY& image, TOperatorView& view)
{
    // The tail rule runs first: an image shorter than one block that holds data fails there, while
    // an empty or blank one passes it and is refused by the block check.
    if (!CheckFirmwareTail(image, view)) return false;
    if (image.size() < size_t(FirmwareBlockSize)) {
        view.AddFailureLine(TFailureCause::Package,
            TText("PackagePreflight", "  ERROR! The firmware holds not a single block!"));
        return false;
    }
    return true;
}

bool CheckMediaImage(const VAR_ARRAY& image, const TFlashType& chip, TOperatorView& view)
{
    // Rounds up to whole pages: 529 bytes in 528-byte pages give 1056 / 528 = 2, and an empty
    // image gives 527 / 528 = 0, which is refused. An image that passes therefore has at least one
    // page and no more than the chip holds.
    const size_t pages = (image.size() + size_t(chip.PageSize) - 1) / size_t(chip.PageSize);
    if (pages == 0 || pages > size_t(chip.PageCount)) {
        view.AddFailureLine(TFailureCause::Package,
            TText("PackagePreflight", "  ERROR! The size of the media data does not fit the FLASH memory!"));
        return false;
    }
    return true;
}

// The sections a package holds besides its description, as a line names them.
TText HeldSections(const TPackageFile& package)
{
    QStringList held = package.SectionNames();
    held.removeIf([](const QString& name) { return name.compare(QLatin1String("COMMON"), Qt::CaseInsensitive) == 0; });
    if (held.isEmpty())
        return TText("PackagePreflight", "it holds no section with an image.");
    return TText("PackagePreflight", "it holds: %1.").Arg(held.join(QStringLiteral(", ")));
}

// After the loader's "not found": what is missing, and what the package holds.
void ReportMissingSection(const TPackageFile& package, const QString& section, TOperatorView& view)
{
    view.AddFailureLine(TFailureCause::Package,
        TText("PackagePreflight", "  The package has no section [%1]; %2")
            .Arg(section)
            .Arg(HeldSections(package)));
}

void ReportNoMediaSection(const TPackageFile& package, TOperatorView& view)
{
    QStringList media;
    for (int type = 0; type < FlashTypeCount; ++type) media << QStringLiteral("[%1]").arg(MediaSectionName(type));
    view.AddFailureLine(TFailureCause::Package, HexLoadErrorLine({THexLoadError::SectionNotFound}));
    view.AddFailureLine(TFailureCause::Package,
        TText("PackagePreflight", "  The package has none of the sections %1; %2")
            .Arg(media.join(QStringLiteral(", ")))
            .Arg(HeldSections(package)));
}

// Holds the failure lines of a load, to be told only if it matters, and in
// the place they belong.
class TLinesHeld : public TLineView {
public:
    void AddFailureLine(TFailureCause cause, const QString& line) override
    {
        // Plain text is wrapped as data so that both overloads store their cause through the same
        // path.
        AddFailureLine(cause, TText::Data(line));
    }
    void AddFailureLine(TFailureCause cause, const TText& line) override
    {
        // The size before AddLine is the index the new line will get. Recording it afterwards
        // would give an index one too high, and TellOn would replay the failure as an ordinary
        // line.
        Failures.emplace(Lines.size(), std::pair { cause, line });
        AddLine(line.Shown());
    }

    void TellOn(TOperatorView& view) const
    {
        // Lines are replayed in their original order, and those with a stored cause go out as
        // failure lines again, so the cause survives the delay.
        for (qsizetype i = 0; i < Lines.size(); ++i) {
            const auto failure = Failures.find(i);
            if (failure == Failures.end())
                view.AddLine(Lines[i]);
            else
                view.AddFailureLine(failure->second.first, failure->second.second);
        }
    }

private:
    // The failure lines, by their place: the cause and the text.
    std::map<qsizetype, std::pair<TFailureCause, TText>> Failures;
};

// The first media section in the chip table's order that loads, kept in
// loaded; false, with the lines of the first that did not (or of none
// there at all) in held, when none does.
bool KeepFirstMediaImage(const TImageSource& source, TPackageImages& loaded, TLinesHeld& held)
{
    bool anyThere = false;
    for (int type = 0; type < FlashTypeCount; ++type) {
        const QString section = MediaSectionName(type);
        if (!source.Package.HasSection(section)) continue;
        // Each section gets its own collector, so lines from several failed sections are not
        // mixed.
        TLinesHeld attempt;
        TSharedImage image = TakeCheckedImage(source, section, attempt);
        if (image) {
            loaded[section] = std::move(image);
            return true;
        }
        // If two sections fail, the first one's lines are kept. If a later section loads, the
        // caller succeeds and never shows them.
        if (!anyThere) held = attempt;
        anyThere = true;
    }
    if (!anyThere) ReportNoMediaSection(source.Package, held);
    return false;
}

}  // namespace

const QString& FirmwareSection()
{
    static const QString core = QStringLiteral("CORE");
    return core;
}

const QStringList& ImageSections()
{
    // Built once on first use and then shared by reference. Its order, firmware before media, is
    // also the order in which JudgePackageImages loads and reports.
    static const QStringList sections = [] {
        QStringList all{FirmwareSection()};
        for (int type = 0; type < FlashTypeCount; ++type) all << MediaSectionName(type);
        return all;
    }();
    return sections;
}

bool IsMediaSection(const QString& section) { return FlashTypeOfSection(section) >= 0; }

int32_t SectionCeiling(const QString& section)
{
    // The firmware section has no entry in the chip table, so it must be handled before the
    // lookup, which would give it a ceiling of 0.
    if (section == FirmwareSection()) return CoreImageCeiling;
    const int type = FlashTypeOfSection(section);
    return type < 0 ? 0 : FlashCapacityBytes(FlashTypes[type]);
}

bool FirmwareTailIsBlank(const VAR_ARRAY& image)
{
    // With 69-byte blocks, an image of 150 bytes has 150 % 69 = 12 left over, so whole is 138 and
    // bytes 138 to 149 are tested. An exact multiple leaves an empty range, which counts as blank.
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
    view.AddFailureLine(TFailureCause::Package,
        TText("PackagePreflight", "  ERROR! The size of the firmware is not a multiple of %1 bytes!")
            .Arg(FirmwareBlockSize));
    return false;
}

bool LoadCheckedImage(const TPackageFile& package, const QString& section, VAR_ARRAY& image, TOperatorView& view,
                      THexWarnings* warnings)
{
    // The ceiling is handed to the loader, so a size limit applies during loading and not just in
    // the checks that follow.
    if (LoadSectionImage(package, section, image, view, SectionCeiling(section), warnings) < 0) {
        // Absence is explained only for a package in the Ready state; otherwise the loader's own
        // line stands alone.
        if (package.State() == TPackageFile::TState::Ready && !package.HasSection(section))
            ReportMissingSection(package, section, view);
        return false;
    }
    const int type = FlashTypeOfSection(section);
    return type < 0 ? CheckFirmwareImage(image, view) : CheckMediaImage(image, FlashTypes[type], view);
}

TSharedImage TakeCheckedImage(const TImageSource& source, const QString& section, TOperatorView& view)
{
    if (source.Loaded) {
        // An image found here is returned without being checked again, so whoever fills Loaded
        // must put in only images that passed.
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
    // An empty name means the type has no media section, so the lookup is skipped and the loader's
    // not-found line is logged directly.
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
        // A known chip is wanted even if its section is absent, so that TakeChipImage reports the
        // gap. With the chip unknown, absent sections are passed over and those present are all
        // taken.
        const bool wanted = knownType >= 0 ? type == knownType : source.Package.HasSection(MediaSectionName(type));
        if (!wanted) continue;
        TSharedImage image = TakeChipImage(source, type, view);
        // One bad section refuses the whole set, because an unknown chip could turn out to be the
        // one it serves. Images taken before it stay in the map, so callers must heed the false.
        if (!image) return false;
        images.emplace(type, std::move(image));
    }
    if (!images.empty()) return true;
    // Reached when no type was wanted: no media section is present, or knownType lies beyond the
    // table.
    ReportNoMediaSection(source.Package, view);
    return false;
}

bool LoadJudgedImage(const TPackageFile& package, const QString& section, VAR_ARRAY& image, TOperatorView& view,
                     THexWarnings* warnings)
{
    // The lines are held back because whether a heading belongs above them is known only after the
    // load has failed.
    TLinesHeld held;
    if (LoadCheckedImage(package, section, image, held, warnings)) return true;
    // An absent section is not called damaged; the held lines already say that it is missing.
    if (package.HasSection(section))
        view.AddFailureLine(TFailureCause::Package,
            TText("PackagePreflight", "   ERROR! Section [%1] is damaged:").Arg(section));
    held.TellOn(view);
    return false;
}

TPackageVerdict JudgePackageImages(const TPackageFile& package, TOperatorView& view)
{
    TPackageVerdict verdict;
    bool anyMedia = false;
    for (const QString& section : ImageSections()) {
        const bool isMedia = IsMediaSection(section);
        // Absent media sections are skipped silently, but the firmware section is always tried, so
        // its absence gets reported.
        if (isMedia && !package.HasSection(section)) continue;
        auto image = std::make_shared<VAR_ARRAY>();
        // A section that fails is left out and the loop goes on, so one pass reports the problems
        // of all sections.
        if (!LoadJudgedImage(package, section, *image, view)) continue;
        anyMedia = anyMedia || isMedia;
        verdict.Loaded.emplace(section, std::move(image));
    }
    // Firmware alone or media alone is not enough, though whatever passed remains in Loaded for
    // the caller.
    verdict.ServesUpdate = anyMedia && verdict.Loaded.count(FirmwareSection()) > 0;
    return verdict;
}

bool PreflightCommand(const TImageSource& source, const TImageNeeds& needs, TPackageImages& loaded,
                      TOperatorView& view)
{
    TLinesHeld held;
    bool ready = true;
    if (needs.Firmware) {
        TSharedImage core = TakeCheckedImage(source, FirmwareSection(), held);
        // A firmware failure also skips the media search below, so the report concerns a single
        // failing image.
        ready = core != nullptr;
        if (ready) loaded[FirmwareSection()] = std::move(core);
    }
    // One usable media image is enough here because the chip is not yet known; a damaged section
    // beside it does not stop the command.
    if (ready && needs.Media) ready = KeepFirstMediaImage(source, loaded, held);
    if (ready) return true;
    view.AddStepLine(needs.Firmware ? UpdateText::LoadingFirmware() : UpdateText::LoadingMedia());
    // The held lines go between the step heading and the cannot-load lines, which is why they
    // could not be logged as they arose.
    held.TellOn(view);
    ReportCannotLoad(view);
    return false;
}
