#pragma once

// The Intel HEX image loader behind LoadSectionImage. It reads the package
// held in memory in place, in one pass, with no heap allocation per line and
// no QString while it reads.

#include <QString>

#include "view/TText.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// Splits text held in memory into the package's text lines: a line ends at
// LF; every CR is dropped (the one before LF and any other); nothing is
// trimmed. A line is left while any byte is. The text ends before the
// file's first SUB (0x1A), which ends the file wherever it stands
// (TPackageFile::Text()).
//
// These are the rules of a text file read line by line, by which the image
// sections are read. The description is read by other rules, those of an
// INI file (TIniFile): there only the CR before LF ends a line's text, and
// no SUB ends the file. The two must differ: a package's description and its
// images are found by different readers, and each keeps its own rules.
class THexLineReader {
public:
    // Reads the text in place, without a copy; the caller keeps it alive.
    explicit THexLineReader(std::string_view text);

    // True while a line is left.
    bool HasLine() const { return Begin < End; }
    // The next line, valid until the next call; false when none is left.
    bool NextLine(std::string_view& line);
    // Where the next line begins in the text.
    size_t Offset() const { return Begin; }

private:
    const char* Data = nullptr;
    size_t Begin = 0;  // first byte not yet taken
    size_t End = 0;    // end of the text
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

// Loads a section into image, its header already found: reader stands right
// after the header line, which is line headerLine of the file. The image is
// sized to the declared length, filled with 0xFF, then the records stored. A
// declared length that is negative or above maxLength is the Length line
// error, found before anything is allocated. With warnings, what the loader
// passes over that looks like damage is told there.
THexLoadResult LoadHexImageAfterHeader(THexLineReader& reader, long long headerLine, std::vector<uint8_t>& image,
                                       int32_t maxLength, THexWarnings* warnings);

// True for a line that is a section header as the image loader reads it:
// "[", a name, "]", nothing else.
inline bool IsSectionHeaderLine(std::string_view line)
{
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// The log line that reports a failed load.
TText HexLoadErrorLine(const THexLoadResult& result);
