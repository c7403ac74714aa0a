#include "SimCatchUp.h"

#include <poll.h>

namespace {

// Bytes wait to be read at fd (the kernel's own buffers count: a look at the
// line pushes them on first).
bool HoldsBytes(int fd)
{
    if (fd < 0)
        return false;
    pollfd line { fd, POLLIN, 0 };
    return poll(&line, 1, 0) > 0 && (line.revents & POLLIN);
}

} // namespace

void TSimCatchUp::Tell(bool readHandled, double nextDueMs)
{
    bool changed = false;
    {
        std::lock_guard<std::mutex> lock(Mutex);
        const unsigned handled = readHandled ? Reads.load() : HandledReads;
        changed = handled != HandledReads || nextDueMs != NextDueMs;
        HandledReads = handled;
        NextDueMs = nextDueMs;
    }
    if (changed && OnChange)
        OnChange();
}

bool TSimCatchUp::CaughtUp(double untilMs, int deviceEnd, int flasherEnd) const
{
    // Every frame the flasher wrote has left the device's end in a read
    // that began before the count below, and all of those are handled.
    if (HoldsBytes(deviceEnd))
        return false;
    const unsigned reads = Reads.load();
    {
        std::lock_guard<std::mutex> lock(Mutex);
        if (HandledReads != reads || NextDueMs <= untilMs)
            return false;
    }
    return !HoldsBytes(flasherEnd);
}
