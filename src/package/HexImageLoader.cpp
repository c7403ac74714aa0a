#include "package/HexImageLoader.h"

#include <QCoreApplication>

#include "link/HexCodec.h"
#include "package/IntegerText.h"
#include "platform/LargeBlock.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::string_view EndLine = ":00000001FF";
constexpr size_t MinRecordLine = 11;  // ":", count, offset, type, checksum
constexpr uint16_t NotHexPair = 0x100;

// The byte of each pair of characters (first | second << 8), or NotHexPair
// when either is not a hexadecimal digit: one look-up per byte of a record.
const std::vector<uint16_t>& HexPairTable()
{
    static const std::vector<uint16_t> table = [] {
        std::vector<uint16_t> t(65536);
        for (unsigned pair = 0; pair < t.size(); ++pair) {
            const int high = HexDigitValue(char(pair & 0xFF));
            const int low = HexDigitValue(char(pair >> 8));
            t[pair] = (high | low) < 0 ? NotHexPair : uint16_t(high << 4 | low);
        }
        return t;
    }();
    return table;
}

THexLoadResult Failure(THexLoadResult result, THexLoadError error)
{
    result.Error = error;
    return result;
}

// Sizes the image and fills it with 0xFF; a new large image is mapped at once.
void SizeImage(std::vector<uint8_t>& image, size_t size)
{
    // The old block is freed before the new one is reserved, so the two never exist together and
    // no old bytes are copied. The advice has to precede assign, which is the first to touch the
    // memory. Bytes that no record covers stay 0xFF.
    if (image.capacity() < size) {
        image = std::vector<uint8_t>();
        image.reserve(size);
        AdviseLargeBlock(image.data(), size);
    }
    image.assign(size, 0xFF);
}

// Header text kept with a warning, at most.
constexpr size_t MaxHeaderShown = 64;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A line of the records that the loader passes over: told when it looks like
// a record hidden behind blanks, a record cut short, or another section's header.
void NotePassedOver(std::string_view line, long long number, THexWarnings& warnings)
{
    if (line.empty()) return;
    if (IsBlank(line.front())) {
        if (line.find_first_not_of(" \t") != std::string_view::npos)
            warnings.Add(THexWarningKind::BlankInFront, number);
    } else if (line.front() == ':') {
        // The loader sends only lines shorter than MinRecordLine or without a leading colon here,
        // so a colon means the line is too short.
        warnings.Add(THexWarningKind::CutShort, number);
    } else if (IsSectionHeaderLine(line)) {
        warnings.Add(THexWarningKind::RunsPastHeader, number, line);
    }
}

}  // namespace

THexLineReader::THexLineReader(std::string_view text) : Data(text.data()), End(text.size()) {}

bool THexLineReader::NextLine(std::string_view& line)
{
    if (Begin >= End) return false;
    const char* start = Data + Begin;
    const void* lf = std::memchr(start, '\n', End - Begin);
    size_t length = lf ? size_t(static_cast<const char*>(lf) - start) : End - Begin;
    Begin += lf ? length + 1 : length;
    if (length > 0 && start[length - 1] == '\r') --length;
    if (!std::memchr(start, '\r', length)) {
        line = std::string_view(start, length);
        return true;
    }
    Clean.clear();
    for (size_t i = 0; i < length; ++i)
        if (start[i] != '\r') Clean.push_back(start[i]);
    line = Clean;
    return true;
}

void THexWarnings::Add(THexWarningKind kind, long long line, std::string_view header)
{
    // Total counts every warning, while List keeps only the first Kept of them. The header is
    // copied because the line it views is soon overwritten.
    ++Total;
    if (List.size() < Kept) List.push_back({kind, line, std::string(header.substr(0, MaxHeaderShown))});
}

namespace {

// The Length line: the first line after the header that contains "Length".
// Sizes the image to its value, filled with 0xFF, before the image takes any
// memory beyond maxLength. False with the error in result; true also when the
// file ends before such a line (length stays -1, and the records' end line is
// then missed too).
bool ReadLengthLine(THexLineReader& reader, THexLoadResult& result, std::vector<uint8_t>& image, int32_t maxLength,
                    THexWarnings* warnings, int32_t& length)
{
    std::string_view line;
    bool headerPassed = false;
    while (length < 0 && reader.NextLine(line)) {
        ++result.Line;
        if (line.find("Length") == std::string_view::npos) {
            if (warnings && !headerPassed && IsSectionHeaderLine(line)) {
                warnings->Add(THexWarningKind::HeaderBeforeLength, result.Line, line);
                headerPassed = true;
            }
            continue;
        }
        const size_t eq = line.find('=');
        int64_t declared = 0;
        if (eq == std::string_view::npos || !ConvertInteger(line.substr(eq + 1), 0, maxLength, declared)) {
            result.Error = THexLoadError::BadLength;
            return false;
        }
        SizeImage(image, size_t(declared));
        length = int32_t(declared);
    }
    return true;
}

// One record line (":" and at least MinRecordLine characters): a data
// record's bytes go into the image at base + offset; an extended address
// record sets the base. A data record that reaches past the image's end
// gives its address in badAddress.
THexLoadError StoreRecord(std::string_view line, const uint16_t* pairs, uint64_t& base, std::vector<uint8_t>& image,
                          uint64_t& badAddress)
{
    const auto* text = reinterpret_cast<const uint8_t*>(line.data());
    const unsigned count = pairs[unsigned(text[1]) | unsigned(text[2]) << 8];
    if (count & NotHexPair) return THexLoadError::HexData;
    const unsigned total = count + 5;  // count, offset (2), type, data, checksum
    if (line.size() < 1 + 2 * size_t(total)) return THexLoadError::HexData;

    uint8_t bytes[255 + 5];
    unsigned bad = 0;
    unsigned sum = 0;
    for (unsigned i = 0; i < total; ++i) {
        const unsigned byte = pairs[unsigned(text[1 + 2 * i]) | unsigned(text[2 + 2 * i]) << 8];
        bad |= byte;
        sum += byte;
        bytes[i] = uint8_t(byte);
    }
    if (bad & NotHexPair) return THexLoadError::HexData;
    if (sum & 0xFF) return THexLoadError::Checksum;

    const unsigned offset = unsigned(bytes[1]) << 8 | bytes[2];
    switch (bytes[3]) {
    case 0x00: {
        const uint64_t address = base + offset;
        if (address + count > image.size()) {
            badAddress = address;
            return THexLoadError::Address;
        }
        if (count) std::memcpy(image.data() + address, bytes + 4, count);
        return THexLoadError::None;
    }
    case 0x02:
    case 0x04:
        if (count != 2) return THexLoadError::DataLength;
        base = (unsigned(bytes[4]) << 8 | bytes[5]) * uint64_t(bytes[3] == 0x02 ? 16 : 65536);
        return THexLoadError::None;
    default:
        return THexLoadError::RecordType;
    }
}

}  // namespace

THexLoadResult LoadHexImageAfterHeader(THexLineReader& reader, long long headerLine, std::vector<uint8_t>& image,
                                       int32_t maxLength, THexWarnings* warnings)
{
    THexLoadResult result;
    result.Line = headerLine;
    if (!reader.HasLine())  // also when the header is the last line
        return Failure(result, THexLoadError::SectionNotFound);
    int32_t length = -1;
    if (!ReadLengthLine(reader, result, image, maxLength, warnings, length)) return result;

    // The records, up to the end line; lines that are no record are passed over.
    const uint16_t* pairs = HexPairTable().data();
    uint64_t base = 0;
    std::string_view line;
    for (;;) {
        if (!reader.NextLine(line)) return Failure(result, THexLoadError::UnexpectedEnd);
        ++result.Line;
        if (line == EndLine) {
            result.Length = length;
            return result;
        }
        if (line.size() < MinRecordLine || line.front() != ':') {
            if (warnings) NotePassedOver(line, result.Line, *warnings);
            continue;
        }
        const THexLoadError error = StoreRecord(line, pairs, base, image, result.Address);
        if (error != THexLoadError::None) return Failure(result, error);
    }
}

TText HexLoadErrorLine(const THexLoadResult& result)
{
    const QString line = QString::number(result.Line);
    switch (result.Error) {
    case THexLoadError::None:
        return TText();
    case THexLoadError::OpenFailed:
        return TText("HexImageLoader", "  ERROR! Cannot open the file!");
    case THexLoadError::ReadFailed:
        return TText("HexImageLoader", "  ERROR! Reading the data failed!");
    case THexLoadError::SectionNotFound:
        return TText("HexImageLoader", "  ERROR! The FLASH file is not found!");
    case THexLoadError::BadLength:
        return TText("HexImageLoader", "  ERROR! An error in the line \"Length = ...\"!");
    case THexLoadError::UnexpectedEnd:
        return TText("HexImageLoader", "   Error! Unexpected end of the file.");
    case THexLoadError::Checksum:
        return TText("HexImageLoader", "  CRC error in line %1").Arg(line);
    case THexLoadError::Address:
        return TText("HexImageLoader", "   Address error %1 in line %2")
            .Arg(QString::number(qulonglong(result.Address), 16).toUpper())
            .Arg(line);
    case THexLoadError::DataLength:
        return TText("HexImageLoader", "   Data length error in line %1").Arg(line);
    case THexLoadError::RecordType:
        return TText("HexImageLoader", "   Data type error in line %1").Arg(line);
    case THexLoadError::HexData:
        return TText("HexImageLoader", "  Error in the HEX data of line %1").Arg(line);
    }
    return TText();
}
