#include "TServedPauses.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QSemaphore>
#include <QStringList>
#include <QThread>
#include <algorithm>

#include "link/DeviceTimings.h"
#include "link/TLinkClock.h"

struct TServedPauseRecord {
    std::function<int()> Probe;
    mutable QMutex Lock;
    std::vector<TServedPause> Ran;
    bool Held = false; // a pause waited for the window to the limit
};

namespace {

// How long a pause waits for the window at most: far longer than any
// machine takes to serve a few queued calls, so that only a window that is
// held fails it, yet bounded, so that such a window fails the test with a
// message instead of hanging it.
constexpr int ServeLimitMs = 60000;
// The passes over the window's queue that a pause waits for: the first
// serves what was posted before the pause began, the second what those
// posted in turn while they were served.
constexpr int ServeRounds = 2;

// The pause after the release keeps its real length: the port's close that
// follows it discards whatever the device has not read yet.
const int KeptPauseMs = TDeviceTimings().DisconnectPauseMs;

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
// given so far, within the limit. A pause on the window's own thread holds
// the window: it is never served then.
bool WaitForTheWindow()
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        return false;
    const auto done = std::make_shared<QSemaphore>();
    PostRounds(done, ServeRounds);
    return done->tryAcquire(1, ServeLimitMs);
}

class TServedPauseClock final : public TLinkClock {
public:
    explicit TServedPauseClock(std::shared_ptr<TServedPauseRecord> record)
        : Record(std::move(record))
    {
        connect(&System, &TLinkClock::RanOut, this, &TLinkClock::RanOut);
    }

    qint64 NowMs() const override { return System.NowMs(); }
    void Start(int ms) override { System.Start(ms); }
    void Stop() override { System.Stop(); }

    void Pause(int ms) override
    {
        if (ms <= 0)
            return;
        TServedPause pause;
        pause.Ms = ms;
        pause.Mark = Record->Probe ? Record->Probe() : -1;
        {
            QMutexLocker lock(&Record->Lock);
            pause.Asked = !Record->Held;
        }
        QElapsedTimer held;
        held.start();
        if (pause.Asked) {
            pause.Served = WaitForTheWindow();
            pause.WaitedMs = held.elapsed();
        }
        {
            QMutexLocker lock(&Record->Lock);
            Record->Held = Record->Held || !pause.Served;
            Record->Ran.push_back(pause);
        }
        if (!pause.Asked || ms == KeptPauseMs)
            System.Pause(int(std::max<qint64>(0, ms - held.elapsed())));
    }

private:
    TSystemClock System;
    std::shared_ptr<TServedPauseRecord> Record;
};

} // namespace

TServedPauses::TServedPauses(std::function<int()> probe)
    : Record(std::make_shared<TServedPauseRecord>())
{
    Record->Probe = std::move(probe);
}

std::function<std::unique_ptr<TLinkClock>()> TServedPauses::Maker() const
{
    return [record = Record]() -> std::unique_ptr<TLinkClock> {
        return std::make_unique<TServedPauseClock>(record);
    };
}

std::vector<TServedPause> TServedPauses::Pauses() const
{
    QMutexLocker lock(&Record->Lock);
    return Record->Ran;
}

bool TServedPauses::AllServed() const
{
    const std::vector<TServedPause> ran = Pauses();
    return std::all_of(ran.begin(), ran.end(), [](const TServedPause& pause) { return pause.Served; });
}

QString TServedPauses::Describe() const
{
    QStringList lines;
    const std::vector<TServedPause> ran = Pauses();
    for (size_t i = 0; i < ran.size(); ++i) {
        const TServedPause& pause = ran[i];
        QString line = QString("pause %1 of %2 ms").arg(i + 1).arg(pause.Ms);
        if (pause.Mark >= 0)
            line += QString(" (the probe read %1 as it began)").arg(pause.Mark);
        if (!pause.Asked)
            line += QString(": the system's, the window having been held before");
        else
            line += (pause.Served ? QString(": the window was served after %1 ms")
                                  : QString(": the window was not served within %1 ms"))
                        .arg(pause.WaitedMs);
        lines << line;
    }
    return lines.isEmpty() ? QString("no pause ran") : lines.join('\n');
}
