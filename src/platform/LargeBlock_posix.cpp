/*
 * Gives Linux two pieces of advice on a block of at least 1 MiB: use huge pages, then map the
 * pages now. The huge page advice comes first because it must be in force when the pages are
 * mapped. Results of madvise are ignored.
 */
#include "platform/LargeBlock.h"

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// Below this, a block maps quickly enough page by page.
constexpr size_t LargeBlockBytes = size_t(1) << 20;
constexpr uintptr_t HugePageBytes = uintptr_t(2) << 20;

uintptr_t AlignUp(uintptr_t value, uintptr_t alignment) { return (value + alignment - 1) / alignment * alignment; }
uintptr_t AlignDown(uintptr_t value, uintptr_t alignment) { return value / alignment * alignment; }

} // namespace

void AdviseLargeBlock(void* data, size_t size)
{
    if (size < LargeBlockBytes)
        return;
#ifdef __linux__
    const auto begin = reinterpret_cast<uintptr_t>(data);
    const uintptr_t end = begin + size;
    // The range shrinks inwards to whole huge pages: a block from 3 to 9 MiB is advised from 4 to
    // 8.
    const uintptr_t hugeBegin = AlignUp(begin, HugePageBytes);
    const uintptr_t hugeEnd = AlignDown(end, HugePageBytes);
    // A block that spans no whole huge page skips this step.
    if (hugeEnd > hugeBegin)
        madvise(reinterpret_cast<void*>(hugeBegin), hugeEnd - hugeBegin, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
    const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
    // Rounding inwards also leaves out edge pages shared with neighbouring data.
    const uintptr_t pagesBegin = AlignUp(begin, page);
    const uintptr_t pagesEnd = AlignDown(end, page);
    if (pagesEnd > pagesBegin)
        madvise(reinterpret_cast<void*>(pagesBegin), pagesEnd - pagesBegin, MADV_POPULATE_WRITE);
#endif
#else
    (void)data;
#endif
}
