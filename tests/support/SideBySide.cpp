#include "SideBySide.h"

#include <QEventLoop>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <memory>

#include "TSessionRig.h"

void RunSideBySide(int count, const std::function<void(int)>& job, int atOnce)
{
    std::atomic<int> next { 0 };
    std::vector<std::unique_ptr<QThread>> threads;
    QEventLoop loop;
    int running = std::min(count, std::max(atOnce, 1));
    for (int i = 0, n = running; i < n; ++i) {
        threads.emplace_back(QThread::create([&next, &job, count] {
            for (int row = next++; row < count; row = next++)
                job(row);
        }));
        QObject::connect(threads.back().get(), &QThread::finished, &loop, [&loop, &running] {
            if (--running == 0)
                loop.quit();
        });
        threads.back()->start();
    }
    if (running > 0)
        loop.exec();
    for (const auto& thread : threads)
        thread->wait();
}

void TRigRecord::Take(TSessionRig& rig, const std::vector<QByteArray>& commands)
{
    FoundLine = rig.FoundLine();
    Lines = rig.View.Lines;
    Boxes = rig.View.Boxes;
    Units = rig.View.Units;
    Reached = rig.View.Reached;
    Position = rig.View.Position;
    ProgressMax = rig.View.ProgressMax;
    Busy = rig.View.Busy;
    BusyReports = rig.View.BusyReports;
    IdleReports = rig.View.IdleReports;
    PortOpen = rig.Session.Link().Port().IsOpen();
    Firmware = rig.Sim.Firmware();
    Pages = rig.Sim.Pages();
    PageSize = rig.Sim.PageSize();
    InBootLoader = rig.Sim.InBootLoader();
    Trace = rig.Sim.Trace();
    for (const QByteArray& command : commands)
        Frames[command] = rig.Sim.FrameCount(command);
}

void TRigRecord::TakeCounted(TSessionRig& rig, const QString& counts, int timeoutMs)
{
    const std::map<QByteArray, int> expected = TSessionRig::ParseCounts(counts);
    const bool reached = AwaitDevice(
        rig,
        [&expected](const TDeviceSimulator& sim) {
            return std::all_of(expected.begin(), expected.end(),
                [&sim](const auto& count) { return sim.FrameCount(count.first) == count.second; });
        },
        timeoutMs);
    Q_UNUSED(reached) // the counts taken tell
    std::vector<QByteArray> commands;
    for (const auto& [command, count] : expected)
        commands.push_back(command);
    Take(rig, commands);
}

bool AwaitDevice(
    const TSessionRig& rig, const std::function<bool(const TDeviceSimulator&)>& reached, int timeoutMs)
{
    return QTest::qWaitFor([&] { return reached(rig.Sim); }, timeoutMs);
}
