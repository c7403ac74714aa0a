#include "TWindowServedClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QSemaphore>
#include <QStringList>
#include <QThread>
#include <algorithm>

#include "link/TLinkClock.h"

struct TWindowServedRecord {
    std::function<int()> Probe;
    TWindowServedClock::TTimeOuts TimeOuts = TWindowServedClock::TTimeOuts::System;
    mutable QMutex Lock;
    std::vector<TServedWait> Waits;
    bool Held = false; // a wait waited for the window to the limit
};

namespace {

// How long a wait waits for the window at most: far longer than any machine
// takes to serve a few queued calls, so that only a window that is held
// fails it, yet bounded, so that such a window fails the test with a message
// instead of hanging it.
constexpr int ServeLimitMs = 60000;
// The passes over the window's queue that a wait waits for: the first serves
// what was posted before the wait, the second what those posted in turn
// while they were served.
constexpr int ServeRounds = 2;

// Releases done on the window's thread once it has passed over its queue
// `rounds` times from now.
void PostRounds(const std::shared_ptr<QSemaphore>& done, int rounds)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [done, rounds] {
            if (rounds > 1)
                PostRounds(done, rounds - 1);
            else
                done->release();
        },
        Qt::QueuedConnection);
}

// Holds the calling thread until the window's thread has served what it was
// given so far, within the limit. A wait on the window's own thread holds the
// window: it is never served then.
bool WaitForTheWindow()
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        return false;
    const auto done = std::make_shared<QSemaphore>();
    PostRounds(done, ServeRounds);
    return done->tryAcquire(1, ServeLimitMs);
}

class TServingClock final : public TLinkClock {
public:
    explicit TServingClock(std::shared_ptr<TWindowServedRecord> record)
        : Record(std::move(record))
    {
        connect(&System, &TLinkClock::RanOut, this, [this] { SystemRanOut(); });
    }

    qint64 NowMs() const override { return System.NowMs(); }
    void Start(int ms) override
    {
        ++Generation;
        StartedMs = ms;
        System.Start(ms);
    }
    void Stop() override
    {
        ++Generation;
        System.Stop();
    }

    void Pause(int ms) override
    {
        if (ms <= 0)
            return;
        QElapsedTimer held;
        held.start();
        Serve(TServedWait::Pause, ms);
        // The rest of its length, as the system's pause: what follows it may
        // need the time (the port's close after the release discards whatever
        // the device has not read yet).
        System.Pause(int(std::max<qint64>(0, ms - held.elapsed())));
    }

private:
    // The window is served, and the wait recorded.
    TServedWait Serve(TServedWait::TKind kind, int ms)
    {
        TServedWait wait;
        wait.Kind = kind;
        wait.Ms = ms;
        wait.Mark = Record->Probe ? Record->Probe() : -1;
        {
            QMutexLocker lock(&Record->Lock);
            wait.Asked = !Record->Held;
        }
        if (wait.Asked) {
            QElapsedTimer held;
            held.start();
            wait.Served = WaitForTheWindow();
            wait.WaitedMs = held.elapsed();
        }
        QMutexLocker lock(&Record->Lock);
        Record->Held = Record->Held || !wait.Served;
        Record->Waits.push_back(wait);
        return wait;
    }

    // On the device's thread, from its event loop.
    void SystemRanOut()
    {
        if (Record->TimeOuts == TWindowServedClock::TTimeOuts::System) {
            emit RanOut();
            return;
        }
        if (!Serve(TServedWait::TimeOut, StartedMs).Asked) {
            emit RanOut();
            return;
        }
        // Told after what the window posted to the device's thread while it
        // was served, unless the wait was stopped or started again meanwhile.
        const quint64 generation = Generation;
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (generation == Generation)
                    emit RanOut();
            },
            Qt::QueuedConnection);
    }

    TSystemClock System;
    std::shared_ptr<TWindowServedRecord> Record;
    quint64 Generation = 0; // counts the timer's starts and stops
    int StartedMs = 0;
};

} // namespace

TWindowServedClock::TWindowServedClock(std::function<int()> probe, TTimeOuts timeOuts)
    : Record(std::make_shared<TWindowServedRecord>())
{
    Record->Probe = std::move(probe);
    Record->TimeOuts = timeOuts;
}

std::function<std::unique_ptr<TLinkClock>()> TWindowServedClock::Maker() const
{
    return [record = Record]() -> std::unique_ptr<TLinkClock> {
        return std::make_unique<TServingClock>(record);
    };
}

std::vector<TServedWait> TWindowServedClock::Waits() const
{
    QMutexLocker lock(&Record->Lock);
    return Record->Waits;
}

std::vector<TServedWait> TWindowServedClock::Pauses() const
{
    std::vector<TServedWait> pauses = Waits();
    pauses.erase(std::remove_if(pauses.begin(), pauses.end(),
                     [](const TServedWait& wait) { return wait.Kind != TServedWait::Pause; }),
        pauses.end());
    return pauses;
}

bool TWindowServedClock::AllServed() const
{
    const std::vector<TServedWait> waits = Waits();
    return std::all_of(waits.begin(), waits.end(), [](const TServedWait& wait) { return wait.Served; });
}

QString TWindowServedClock::Describe() const
{
    QStringList lines;
    const std::vector<TServedWait> waits = Waits();
    for (size_t i = 0; i < waits.size(); ++i) {
        const TServedWait& wait = waits[i];
        QString line
            = QString(wait.Kind == TServedWait::Pause ? "%1: a pause of %2 ms" : "%1: a reply wait of %2 ms")
                  .arg(i + 1)
                  .arg(wait.Ms);
        if (wait.Mark >= 0)
            line += QString(" (the probe read %1)").arg(wait.Mark);
        if (!wait.Asked)
            line += QString(": the system's, the window having been held before");
        else
            line += (wait.Served ? QString(": the window was served after %1 ms")
                                 : QString(": the window was not served within %1 ms"))
                        .arg(wait.WaitedMs);
        lines << line;
    }
    return lines.isEmpty() ? QString("no wait ran") : lines.join('\n');
}
