// A link clock that the harness owns. Time stands still while the event loop
// has anything to do, and jumps to whatever is due next (the reply timer, or
// something the harness set for a moment, such as the device's next bytes)
// the moment the loop would go to sleep. A wait that the input does not end
// therefore ends at once, at the time it would have ended on the wall clock,
// and no input ever sleeps.
#pragma once

#include <QAbstractEventDispatcher>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <utility>

#include "link/TLinkClock.h"

namespace fuzzcheck {

class TDrivenClock final : public TLinkClock {
public:
    TDrivenClock()
    {
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            [this] { RunNext(); });
    }

    qint64 NowMs() const override { return Now; }
    void Start(int ms) override { TimerDue = Now + ms; }
    void Stop() override { TimerDue = Off; }
    // The link's pauses take none of this clock's time.
    void Pause(int) override {}

    // Runs `what` when the clock reaches `ms`. What is set for the same
    // moment runs in the order given, in one pass of the event loop (a
    // burst), and before the reply timer.
    void At(qint64 ms, std::function<void()> what) { Due.emplace(ms, std::move(what)); }

private:
    static constexpr qint64 Off = std::numeric_limits<qint64>::max();

    // The loop is about to sleep: what is due next happens now, and the loop
    // is woken to see it. With nothing due, the wait could never end.
    void RunNext()
    {
        const qint64 next = Due.empty() ? Off : Due.begin()->first;
        if (next == Off && TimerDue == Off)
            std::abort();
        if (next <= TimerDue) {
            Now = std::max(Now, next);
            while (!Due.empty() && Due.begin()->first == next) {
                const auto what = std::move(Due.begin()->second);
                Due.erase(Due.begin());
                what();
            }
        } else {
            Now = std::max(Now, TimerDue);
            TimerDue = Off;
            emit RanOut();
        }
        QAbstractEventDispatcher::instance()->wakeUp();
    }

    qint64 Now = 0;
    qint64 TimerDue = Off;
    std::multimap<qint64, std::function<void()>> Due;
};

} // namespace fuzzcheck
