#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

#include "station/StationFile.h"
#include "station/TAnswerPresence.h"
#include "station/TRecentCycles.h"
#include "station/TSlotCycle.h"
#include "station/TSlotWatcher.h"

// What the station was asked to do.
struct TStationSettings {
    std::vector<TSlotPattern> Patterns;
    TDeviceJob Job;           // the update, with the package read once
    int TimeoutSeconds = 30;  // for a device to answer, from its attaching on
    int Count = 0;            // end after this many cycles; 0 = run until stopped
    // A station file's: each socket's slot (its path or port name) and its label.
    std::map<QString, QString> Labels;
    // With Answer, the slots are the labelled sockets, each always there.
    TPresence Presence = TPresence::Path;
    TStationTimings Timings;  // the station's own unless a test shortens them
};

// The sockets of a station file as the slots the station watches.
void AddSockets(const std::vector<TSocket>& sockets, TStationSettings& settings);

// The station: watches the slots and runs a cycle in each slot where a device
// is plugged in, each device on its own thread, so one slot failing, hanging
// or being unplugged disturbs no other. Tells what happens in every slot as
// signals on the main thread, and ends (Ended) after --count cycles, or when
// stopped, once every running cycle has ended. A device gets one cycle
// however many slots lead to it: while one slot's cycle holds it, the others
// leave it alone.
class TStationRun : public QObject {
    Q_OBJECT
public:
    explicit TStationRun(TStationSettings settings, QObject* parent = nullptr);
    ~TStationRun() override;

    // The system's list of port names, for the patterns without a folder.
    void SetPortList(std::function<QStringList()> list);
    void Start();
    // Stops the cycles that run (each device released) and begins no new one.
    void Stop();

    // Every slot seen so far, in the order of their names.
    std::vector<const TSlotCycle*> Slots() const;
    int Passed() const { return PassedCount; }
    int Failed() const { return FailedCount; }
    int Stopped() const { return StoppedCount; }
    int Finished() const { return PassedCount + FailedCount + StoppedCount; }
    // The slot's socket label, or the slot itself when it has none.
    QString Label(const QString& slot) const;
    // The socket's path or port name as the station file gives it, for the
    // slot the station reports: a port is listed in the system's own spelling
    // (COM7 for a socket com7); the slot itself when no socket names it.
    QString SocketOf(const QString& slot) const;
    bool Labelled() const { return !Settings.Labels.empty(); }
    // The cycles that passed or failed in the last 60 minutes.
    int DevicesLastHour() const { return Recent.Count(); }
    // The clock of DevicesLastHour (the station's own since Start() unless set).
    void SetClock(TRecentCycles::TClock clock) { Recent = TRecentCycles(std::move(clock)); }
    bool Ending() const { return Stopping || LimitReached(); }

signals:
    void SlotAttached(const QString& slot);
    void SlotWaiting(const QString& slot);
    // The slot's device is left alone until it is removed, for the reason given.
    void SlotLeftAlone(const QString& slot, const QString& reason);
    // A path among the slots that is no device; told once, never watched.
    void SlotNotADevice(const QString& slot, const QString& what);
    void SlotStarted(const QString& slot, const QString& port);
    void SlotStatus(const QString& slot, const QString& status);
    void SlotProgress(const QString& slot, const QString& step, const QString& unit, int position, int maximum);
    void SlotFinished(const TCycleEnd& end);
    void SlotRemoved(const QString& slot);
    // Anything in any slot changed (for a display that redraws).
    void Changed();
    void Ended();

private:
    TSlotCycle& Cycle(const QString& slot);
    bool MayBegin();
    // The slot other than asking whose cycle holds the device; empty when none.
    QString HolderOf(const QString& device, const QString& asking) const;
    bool LimitReached() const { return Settings.Count > 0 && Finished() >= Settings.Count; }
    void OnFinished(const TCycleEnd& end);
    void EndWhenIdle();

    TStationSettings Settings;
    TSlotWatcher Watcher;
    std::map<QString, std::unique_ptr<TAnswerPresence>> Presences; // Presence=answer
    std::map<QString, std::unique_ptr<TSlotCycle>> Cycles;
    QElapsedTimer Clock;
    TRecentCycles Recent{[this] { return Clock.elapsed(); }};
    int Begun = 0;
    int PassedCount = 0, FailedCount = 0, StoppedCount = 0;
    bool Stopping = false;
    bool EndTold = false;
};
