#include "package/SectionImage.h"

#include "package/HexImageLoader.h"
#include "package/TPackageFile.h"
#include "view/TOperatorView.h"

namespace {

// Loads from the package held in memory; the failure of the file's one read
// is reported as the loader reports a file it cannot open or read.
THexLoadResult LoadFromPackage(const TPackageFile& package, const QString& section, VAR_ARRAY& image,
                               int32_t maxLength, THexWarnings* warnings)
{
    THexLoadResult result;
    switch (package.State()) {
    case TPackageFile::TState::Ready: break;
    case TPackageFile::TState::ReadFailed: result.Error = THexLoadError::ReadFailed; return result;
    default: result.Error = THexLoadError::OpenFailed; return result;
    }
    const QByteArray name = section.toUtf8();
    const TPackageFile::THeader* header = package.FindHeader(std::string_view(name.constData(), size_t(name.size())));
    if (!header) {
        result.Error = THexLoadError::SectionNotFound;
        return result;
    }
    THexLineReader reader(package.Text().substr(header->Next));
    return LoadHexImageAfterHeader(reader, header->Line, image, maxLength, warnings);
}

}  // namespace

int LoadSectionImage(const TPackageFile& package, const QString& section, VAR_ARRAY& image, TOperatorView& view,
                     int32_t maxLength, THexWarnings* warnings)
{
    const THexLoadResult result = LoadFromPackage(package, section, image, maxLength, warnings);
    if (result.Error != THexLoadError::None) {
        view.AddFailureLine(TFailureCause::Package, HexLoadErrorLine(result));
        return -1;
    }
    return result.Length;
}
