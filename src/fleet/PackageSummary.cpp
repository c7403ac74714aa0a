/*
 * Sums up an opened package and judges whether it can serve a command. SummarisePackage hashes the
 * bytes held in memory, loads each image section present, and keeps a summary of each and, when it
 * passes, the image itself. PackageServesCommand works from those summaries alone, so it loads
 * nothing again and has to come second.
 */
#include "fleet/PackageSummary.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <algorithm>

#include "package/TPackageFile.h"
#include "update/PackagePreflight.h"
#include "view/TOperatorView.h"

namespace {

QByteArray Sha256Of(QByteArrayView bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(); }

// An image that loaded and passed the checks the update makes before
// writing it; Bytes -1 (after the loader's or the check's line) otherwise.
TImageSummary Summarise(const QString& section, bool loaded, const VAR_ARRAY& image)
{
    TImageSummary summary{section, -1, {}};
    if (!loaded) return summary;
    summary.Bytes = int(image.size());
    summary.Sha256 = Sha256Of(QByteArrayView(reinterpret_cast<const char*>(image.data()), qsizetype(image.size())));
    return summary;
}

}  // namespace

const TImageSummary* TPackageSummary::Image(const QString& section) const
{
    // The pointer returned points into Images, so it holds only until that vector changes or its
    // summary is destroyed.
    const auto it = std::find_if(Images.begin(), Images.end(), [&](const TImageSummary& i) { return i.Section == section; });
    return it == Images.end() ? nullptr : &*it;
}

TPackageSummary SummarisePackage(const FWP_TYPE& description, TOperatorView& view)
{
    TPackageSummary summary;
    summary.Description = description;
    summary.Path = QFileInfo(description.FileName).absoluteFilePath();
    const TPackageFile* package = description.Contents.get();
    // Without contents Size stays -1, Images stays empty and Loaded stays null. A package that was
    // read but has no image sections differs: its Loaded is set, and empty.
    if (!package) return summary;
    // The bytes the open read: the same the devices are written from.
    summary.Size = package->Bytes().size();
    summary.Sha256 = Sha256Of(package->Bytes());
    auto loaded = std::make_shared<TPackageImages>();
    for (const QString& section : ImageSections()) {
        if (!package->HasSection(section)) continue;
        auto image = std::make_shared<VAR_ARRAY>();
        const bool ok = LoadCheckedImage(*package, section, *image, view);
        // The summary is taken before the move below, which leaves image null.
        summary.Images.push_back(Summarise(section, ok, *image));
        if (ok) loaded->emplace(section, std::move(image));
    }
    summary.Loaded = std::move(loaded);
    return summary;
}

bool PackageServesCommand(const TPackageSummary& package, TCommand command, QString* why)
{
    for (const TImageSummary& image : package.Images) {
        // This comes before the command's needs, so one bad image refuses the package even for a
        // command that would not use it: -1 did not load, 0 is empty.
        if (image.Bytes <= 0) {
            *why = (image.Bytes < 0
                    ? QCoreApplication::translate("PackageSummary", "the package's %1 image does not load")
                    : QCoreApplication::translate("PackageSummary", "the package's %1 image is empty"))
                       .arg(image.Section);
            return false;
        }
    }
    const TImageNeeds needs = ImagesNeeded(command);
    if (needs.Firmware && !package.Image(FirmwareSection())) {
        *why = QCoreApplication::translate("PackageSummary", "the package has no CORE image");
        return false;
    }
    const bool hasMedia = std::any_of(package.Images.begin(), package.Images.end(),
                                      [](const TImageSummary& i) { return IsMediaSection(i.Section); });
    if (needs.Media && !hasMedia) {
        *why = QCoreApplication::translate("PackageSummary", "the package has no media image");
        return false;
    }
    return true;
}
