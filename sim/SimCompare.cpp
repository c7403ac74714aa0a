/*
 * Checks what the simulated device ended up holding against a package and words the outcome as
 * translated report lines. CompareDeviceFiles reads the saved files and passes their bytes to
 * CompareFirmware and CompareMedia, which load the matching section through LoadImage and compare
 * it byte for byte. A false result covers both an input that could not be read and a real
 * difference; the report line tells which it was.
 */
#include "SimCompare.h"

#include <QCoreApplication>
#include <QFile>

#include "PackageWriter.h"
#include "SimFiles.h"
#include "SimPackageReader.h"
#include "TSimDevice.h"

namespace {

bool ReadWhole(const QString& path, QByteArray& bytes, QStringList& report)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        report << CannotReadText(path, file.errorString());
        return false;
    }
    bytes = file.readAll();
    return true;
}

// Reads a section with the simulator's own reader; false (with a report
// line) when it cannot be read.
bool LoadImage(const QString& packagePath, const QString& section, QByteArray& image, QStringList& report)
{
    QByteArray text;
    if (!ReadWhole(packagePath, text, report))
        return false;
    QString why;
    if (ReadSectionImage(text, section, image, &why))
        return true;
    report << QCoreApplication::translate("SimCompare", "cannot load section %1 of %2: %3")
                  .arg(section, packagePath, why);
    return false;
}

// When one array is the start of the other, the result is the shorter length: sizes 138 and 207
// with equal beginnings give 138, the first byte that one side lacks.
qsizetype FirstDifference(const QByteArray& a, const QByteArray& b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i)
        if (a[i] != b[i])
            return i;
    return common;
}

} // namespace

bool CompareFirmware(const QString& packagePath, const QByteArray& firmware, QStringList& report)
{
    QByteArray core;
    if (!LoadImage(packagePath, QStringLiteral("CORE"), core, report))
        return false;
    const int blocks = int(core.size() / TSimDevice::FirmwareBlockBytes);
    // The integer division above drops the tail: with 69-byte blocks a CORE of 150 bytes gives 2
    // blocks and 138 expected bytes.
    const QByteArray expected = core.left(qsizetype(blocks) * TSimDevice::FirmwareBlockBytes);
    if (firmware == expected) {
        report << QCoreApplication::translate("SimCompare", "firmware: %1 bytes in %2 blocks, equal to CORE")
                      .arg(firmware.size())
                      .arg(blocks);
        return true;
    }
    report << QCoreApplication::translate("SimCompare",
        "firmware: DIFFERS from CORE: received %1 bytes, expected %2 (%3 blocks); "
        "first difference at byte %4")
                  .arg(firmware.size())
                  .arg(expected.size())
                  .arg(blocks)
                  .arg(FirstDifference(firmware, expected));
    return false;
}

bool CompareMedia(const QString& packagePath, uint8_t status, int pageSize, const QByteArray& chipImage,
    QStringList& report)
{
    // Only bits 2 to 5 of the status choose the section, so 0xAC and 0x2C lead to the same one.
    const QString section = MediaSectionNameOf(status & 0x3C);
    QByteArray media;
    if (!LoadImage(packagePath, section, media, report))
        return false;
    // Rounds up so that a partly filled last page counts: 1000 bytes in pages of 264 need 4. A
    // page size of zero or below gives 0 pages instead of a division by zero.
    const qsizetype pages = pageSize > 0 ? (media.size() + pageSize - 1) / pageSize : 0;
    const qsizetype devicePages = pageSize > 0 ? chipImage.size() / pageSize : 0;
    // A chip image shorter than the media stays short here and fails the equality. Surplus pages
    // are cut off, so only the page count can reveal them.
    const QByteArray held = chipImage.left(media.size());
    if (held == media && devicePages == pages) {
        report << QCoreApplication::translate(
            "SimCompare", "media: %1 bytes in %2 pages of %3 bytes, equal to %4")
                      .arg(media.size())
                      .arg(pages)
                      .arg(pageSize)
                      .arg(section);
        return true;
    }
    // If only the page counts differ, the reported byte is simply the image's size.
    report << QCoreApplication::translate("SimCompare",
        "media: DIFFERS from %1: the device holds %2 pages, the image needs %3; "
        "first difference at byte %4")
                  .arg(section)
                  .arg(devicePages)
                  .arg(pages)
                  .arg(FirstDifference(held, media));
    return false;
}

bool CompareDeviceFiles(
    const QString& packagePath, const QString& firmwarePath, const QString& flashPath, QStringList& report)
{
    bool same = true;
    QByteArray bytes;
    if (!firmwarePath.isEmpty())
        same = ReadWhole(firmwarePath, bytes, report) && CompareFirmware(packagePath, bytes, report);
    if (!flashPath.isEmpty()) {
        int pageSize = 0;
        uint8_t status = 0;
        QByteArray image;
        if (!ReadWhole(flashPath, bytes, report)) {
            same = false;
        } else if (!ParseFlashDump(bytes, pageSize, status, image)) {
            report << QCoreApplication::translate("SimCompare", "%1 is not a DataFlash dump of talyn-sim")
                          .arg(flashPath);
            same = false;
        } else {
            // The call stands left of && so that the media is compared and reported even when the
            // firmware has already failed.
            same = CompareMedia(packagePath, status, pageSize, image, report) && same;
        }
    }
    report << (same
            ? QCoreApplication::translate("SimCompare", "the device holds exactly the package's images")
            : QCoreApplication::translate("SimCompare", "the device does NOT hold the package's images"));
    return same;
}
