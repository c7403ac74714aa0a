/*
 * Extracts one section's image from the package text in a single forward pass. ReadSectionImage
 * finds the section's header, takes the Length line to size the image, then lets TakeRecord decode
 * each record into it until the end record. The order matters: records are checked against the
 * image's size, so it must be known before the first one. A failure leaves its reason in why, with
 * the line number where a particular line is at fault.
 */
#include "SimPackageReader.h"

#include <QCoreApplication>
#include <cstring>

#include "link/HexCodec.h"

namespace {

// The text's lines one after another, each without its LF and the CR before it.
class TLines {
public:
    explicit TLines(const QByteArray& text)
        : Text(text)
    {
    }

    // The view points into the text without copying it. A last line without LF is still given, and
    // a final LF adds no empty line.
    bool Next(QByteArrayView& line)
    {
        if (At >= Text.size())
            return false;
        qsizetype end = Text.indexOf('\n', At);
        const qsizetype next = end < 0 ? Text.size() : end + 1;
        if (end < 0)
            end = Text.size();
        // The test end > At keeps an empty first line from looking at index -1.
        if (end > At && Text.at(end - 1) == '\r')
            --end;
        line = QByteArrayView(Text.constData() + At, end - At);
        At = next;
        ++Number;
        return true;
    }
    long long Number = 0; // of the line Next() gave last

private:
    // Only a reference, so the text must outlive this object and the views it gives.
    const QByteArray& Text;
    qsizetype At = 0;
};

bool Fail(QString* why, const QString& reason)
{
    *why = reason;
    return false;
}

// "Length", optional blanks, "=", optional blanks, a decimal number.
bool ParseLength(QByteArrayView line, qsizetype& length)
{
    const qsizetype eq = line.indexOf('=');
    if (!line.startsWith("Length") || eq < 0)
        return false;
    bool ok = false;
    length = line.sliced(eq + 1).toByteArray().trimmed().toLongLong(&ok);
    return ok && length >= 0;
}

// One record: its bytes decoded, checked and applied to the image.
bool TakeRecord(QByteArrayView line, quint64& base, QByteArray& image, QString& error)
{
    QByteArray bytes;
    // Five bytes frame the data: count, two of address, type and checksum. So ":02001000ABCD76"
    // decodes to 7 bytes, 5 plus its count of 2.
    if (!HexToBytes(line.sliced(1), bytes) || bytes.size() < 5 || bytes.size() != 5 + uint8_t(bytes.at(0))) {
        error = QCoreApplication::translate("SimPackageReader", "not a record");
        return false;
    }
    uint8_t sum = 0;
    for (const char byte : bytes)
        sum = uint8_t(sum + uint8_t(byte));
    // The checksum byte brings the sum to a multiple of 256: in that same record the bytes add up
    // to 0x200.
    if (sum != 0) {
        error = QCoreApplication::translate("SimPackageReader", "wrong checksum");
        return false;
    }
    const int count = uint8_t(bytes.at(0));
    const quint64 offset = quint64(uint8_t(bytes.at(1))) << 8 | uint8_t(bytes.at(2));
    const char* data = bytes.constData() + 4;
    switch (bytes.at(3)) {
    case 0x00:
        // The sum is 64 bits wide because the highest base plus offset and count exceeds 32 bits
        // and would wrap past this check.
        if (base + offset + quint64(count) > quint64(image.size())) {
            error = QCoreApplication::translate("SimPackageReader", "data past the image's end");
            return false;
        }
        std::memcpy(image.data() + base + offset, data, size_t(count));
        return true;
    case 0x02:
    case 0x04: {
        if (count != 2) {
            error
                = QCoreApplication::translate("SimPackageReader", "an address record of %1 bytes").arg(count);
            return false;
        }
        const quint64 value = quint64(uint8_t(data[0])) << 8 | uint8_t(data[1]);
        // The new base replaces the old one for the records that follow: a value of 1 means 0x10
        // for type 02 and 0x10000 for type 04.
        base = bytes.at(3) == 0x02 ? value << 4 : value << 16;
        return true;
    }
    default:
        error = QCoreApplication::translate("SimPackageReader", "record type %1").arg(int(bytes.at(3)));
        return false;
    }
}

} // namespace

bool ReadSectionImage(const QByteArray& packageText, const QString& section, QByteArray& image, QString* why)
{
    const QByteArray header = '[' + section.toLatin1() + ']';
    TLines lines(packageText);
    QByteArrayView line;
    bool found = false;
    while (!found && lines.Next(line))
        found = line == header;
    if (!found)
        return Fail(why, QCoreApplication::translate("SimPackageReader", "no [%1] section").arg(section));

    // -1 stands for no length yet, so "Length = 0" still ends the search and gives an empty image.
    qsizetype length = -1;
    while (length < 0 && lines.Next(line)) {
        if (line.startsWith("Length") && !ParseLength(line, length))
            return Fail(why,
                QCoreApplication::translate("SimPackageReader", "line %1: a Length line without a length")
                    .arg(lines.Number));
    }
    if (length < 0)
        return Fail(
            why, QCoreApplication::translate("SimPackageReader", "no Length line after [%1]").arg(section));
    image = QByteArray(length, char(0xFF));

    quint64 base = 0;
    QString error;
    while (lines.Next(line)) {
        // The end record must be caught before TakeRecord, which refuses its type. This is the
        // only successful way out; text that runs out first is an error.
        if (line == ":00000001FF")
            return true;
        if (!line.startsWith(':'))
            continue;
        if (!TakeRecord(line, base, image, error))
            return Fail(why,
                QCoreApplication::translate("SimPackageReader", "line %1: %2").arg(lines.Number).arg(error));
    }
    return Fail(why, QCoreApplication::translate("SimPackageReader", "[%1] has no end line").arg(section));
}
