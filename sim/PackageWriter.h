#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

#include "SimChip.h"

// Writing firmware packages (.fwp) for tests, benchmarks and the sample
// package of `talyn-sim make-package`.
//
// A package is INI-style text with CR LF line ends: the description section
// [COMMON] (UTF-8 texts), the firmware image [CORE] and media images
// [FLASH2C] / [FLASH34] / [FLASH3C], each image as
//     [NAME]
//     Length=N
//     Intel HEX records of 32 data bytes, upper case, an extended linear
//     address record (type 04) whenever the upper 16 address bits change
//     :00000001FF

// The description keys of [COMMON], in the order they are written.
struct TPackageDescription {
    QString Name;       // NAME
    QString Copyright;  // COPYRIGHT
    QString Support;    // SUPPORT
    QString Version;    // VERS
    QString Date;       // DATE
    QString Text;       // TEXT
};

// A description with Russian sample texts.
TPackageDescription SampleDescription();

// One image section: its name without brackets and its bytes.
using TImageSection = std::pair<QString, QByteArray>;

struct TPackageContents {
    TPackageDescription Description;
    std::vector<TImageSection> Sections;  // written in this order, e.g. CORE then FLASH2C
};

// Bytes per data record in the sections written here.
constexpr int HexRecordBytes = 32;

// One Intel HEX record line without line end, upper case, with its checksum.
QByteArray HexRecord(uint8_t type, uint16_t offset, const QByteArray& data);
// The whole section: header, Length line, records, end line; CR LF line ends.
QByteArray ImageSectionText(const QString& name, const QByteArray& image);
// The [COMMON] section; CR LF line ends.
QByteArray DescriptionSectionText(const TPackageDescription& description);
// The whole package text.
QByteArray PackageText(const TPackageContents& contents);
// Writes the package to a file; false (and a reason) when the file cannot be written.
bool WritePackage(const QString& path, const TPackageContents& contents, QString* error = nullptr);

// Deterministic pseudo-random bytes: the same seed always gives the same image.
QByteArray RandomImage(int size, uint32_t seed);

// Sizes of the sample package.
constexpr int SampleFirmwareBytes = 30705;  // 445 blocks of 69 bytes
constexpr int SampleMediaPages = 64;

// The media section name of a density code: "FLASH" + two upper-case hex digits.
QString MediaSectionNameOf(int densityCode);

// A sample package for the chip with this density code: COMMON with Russian
// texts, CORE of firmwareBytes and the chip's media section of mediaBytes
// (a negative mediaBytes means SampleMediaPages pages of the chip's page size),
// all from pseudo-random data of the seed.
TPackageContents SamplePackage(int densityCode, int firmwareBytes = SampleFirmwareBytes, int mediaBytes = -1,
                               uint32_t seed = 1);
