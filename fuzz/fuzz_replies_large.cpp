// Fuzzes what the device sends back with the real reply timer (1 ms) and
// replies of any length, floods far longer than any reply included (fuzz.sh
// raises -max_len to 64 KiB). Every wait that falls short lasts its
// millisecond, so this one is slow; fuzz_replies covers the common case fast.
// What is checked: ReplyCheck.h.
#include "ReplyCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzcheck::CheckReply(data, size, fuzzcheck::TReplyClock::Real);
    return 0;
}
