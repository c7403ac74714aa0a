#include "station/TStationRun.h"

TStationRun::TStationRun(TStationSettings settings, QObject* parent)
    : QObject(parent), Settings(std::move(settings)), Watcher(Settings.Patterns, Settings.Timings)
{
    connect(&Watcher, &TSlotWatcher::Appeared, this, [this](const QString& slot) { Cycle(slot).PathAppeared(); });
    connect(&Watcher, &TSlotWatcher::Disappeared, this, [this](const QString& slot) { Cycle(slot).PathGone(); });
    connect(&Watcher, &TSlotWatcher::NotADevice, this, &TStationRun::SlotNotADevice);
}

// The cycles end (and their runs wait for their threads) before the watcher goes.
TStationRun::~TStationRun() { Cycles.clear(); }

void TStationRun::SetPortList(std::function<QStringList()> list) { Watcher.SetPortList(std::move(list)); }

void TStationRun::Start()
{
    Clock.start();
    Watcher.Start();
}

void TStationRun::Stop()
{
    Stopping = true;
    for (auto& [slot, cycle] : Cycles) cycle->Stop();
    EndWhenIdle();
}

std::vector<const TSlotCycle*> TStationRun::Slots() const
{
    std::vector<const TSlotCycle*> all;
    for (const auto& [slot, cycle] : Cycles) all.push_back(cycle.get());
    return all;
}

bool TStationRun::MayBegin()
{
    if (Stopping || (Settings.Count > 0 && Begun >= Settings.Count)) return false;
    ++Begun;
    return true;
}

TSlotCycle& TStationRun::Cycle(const QString& slot)
{
    std::unique_ptr<TSlotCycle>& cycle = Cycles[slot];
    if (cycle) return *cycle;
    TSlotQuestions questions;
    questions.MayBegin = [this] { return MayBegin(); };
    questions.Present = [this, slot] { return Watcher.Present(slot); };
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

QString TStationRun::HolderOf(const QString& device, const QString& asking) const
{
    for (const auto& [slot, cycle] : Cycles)
        if (slot != asking && cycle->HoldsDevice() && cycle->Device() == device)
            return slot;
    return QString();
}

void TStationRun::OnFinished(const TCycleEnd& end)
{
    switch (end.Result) {
    case TCycleEnd::Passed: ++PassedCount; break;
    case TCycleEnd::Failed: ++FailedCount; break;
    case TCycleEnd::Stopped: ++StoppedCount; break;
    }
    emit SlotFinished(end);
    EndWhenIdle();
}

void TStationRun::EndWhenIdle()
{
    if (EndTold || !Ending()) return;
    for (const auto& [slot, cycle] : Cycles)
        if (cycle->Busy()) return;
    EndTold = true;
    emit Ended();
}
