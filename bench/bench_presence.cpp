// A station file's Presence=answer against a simulated device on a port that
// stays, the station run in this process:
//   (a) the device off its adapter: how often the free socket is asked (the
//       least time between the starts of two questions, at least a second);
//   (b) the device put back: the time until its cycle begins, and the cycle;
//   (c) the device that passed, left in: the least time between two questions;
//   (d) the device taken off: the time until the station tells it is gone
//       (two questions unanswered).
// Usage: bench_presence [--seconds N]   (how long each watch lasts; default 5)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <mutex>
#include <vector>

#include "PackageWriter.h"
#include "TDeviceSimulator.h"
#include "station/TStation.h"
#include "view/TLineView.h"

namespace {

// A question is a burst of frames: a new one starts after this much silence.
constexpr qint64 QuestionGapMs = 600;

struct TFrameTimes {
    std::mutex Lock;
    std::vector<qint64> Ms;
    QElapsedTimer Clock;
    void Add()
    {
        std::lock_guard<std::mutex> hold(Lock);
        Ms.push_back(Clock.elapsed());
    }
    // The starts of the questions between from and to.
    std::vector<qint64> Questions(qint64 from, qint64 to)
    {
        std::lock_guard<std::mutex> hold(Lock);
        std::vector<qint64> starts;
        qint64 last = -QuestionGapMs - 1;
        for (const qint64 at : Ms) {
            if (at >= from && at < to && at - last > QuestionGapMs)
                starts.push_back(at);
            if (at >= from && at < to)
                last = at;
        }
        return starts;
    }
};

qint64 LeastGap(const std::vector<qint64>& starts)
{
    qint64 least = -1;
    for (size_t i = 1; i < starts.size(); ++i)
        if (least < 0 || starts[i] - starts[i - 1] < least)
            least = starts[i] - starts[i - 1];
    return least;
}

void Wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Waits until done() holds or limitMs pass; the time it took, or -1.
qint64 WaitFor(const std::function<bool()>& done, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done() ? clock.elapsed() : -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int index = int(args.indexOf(QStringLiteral("--seconds")));
    const int watchMs = (index > 0 ? args.value(index + 1).toInt() : 5) * 1000;
    QTemporaryDir dir;
    const QString package = dir.filePath(QStringLiteral("line.fwp"));
    if (!WritePackage(package, SamplePackage(0x2C, 69 * 30, 8 * 528, 7)))
        return 1;

    TFrameTimes frames;
    frames.Clock.start();
    TDeviceSimulator simulator;
    simulator.SetOnFrame([&frames](const QByteArray&) { frames.Add(); });
    if (!simulator.Start())
        return 1;
    simulator.TakeOff();
    const QString file = dir.filePath(QStringLiteral("line.station"));
    QFile station(file);
    if (!station.open(QIODevice::WriteOnly))
        return 1;
    station.write("[Station]\nPackage=line.fwp\nPresence=answer\nLedger=runs.jsonl\n[Sockets]\nA1="
        + simulator.PortPath().toUtf8() + "\n");
    station.close();

    TStation line([](const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
    TStationRequest request;
    request.StationFile = file;
    QString error;
    TLineView view;
    if (!line.Configure(request, &error) || !line.Open(view)) {
        std::fprintf(stderr, "bench_presence: %s\n", qPrintable(error));
        return 1;
    }
    int attached = 0, finished = 0, removed = 0;
    bool passed = false;
    QObject::connect(&line.Run(), &TStationRun::SlotAttached, [&] { ++attached; });
    QObject::connect(&line.Run(), &TStationRun::SlotFinished, [&](const TCycleEnd& end) {
        ++finished;
        passed = end.Result == TCycleEnd::Passed;
    });
    QObject::connect(&line.Run(), &TStationRun::SlotRemoved, [&] { ++removed; });
    line.Start();

    // (a)
    qint64 from = frames.Clock.elapsed();
    Wait(watchMs);
    const std::vector<qint64> free = frames.Questions(from, frames.Clock.elapsed());
    std::printf("(a) free socket, device off: %zu questions in %d ms, least time between two: %lld ms "
                "(at least %d), cycles begun: %d\n",
        free.size(), watchMs, static_cast<long long>(LeastGap(free)), TAnswerPresence::AskIntervalMs,
        attached);
    // (b)
    simulator.PutBack();
    const qint64 toAttach = WaitFor([&] { return attached == 1; }, 10000);
    const qint64 toFinish = WaitFor([&] { return finished == 1; }, 60000);
    std::printf("(b) device put back: cycle begun after %lld ms, ended %s after %lld ms more\n",
        static_cast<long long>(toAttach), passed ? "passed" : "NOT passed", static_cast<long long>(toFinish));
    // (c)
    from = frames.Clock.elapsed();
    Wait(watchMs);
    const std::vector<qint64> held = frames.Questions(from, frames.Clock.elapsed());
    std::printf("(c) passed device left in: %zu questions in %d ms, least time between two: %lld ms, "
                "cycles begun: %d\n",
        held.size(), watchMs, static_cast<long long>(LeastGap(held)), attached);
    // (d)
    simulator.TakeOff();
    const qint64 toGone = WaitFor([&] { return removed == 1; }, 20000);
    std::printf("(d) device taken off: told gone after %lld ms (%d questions unanswered)\n",
        static_cast<long long>(toGone), TAnswerPresence::MissesToGone);
    bool ended = false;
    QObject::connect(&line, &TStation::Ended, [&] { ended = true; });
    line.Stop();
    WaitFor([&] { return ended; }, 10000);
    simulator.Stop();
    return attached == 1 && passed && removed == 1 && LeastGap(free) >= TAnswerPresence::AskIntervalMs ? 0
                                                                                                       : 1;
}
