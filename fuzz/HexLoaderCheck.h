// What the section image loader harnesses check, for any bytes as a package
// file. Each image section (CORE and the three media sections) is loaded as
// the program loads it, from the package read into memory with its headers
// indexed, and again by the loader reading the same bytes from the top in
// pieces. Both must give the same result, error line (with its line number),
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

// A byte source that hands the input over in pieces of a fixed size.
class TPieceSource : public THexByteSource {
public:
    TPieceSource(const uint8_t* data, size_t size, size_t piece)
        : Data(data)
        , Left(size)
        , Piece(piece)
    {
    }
    long long Read(char* buffer, size_t size) override
    {
        const size_t count = std::min(std::min(size, Piece), Left);
        if (count)
            std::memcpy(buffer, Data, count);
        Data += count;
        Left -= count;
        return (long long)count;
    }

private:
    const uint8_t* Data;
    size_t Left;
    size_t Piece;
};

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

inline void CheckSection(const TPackageFile& package, const char* section, const uint8_t* data, size_t size,
    int32_t imageCap)
{
    const QString name = QString::fromLatin1(section);
    const int32_t ceiling = std::min(SectionCeiling(name), imageCap);

    TLineView view;
    VAR_ARRAY image;
    THexWarnings warnings;
    const int length = LoadSectionImage(package, name, image, view, ceiling, &warnings);

    // Pieces of 1 to 61 bytes (by the input's length) split lines anywhere,
    // a CR from its LF included; for a long input, pieces of up to 4 KiB
    // still cross the read buffer's boundaries, at a pace the fuzzer keeps.
    TPieceSource pieces(data, size, size < 4096 ? 1 + size % 61 : 1 + size % 4099);
    VAR_ARRAY streamed;
    THexWarnings streamedWarnings;
    const THexLoadResult r = LoadHexImage(pieces, section, streamed, ceiling, &streamedWarnings);

    const bool failed = r.Error != THexLoadError::None;
    if (length != (failed ? -1 : r.Length))
        std::abort();
    if (view.Lines != (failed ? QStringList { HexLoadErrorLine(r) } : QStringList()))
        std::abort();
    if (!SameWarnings(warnings, streamedWarnings))
        std::abort();
    if (failed) {
        // Without the section's header line the loader cannot have found it.
        if (!package.HasSection(name) && r.Error != THexLoadError::SectionNotFound)
            std::abort();
        return;
    }
    if (image != streamed || image.size() != size_t(length) || length > ceiling)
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
        CheckSection(package, section, data, size, imageCap);
}

} // namespace fuzzcheck
