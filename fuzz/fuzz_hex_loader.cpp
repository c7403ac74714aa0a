// Fuzzes the section image loader in memory: any bytes as a package, section
// "CORE". The same input read in one piece and in pieces of a few bytes must
// give the same result, line number and image; a successful image has the
// declared size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#include "package/HexImageLoader.h"

namespace {

// Larger declared lengths are refused, as memory the system would not grant.
constexpr int32_t MaxImage = 1 << 17;

class TPieceSource : public THexByteSource {
public:
    TPieceSource(const uint8_t* data, size_t size, size_t piece) : Data(data), Left(size), Piece(piece) {}
    long long Read(char* buffer, size_t size) override
    {
        size_t count = size < Piece ? size : Piece;
        if (count > Left) count = Left;
        if (count) std::memcpy(buffer, Data, count);
        Data += count;
        Left -= count;
        return (long long)count;
    }

private:
    const uint8_t* Data;
    size_t Left;
    size_t Piece;
};

struct TOutcome {
    THexLoadResult Result;
    std::vector<uint8_t> Image;
    int Thrown = 0;  // 1: length_error, 2: bad_alloc
};

TOutcome Load(THexByteSource& source)
{
    TOutcome outcome;
    try {
        outcome.Result = LoadHexImage(source, "CORE", outcome.Image, MaxImage);
    } catch (const std::length_error&) {
        outcome.Thrown = 1;
    } catch (const std::bad_alloc&) {
        outcome.Thrown = 2;
    }
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TMemoryByteSource whole(data, size);
    const TOutcome a = Load(whole);
    TPieceSource pieces(data, size, 1 + size % 5);
    const TOutcome b = Load(pieces);

    if (a.Thrown != b.Thrown || a.Result.Error != b.Result.Error || a.Result.Line != b.Result.Line ||
        a.Result.Address != b.Result.Address || a.Result.Length != b.Result.Length)
        std::abort();
    if (a.Thrown) return 0;
    const bool failed = a.Result.Error != THexLoadError::None;
    if (HexLoadErrorLine(a.Result).isEmpty() == failed) std::abort();
    if (!failed && (a.Image != b.Image || a.Image.size() != size_t(a.Result.Length))) std::abort();
    return 0;
}
