/*
 * Builds the text of a firmware package in memory and saves it in one go. PackageText puts the
 * description first, then each image section after a blank line, in the order given; HexRecord
 * makes the lines of an image, and every line ends in CR LF through AddLine. SamplePackage fills
 * such a package with repeatable pseudo-random images.
 */
#include "PackageWriter.h"

#include <QSaveFile>

#include "link/HexCodec.h"

namespace {

const char* const LineEnd = "\r\n";

// Keeps only the low 8 bits of value, so callers may pass a wider number: HexByte(0x1234) gives
// "34".
QByteArray HexByte(unsigned value)
{
    const auto byte = uint8_t(value);
    return BytesToHex(&byte, 1);
}

void AddLine(QByteArray& text, const QByteArray& line)
{
    text += line;
    text += LineEnd;
}

void AddKey(QByteArray& text, const char* key, const QString& value)
{
    AddLine(text, QByteArray(key) + '=' + value.toUtf8());
}

} // namespace

TPackageDescription SampleDescription()
{
    TPackageDescription d;
    d.Name = QString::fromUtf8("ЗЕЛТОРН Lite — пример пакета");
    d.Copyright = QString::fromUtf8("ООО «Орвекс»");
    d.Support = QString::fromUtf8("Служба поддержки: support@orvex.example");
    d.Version = QStringLiteral("1.00");
    d.Date = QStringLiteral("16.12.2026");
    d.Text = QString::fromUtf8("Пробный пакет для симулятора: микропрограмма и медиа данные");
    return d;
}

QByteArray HexRecord(uint8_t type, uint16_t offset, const QByteArray& data)
{
    const unsigned count = unsigned(data.size()) & 0xFFu;
    // The checksum covers count, both offset bytes, type and data; its low byte is negated below,
    // so all bytes of a record add up to 0 modulo 256. When the sum is already a multiple of 256,
    // 0x100 is cut to "00".
    unsigned sum = count + (offset >> 8) + (offset & 0xFFu) + type;
    QByteArray line = ":" + HexByte(count) + HexByte(offset >> 8) + HexByte(offset) + HexByte(type);
    for (int i = 0; i < int(count); ++i) {
        const auto byte = uint8_t(data[i]);
        sum += byte;
        line += HexByte(byte);
    }
    line += HexByte(0x100u - (sum & 0xFFu));
    return line;
}

QByteArray ImageSectionText(const QString& name, const QByteArray& image)
{
    QByteArray text;
    // Besides two digits per data byte, a full record takes 13 characters: the colon, eight digits
    // of count, offset and type, two of checksum, and CR LF.
    text.reserve(image.size() * 2 + image.size() / HexRecordBytes * 13 + 64);
    AddLine(text, "[" + name.toUtf8() + "]");
    AddLine(text, "Length=" + QByteArray::number(image.size()));
    // Starting at 0 means the first 64 KiB needs no address record. At address 65536 upper becomes
    // 1 and ":020000040001F9" goes out before the data, whose offsets restart at 0000. As 32
    // divides 65536, no data record crosses such a boundary.
    uint32_t base = 0;
    for (int address = 0; address < image.size(); address += HexRecordBytes) {
        const uint32_t upper = uint32_t(address) >> 16;
        if (upper != base) {
            base = upper;
            const char extended[2] = {char(upper >> 8), char(upper & 0xFF)};
            AddLine(text, HexRecord(0x04, 0, QByteArray(extended, 2)));
        }
        AddLine(text, HexRecord(0x00, uint16_t(address & 0xFFFF), image.mid(address, HexRecordBytes)));
    }
    AddLine(text, ":00000001FF");
    return text;
}

QByteArray DescriptionSectionText(const TPackageDescription& description)
{
    QByteArray text;
    AddLine(text, "[COMMON]");
    AddKey(text, "NAME", description.Name);
    AddKey(text, "COPYRIGHT", description.Copyright);
    AddKey(text, "SUPPORT", description.Support);
    AddKey(text, "VERS", description.Version);
    AddKey(text, "DATE", description.Date);
    AddKey(text, "TEXT", description.Text);
    return text;
}

QByteArray PackageText(const TPackageContents& contents)
{
    QByteArray text = DescriptionSectionText(contents.Description);
    for (const auto& section : contents.Sections) {
        text += LineEnd;
        text += ImageSectionText(section.first, section.second);
    }
    return text;
}

bool WritePackage(const QString& path, const TPackageContents& contents, QString* error)
{
    // QSaveFile writes to a temporary file that replaces the target only on commit, so a failed
    // write leaves an existing package as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(PackageText(contents)) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QByteArray RandomImage(int size, uint32_t seed)
{
    // splitmix64: small, fast and the same on every platform.
    uint64_t state = seed;
    QByteArray image(size > 0 ? size : 0, Qt::Uninitialized);
    for (int i = 0; i < image.size(); i += 8) {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // Shifts take the bytes low end first whatever the host's byte order; a size of 10 uses
        // only two bytes of the second word.
        for (int k = 0; k < 8 && i + k < image.size(); ++k)
            image[i + k] = char(z >> (8 * k));
    }
    return image;
}

QString MediaSectionNameOf(int densityCode)
{
    return QStringLiteral("FLASH") + QString::fromLatin1(HexByte(unsigned(densityCode)));
}

TPackageContents SamplePackage(int densityCode, int firmwareBytes, int mediaBytes, uint32_t seed)
{
    if (mediaBytes < 0)
        mediaBytes = SampleMediaPages * PageSizeOfDensity(densityCode);
    TPackageContents contents;
    contents.Description = SampleDescription();
    contents.Sections.emplace_back(QStringLiteral("CORE"), RandomImage(firmwareBytes, seed));
    // The shifted seed keeps the media image from starting with the firmware's bytes.
    contents.Sections.emplace_back(MediaSectionNameOf(densityCode), RandomImage(mediaBytes, seed + 0x5EEDu));
    return contents;
}
