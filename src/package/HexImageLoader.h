#pragma once

// The Intel HEX image loader behind LoadSectionImage. It reads from any byte
// source (a file, or memory for the fuzzer), in one pass, with no heap
// allocation per line and no QString while it reads.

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

// Splits a byte source into the package's text lines: a line ends at LF; every
// CR is dropped (the one before LF and any other); a SUB (0x1A) ends the file
// wherever it stands; nothing is trimmed. A line is left while any byte is.
class THexLineReader {
public:
    explicit THexLineReader(THexByteSource& source, size_t chunkSize = 64 * 1024);

    // True while a line is left; false at the end of the file or after a read error.
    bool HasLine();
    // The next line, valid until the next call. False on a read error.
    bool NextLine(std::string_view& line);
    bool Failed() const { return ReadFailed; }

private:
    // Reads more bytes behind those not yet taken; false when none came.
    bool Fill();

    THexByteSource& Source;
    std::unique_ptr<char[]> Buffer;  // not zeroed: only bytes read are looked at
    size_t Capacity;
    size_t Begin = 0;  // first byte not yet taken
    size_t End = 0;    // end of the bytes read
    bool Ended = false;
    bool ReadFailed = false;
    std::string Clean;  // a line with a CR inside, the CRs removed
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
// declared length, filled with 0xFF, then the records stored. A negative
// declared length throws std::length_error, one above maxLength std::bad_alloc
// (as would one the system cannot grant).
THexLoadResult LoadHexImage(THexByteSource& source, std::string_view section, std::vector<uint8_t>& image,
                            int32_t maxLength = std::numeric_limits<int32_t>::max());

// The log line that reports a failed load.
QString HexLoadErrorLine(const THexLoadResult& result);
