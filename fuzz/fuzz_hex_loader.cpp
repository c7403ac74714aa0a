// Fuzzes the section image loader on small package files, the common case,
// at full speed: inputs of up to 4 KiB, and images of up to 16 KiB (a longer
// Length is refused as over the ceiling), so that no input costs more than a
// few hundred microseconds. fuzz_hex_loader_large takes the long inputs and
// the real ceilings. What is checked: HexLoaderCheck.h.
#include "HexLoaderCheck.h"

namespace {

constexpr size_t MaxInput = 4096;
constexpr int32_t ImageCap = 16 * 1024;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > MaxInput)
        return 0;
    fuzzcheck::CheckPackageBytes(data, size, ImageCap);
    return 0;
}
