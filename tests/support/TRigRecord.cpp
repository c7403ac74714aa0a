/*
 * Copies a test rig's state into plain values that outlive the rig. TakeCounted parses the
 * expected frame counts, has AwaitDevice poll the simulator until they match or time runs out,
 * then passes the same commands to Take, which does the copying either way.
 */
#include "TRigRecord.h"

#include <QTest>
#include <algorithm>

#include "TSessionRig.h"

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
    // Frames is added to, not cleared: a second Take keeps the counts of commands named only in
    // the first.
    for (const QByteArray& command : commands)
        Frames[command] = rig.Sim.FrameCount(command);
}

void TRigRecord::TakeCounted(TSessionRig& rig, const QString& counts, int timeoutMs)
{
    const std::map<QByteArray, int> expected = TSessionRig::ParseCounts(counts);
    const bool reached = AwaitDevice(
        rig,
        [&expected](const TDeviceSimulator& sim) {
            // The match is exact: with "W=4", a fifth W frame makes it fail again. An empty list
            // matches at once.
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
    // qWaitFor keeps this thread's events running between checks.
    return QTest::qWaitFor([&] { return reached(rig.Sim); }, timeoutMs);
}
