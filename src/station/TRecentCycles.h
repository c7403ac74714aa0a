#pragma once

#include <QtGlobal>
#include <deque>
#include <functional>

// The cycles that delivered a device (passed or failed) in the last hour:
// the station's devices per hour, which falls to nothing while the line
// stands and rises again as soon as it runs.
class TRecentCycles {
public:
    static constexpr qint64 WindowMs = 60 * 60 * 1000;

    // Milliseconds on a clock that never goes back (the station's own since
    // its start; a test's that it moves itself).
    using TClock = std::function<qint64()>;

    explicit TRecentCycles(TClock clock)
        : Now(std::move(clock))
    {
    }

    // A cycle finished now.
    void Add();
    // The cycles finished within the last WindowMs.
    int Count() const;

private:
    TClock Now;
    mutable std::deque<qint64> Finished; // oldest first; those past the window are let go when counted
};
