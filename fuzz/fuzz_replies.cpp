// Fuzzes what the device sends back, at full speed: replies of up to 4 KiB
// (a page read back of the largest chip fits), and a reply wait whose time is
// driven by a tick queued behind the last piece rather than by the clock.
// fuzz_replies_large takes longer floods and the real reply timer. What is
// checked: ReplyCheck.h.
#include "ReplyCheck.h"

namespace {

constexpr size_t MaxInput = 4096;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > MaxInput)
        return 0;
    fuzzcheck::CheckReply(data, size, fuzzcheck::TReplyClock::Driven);
    return 0;
}
