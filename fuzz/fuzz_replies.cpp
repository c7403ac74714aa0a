// Fuzzes what the device sends back, at full speed: replies of up to 4 KiB
// (a page read back of the largest chip fits), on a clock the harness owns,
// so that no wait sleeps. fuzz_replies_large takes longer floods. What is
// checked: ReplyCheck.h.
#include "ReplyCheck.h"

namespace {

constexpr size_t MaxInput = 4096;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > MaxInput)
        return 0;
    fuzzcheck::CheckReply(data, size);
    return 0;
}
