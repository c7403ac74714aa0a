// Fuzzes the section image loader on package files of any length, under each
// section's real ceiling (up to 8 MiB of image): inputs longer than the
// loader's 64 KiB read buffer (fuzz.sh raises -max_len to 256 KiB) reach its
// growth, and declared lengths up to the chips' capacities are filled. Slow
// by nature; fuzz_hex_loader covers the small inputs fast. What is checked:
// HexLoaderCheck.h.
#include <limits>

#include "HexLoaderCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzcheck::CheckPackageBytes(data, size, std::numeric_limits<int32_t>::max());
    return 0;
}
