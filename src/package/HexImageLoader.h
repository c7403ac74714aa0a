#pragma once

// The Intel HEX image loader behind LoadSectionImage. It reads the package
// held in memory in place, or any byte source in chunks, in one pass, with no
// heap allocation per line and no QString while it reads.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Bytes read in chunks.
class THexByteSource {
public:
    virtual ~THexByteSource() = default;
    // Reads up to size bytes into buffer: the count read, 0 at the end, -1 on a read error.
    virtual long long Read(char* buffer, size_t size) = 0;
};

// A byte source over memory that the caller keeps alive.
class TMemoryByteSource : public THexByteSource {
public:
    TMemoryByteSource(const void* data, size_t size) : Data(static_cast<const char*>(data)), Left(size) {}
    long long Read(char* buffer, size_t size) override;

private:
    const char* Data;
    size_t Left;
};

// Splits a byte source, or text held in memory, into the package's text
// lines: a line ends at LF; every CR is dropped (the one before LF and any
// other); a SUB (0x1A) ends the file wherever it stands; nothing is trimmed.
// A line is left while any byte is.
//
// These are the rules of a text file read line by line, by which the image
// sections are read. The description is read by other rules, those of an
// INI file (TIniFile): there only the CR before LF ends a line's text, and
// no SUB ends the file. The two must differ: a package's description and its
// images are found by different readers, and each keeps its own rules.
class THexLineReader {
public:
    explicit THexLineReader(THexByteSource& source, size_t chunkSize = 64 * 1024);
    // Reads the text in place, without a copy; the caller keeps it alive.
    // Text known to end before any SUB (endsBeforeSub) is not searched for one.
    explicit THexLineReader(std::string_view text, bool endsBeforeSub = false);

    // True while a line is left; false at the end of the file or after a read error.
    bool HasLine();
    // The next line, valid until the next call. False on a read error.
    bool NextLine(std::string_view& line);
    bool Failed() const { return ReadFailed; }
    // For text read in place: where the next line begins.
    size_t Offset() const { return Begin; }

private:
    // Reads more bytes behind those not yet taken; false when none came.
    bool Fill();

    THexByteSource* Source = nullptr;  // none for text read in place
    std::unique_ptr<char[]> Buffer;    // not zeroed: only bytes read are looked at
    const char* Data = nullptr;        // the bytes at hand: Buffer, or the text read in place
    size_t Capacity = 0;
    size_t Begin = 0;  // first byte not yet taken
    size_t End = 0;    // end of the bytes read
    bool Ended = false;
    bool ReadFailed = false;
    std::string Clean;  // a line with a CR inside, the CRs removed
};

// What the loader accepts but is almost always damage to the package.
enum class THexWarningKind {
    BlankInFront,   // a line in the records that starts with a blank: passed over
    CutShort,       // a line in the records that starts with ":" but is too short: passed over
    RunsPastHeader, // the records run on past another section's header
    HeaderBeforeLength,  // another header stands before the section's Length line
};

struct THexWarning {
    THexWarningKind Kind;
    long long Line;      // the line at fault, counted from the file's first line
    std::string Header;  // the header line passed, for the two header kinds
};

// The warnings of one load; only the first Kept are held, all are counted.
struct THexWarnings {
    static constexpr size_t Kept = 20;
    std::vector<THexWarning> List;
    long long Total = 0;
    void Add(THexWarningKind kind, long long line, std::string_view header = {});
};

enum class THexLoadError {
    None,
    OpenFailed,
    ReadFailed,
    SectionNotFound,
    BadLength,
    UnexpectedEnd,
    Checksum,
    Address,
    DataLength,
    RecordType,
    HexData,
};

struct THexLoadResult {
    THexLoadError Error = THexLoadError::None;
    long long Line = 0;    // the line at fault, counted from the file's first line
    uint64_t Address = 0;  // the record's address, for an address error
    int32_t Length = 0;    // the declared length, on success
};

// Loads section `section` (its name without brackets) into image: sized to the
// declared length, filled with 0xFF, then the records stored. A declared
// length that is negative or above maxLength is the Length line error, found
// before anything is allocated. With warnings, what the loader passes over
// that looks like damage is told there.
THexLoadResult LoadHexImage(THexByteSource& source, std::string_view section, std::vector<uint8_t>& image,
                            int32_t maxLength = std::numeric_limits<int32_t>::max(), THexWarnings* warnings = nullptr);

// The same, with the section's header already found: reader stands right
// after the header line, which is line headerLine of the file.
THexLoadResult LoadHexImageAfterHeader(THexLineReader& reader, long long headerLine, std::vector<uint8_t>& image,
                                       int32_t maxLength, THexWarnings* warnings);

// True for a line that is a section header as the image loader reads it:
// "[", a name, "]", nothing else.
inline bool IsSectionHeaderLine(std::string_view line)
{
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// The log line that reports a failed load.
QString HexLoadErrorLine(const THexLoadResult& result);
