/*
 * Runs one TSlotCycle per slot and adds up their results. Devices are noticed in one of two ways,
 * by the watcher's paths or by a TAnswerPresence that asks each labelled socket, and both drive
 * the same PathAppeared and PathGone of the cycle. Cycle() creates cycles on first use and gives
 * them questions to ask back, such as whether they may begin or who holds a device. Their signals
 * are passed on with the slot's name, and Ended follows once the run is ending and no cycle is
 * busy.
 */
#include "station/TStationRun.h"

#include <QDir>

// The path serves both as the exact pattern and as the label's key, so a slot reported by the
// watcher leads back to its label. Two sockets with one path would share the later label.
void AddSockets(const std::vector<TSocket>& sockets, TStationSettings& settings)
{
    for (const TSocket& socket : sockets) {
        settings.Patterns.push_back(ExactSlot(socket.Path));
        settings.Labels[socket.Path] = socket.Label;
    }
}

// Watcher is built from the member Settings, as the parameter has been moved from by then;
// Settings must therefore stay declared before Watcher.
TStationRun::TStationRun(TStationSettings settings, QObject* parent)
    : QObject(parent), Settings(std::move(settings)), Watcher(Settings.Patterns, Settings.Timings)
{
    connect(&Watcher, &TSlotWatcher::Appeared, this, [this](const QString& slot) { Cycle(slot).PathAppeared(); });
    connect(&Watcher, &TSlotWatcher::Disappeared, this, [this](const QString& slot) { Cycle(slot).PathGone(); });
    connect(&Watcher, &TSlotWatcher::NotADevice, this, &TStationRun::SlotNotADevice);
}

// The questions and the cycles end (and their runs wait for their threads)
// before the watcher goes.
TStationRun::~TStationRun()
{
    // Presences go first because their check holds a plain pointer to a cycle.
    Presences.clear();
    Cycles.clear();
}

QString TStationRun::Label(const QString& slot) const
{
    const auto it = Settings.Labels.find(SocketOf(slot));
    return it == Settings.Labels.end() ? slot : it->second;
}

QString TStationRun::SocketOf(const QString& slot) const
{
    // An exact key wins, and a path is not compared further, since its case matters. For a port
    // name, "com3" still finds a socket given as "COM3".
    if (Settings.Labels.count(slot) || TSlotWatcher::IsPath(slot))
        return slot;
    // Port names are compared without regard to case, as the watcher matches them.
    for (const auto& [socket, label] : Settings.Labels)
        if (!TSlotWatcher::IsPath(socket) && socket.compare(slot, Qt::CaseInsensitive) == 0)
            return socket;
    return slot;
}

void TStationRun::SetPortList(std::function<QStringList()> list) { Watcher.SetPortList(std::move(list)); }

void TStationRun::Start()
{
    Clock.start();
    if (Settings.Presence == TPresence::Path) {
        Watcher.Start();
        return;
    }
    // Each socket is always there: its device is there while it answers.
    for (const auto& [slot, label] : Settings.Labels) {
        // The cycle must exist before its presence: it receives the signals, and the check reads
        // its Busy().
        TSlotCycle& cycle = Cycle(slot);
        TDeviceJob probe = Settings.Job;
        probe.Port = slot;
        const TSlotCycle* asking = &cycle;
        auto presence = std::make_unique<TAnswerPresence>(probe, [asking] { return !asking->Busy(); });
        connect(presence.get(), &TAnswerPresence::Appeared, &cycle, &TSlotCycle::PathAppeared);
        connect(presence.get(), &TAnswerPresence::Disappeared, &cycle, &TSlotCycle::PathGone);
        presence->Start();
        Presences[slot] = std::move(presence);
    }
}

void TStationRun::Stop()
{
    // Set before the cycles are told, so MayBegin() refuses a cycle that would start while the
    // others are stopping.
    Stopping = true;
    for (auto& [slot, presence] : Presences)
        presence->Stop();
    for (auto& [slot, cycle] : Cycles) cycle->Stop();
    // With no cycle busy, no Finished would come to trigger the end, so it is checked here as
    // well.
    EndWhenIdle();
}

std::vector<const TSlotCycle*> TStationRun::Slots() const
{
    std::vector<const TSlotCycle*> all;
    for (const auto& [slot, cycle] : Cycles) all.push_back(cycle.get());
    return all;
}

// More than a question: a true answer uses up one cycle of the count, so ask once per start. With
// Count 2 the third call gets false; with 0 there is no limit.
bool TStationRun::MayBegin()
{
    if (Stopping || (Settings.Count > 0 && Begun >= Settings.Count)) return false;
    ++Begun;
    return true;
}

TSlotCycle& TStationRun::Cycle(const QString& slot)
{
    // The reference is to the map's own entry, so the assignment below stores the new cycle and
    // later calls return the same one.
    std::unique_ptr<TSlotCycle>& cycle = Cycles[slot];
    if (cycle) return *cycle;
    TSlotQuestions questions;
    questions.MayBegin = [this] { return MayBegin(); };
    // Presences is searched at the time of the question, because Start() stores the presence after
    // it has created the cycle.
    questions.Present = [this, slot] {
        const auto presence = Presences.find(slot);
        return presence == Presences.end() ? Watcher.Present(slot) : presence->second->Present();
    };
    // A link is followed to the device it leads to; a port's name is opened as it is.
    questions.Port = [slot] { return TSlotWatcher::IsPath(slot) ? TSlotWatcher::DeviceOf(slot) : slot; };
    questions.Device = [slot] { return TSlotWatcher::DeviceOf(slot); };
    questions.Holder = [this, slot](const QString& device) { return HolderOf(device, slot); };
    cycle = std::make_unique<TSlotCycle>(
        slot, Settings.Job, Settings.TimeoutSeconds, std::move(questions), Settings.Timings);
    TSlotCycle* c = cycle.get();
    connect(c, &TSlotCycle::Attached, this, [this, slot] { emit SlotAttached(slot); });
    connect(c, &TSlotCycle::WaitingForAnswer, this, [this, slot] { emit SlotWaiting(slot); });
    connect(c, &TSlotCycle::LeftAlone, this,
        [this, slot](const QString& reason) { emit SlotLeftAlone(slot, reason); });
    connect(c, &TSlotCycle::Started, this, [this, slot](const QString& port) { emit SlotStarted(slot, port); });
    connect(c, &TSlotCycle::StatusChanged, this, [this, slot](const QString& status) { emit SlotStatus(slot, status); });
    connect(c, &TSlotCycle::ProgressMoved, this,
            [this, slot](const QString& step, const QString& unit, int position, int maximum) {
                emit SlotProgress(slot, step, unit, position, maximum);
            });
    connect(c, &TSlotCycle::Finished, this, &TStationRun::OnFinished);
    connect(c, &TSlotCycle::Removed, this, [this, slot] { emit SlotRemoved(slot); });
    connect(c, &TSlotCycle::StateChanged, this, &TStationRun::Changed);
    return *c;
}

// Two links can lead to one device; if both resolve to /dev/ttyUSB0, the slot whose cycle holds it
// is returned to the other. Empty means no other slot has it.
QString TStationRun::HolderOf(const QString& device, const QString& asking) const
{
    for (const auto& [slot, cycle] : Cycles)
        if (slot != asking && cycle->HoldsDevice() && cycle->Device() == device)
            return slot;
    return QString();
}

void TStationRun::OnFinished(const TCycleEnd& end)
{
    // Counted before SlotFinished goes out, so its handlers read totals that include this cycle.
    switch (end.Result) {
    case TCycleEnd::Passed: ++PassedCount; break;
    case TCycleEnd::Failed: ++FailedCount; break;
    case TCycleEnd::Stopped: ++StoppedCount; break;
    }
    // A stopped cycle delivered no device.
    if (end.Result != TCycleEnd::Stopped) Recent.Add();
    emit SlotFinished(end);
    // Comes after the signal, so Ended does not overtake the last cycle's own result.
    EndWhenIdle();
}

void TStationRun::EndWhenIdle()
{
    // EndTold keeps Ended to a single signal, though both Stop() and each finished cycle lead
    // here. The last cycle must no longer be busy when it reports Finished, or this call returns
    // without ending the run.
    if (EndTold || !Ending()) return;
    for (const auto& [slot, cycle] : Cycles)
        if (cycle->Busy()) return;
    EndTold = true;
    emit Ended();
}
