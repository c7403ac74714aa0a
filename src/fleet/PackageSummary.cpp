#include "fleet/PackageSummary.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "link/FlashTypes.h"
#include "package/SectionImage.h"
#include "view/TOperatorView.h"

namespace {

const QString CoreSection = QStringLiteral("CORE");

QStringList ImageSectionNames()
{
    QStringList names{CoreSection};
    for (int type = 0; type < FlashTypeCount; ++type) names << MediaSectionName(type);
    return names;
}

TImageSummary SummariseImage(const QString& path, const QString& section, TOperatorView& view)
{
    TImageSummary summary{section, -1, {}};
    VAR_ARRAY image;
    try {
        summary.Bytes = LoadSectionImage(path, section, image, view);
    } catch (const std::exception&) {
        // A declared length that cannot size the image.
        view.AddLine(section + QStringLiteral(": ОШИБКА! Длина образа недопустима, память не выделена."));
        return summary;
    }
    if (summary.Bytes >= 0)
        summary.Sha256 = QCryptographicHash::hash(
                             QByteArrayView(reinterpret_cast<const char*>(image.data()), qsizetype(image.size())),
                             QCryptographicHash::Sha256)
                             .toHex();
    return summary;
}

}  // namespace

const TImageSummary* TPackageSummary::Image(const QString& section) const
{
    const auto it = std::find_if(Images.begin(), Images.end(), [&](const TImageSummary& i) { return i.Section == section; });
    return it == Images.end() ? nullptr : &*it;
}

TPackageSummary SummarisePackage(const FWP_TYPE& description, TOperatorView& view)
{
    TPackageSummary summary;
    summary.Description = description;
    summary.Path = QFileInfo(description.FileName).absoluteFilePath();
    QFile file(description.FileName);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (file.open(QIODevice::ReadOnly) && hash.addData(&file)) {
        summary.Size = file.size();
        summary.Sha256 = hash.result().toHex();
    }
    for (const QString& section : ImageSectionsPresent(description.FileName, ImageSectionNames()))
        summary.Images.push_back(SummariseImage(description.FileName, section, view));
    return summary;
}

bool PackageServesCommand(const TPackageSummary& package, const QString& command, QString* why)
{
    for (const TImageSummary& image : package.Images) {
        if (image.Bytes <= 0) {
            *why = QStringLiteral("the package's %1 image %2")
                       .arg(image.Section, image.Bytes < 0 ? QStringLiteral("does not load") : QStringLiteral("is empty"));
            return false;
        }
    }
    const bool needsCore = command == QLatin1String("update") || command == QLatin1String("firmware");
    if (needsCore && !package.Image(CoreSection)) {
        *why = QStringLiteral("the package has no CORE image");
        return false;
    }
    const bool needsMedia = command == QLatin1String("update") || command == QLatin1String("verify");
    const bool hasMedia = std::any_of(package.Images.begin(), package.Images.end(),
                                      [](const TImageSummary& i) { return i.Section != CoreSection; });
    if (needsMedia && !hasMedia) {
        *why = QStringLiteral("the package has no media image");
        return false;
    }
    return true;
}
