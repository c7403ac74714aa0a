// What the section image loader harnesses check, for any bytes as a package
// file. Each image section (CORE and the three media sections) is loaded as
// the program loads it, from the package read into memory with its headers
// indexed, and again after a search for its header line from the top. Both must give the same result, error line (with its line number),
// warnings and image; a loaded image has the declared size, within the
// ceiling it was loaded under.
#pragma once

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "package/HexImageLoader.h"
#include "package/SectionImage.h"
#include "package/TPackageFile.h"
#include "update/PackagePreflight.h"
#include "view/TLineView.h"

namespace fuzzcheck {

// The section as the loader finds it without the package's index: the
// first line, from the top, that is exactly "[section]".
inline THexLoadResult LoadByScanning(const TPackageFile& package, const char* section, VAR_ARRAY& image,
    int32_t ceiling, THexWarnings* warnings)
{
    THexLineReader reader(package.Text());
    const std::string header = std::string("[") + section + "]";
    std::string_view line;
    long long number = 0;
    while (reader.NextLine(line)) {
        ++number;
        if (line == header)
            return LoadHexImageAfterHeader(reader, number, image, ceiling, warnings);
    }
    THexLoadResult notFound;
    notFound.Error = THexLoadError::SectionNotFound;
    notFound.Line = number;
    return notFound;
}

inline bool SameWarnings(const THexWarnings& a, const THexWarnings& b)
{
    if (a.Total != b.Total || a.List.size() != b.List.size())
        return false;
    for (size_t i = 0; i < a.List.size(); ++i)
        if (a.List[i].Kind != b.List[i].Kind || a.List[i].Line != b.List[i].Line
            || a.List[i].Header != b.List[i].Header)
            return false;
    return true;
}

inline void CheckSection(const TPackageFile& package, const char* section, int32_t imageCap)
{
    const QString name = QString::fromLatin1(section);
    const int32_t ceiling = std::min(SectionCeiling(name), imageCap);

    TLineView view;
    VAR_ARRAY image;
    THexWarnings warnings;
    const int length = LoadSectionImage(package, name, image, view, ceiling, &warnings);

    VAR_ARRAY scanned;
    THexWarnings scannedWarnings;
    const THexLoadResult r = LoadByScanning(package, section, scanned, ceiling, &scannedWarnings);

    const bool failed = r.Error != THexLoadError::None;
    if (length != (failed ? -1 : r.Length))
        std::abort();
    if (view.Lines != (failed ? QStringList { HexLoadErrorLine(r).Shown() } : QStringList()))
        std::abort();
    if (!SameWarnings(warnings, scannedWarnings))
        std::abort();
    if (failed) {
        // Without the section's header line the loader cannot have found it.
        if (!package.HasSection(name) && r.Error != THexLoadError::SectionNotFound)
            std::abort();
        return;
    }
    if (image != scanned || image.size() != size_t(length) || length > ceiling)
        std::abort();
}

// Every section of the package in data, each loaded under the lower of its
// real ceiling and imageCap.
inline void CheckPackageBytes(const uint8_t* data, size_t size, int32_t imageCap)
{
    static const char* const Sections[] = { "CORE", "FLASH2C", "FLASH34", "FLASH3C" };
    TPackageFile package;
    package.SetBytes(QStringLiteral("fuzz.fwp"), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (const char* section : Sections)
        CheckSection(package, section, imageCap);
}

} // namespace fuzzcheck
