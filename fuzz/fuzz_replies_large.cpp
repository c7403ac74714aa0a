// Fuzzes what the device sends back with replies of any length, floods far
// longer than any reply included (fuzz.sh raises -max_len to 64 KiB), on a
// clock the harness owns, as fuzz_replies does. What is checked: ReplyCheck.h.
#include "ReplyCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzcheck::CheckReply(data, size);
    return 0;
}
