#pragma once

#include <QDateTime>
#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

#include "fleet/TDeviceWorker.h"
#include "platform/DeviceHold.h"
#include "station/StationTimings.h"

class TFleetRun;

// How a slot's cycle ended.
struct TCycleEnd {
    enum TResult { Passed, Failed, Stopped };
    QString Slot;
    TResult Result = Failed;
    QString Reason; // failed or stopped: the line that says why, as shown
    QString RecordedReason; // the same line as the records keep it
    QDateTime Start, End;  // UTC: from the device's attaching to its result
    bool Updated = false;  // the update ran; Outcome is its run
    TDeviceOutcome Outcome;
};

// The word of a result in the events: "passed", "failed", "stopped".
QString ResultWord(TCycleEnd::TResult result);
// The same word for the operator, in the language installed.
QString ShownResultWord(TCycleEnd::TResult result);
// The operator's words for a slot, as the station's screen and its window
// show them: "no answer yet (asked 3 times)", "not started: the station is
// ending", "last: passed".
QString NoAnswerYetText(int tries);
QString HeldText();
QString LastResultText(const QString& result);

// What a slot's cycle asks the station, each time it needs to know.
struct TSlotQuestions {
    // Asked when a device has settled; false keeps it held.
    std::function<bool()> MayBegin;
    // Whether the slot's device is there now.
    std::function<bool()> Present;
    // The port that opens the slot's device.
    std::function<QString()> Port;
    // The device the slot leads to now, one path however it is reached.
    std::function<QString()> Device;
    // The other slot whose cycle holds that device; empty when none does.
    std::function<QString(const QString& device)> Holder;
};

// One slot of the station, from a device plugged in to its result:
//   Empty     nothing in the slot (the last result stays shown);
//   Settling  the path appeared; it must still be there the settle time later;
//   Probing   the device is asked who it is, on that port only;
//   Waiting   nothing answered yet: asked again every probe interval, up to
//             the time-out from the attaching on;
//   Updating  the update runs on the device's own thread;
//   Done      the result stands until the path goes: a device left plugged in
//             is never updated twice;
//   Held      a device that came when no new cycle may begin (the batch of
//             --count is full, or the station is stopping);
//   Skipped   a device left alone until it is removed: another slot's cycle
//             holds it (the same device through another path), or another
//             program does (another station).
// A path that goes while the device is asked or updated ends the cycle as
// failed (unplugged); a stop request ends it as stopped. Each device run
// releases its device however it ends. From its start until the device is
// removed, the cycle holds the device's lock (TDeviceHold), between its
// runs too, so that no other program takes a device being updated, nor one
// that has passed and is still plugged in; a slot that comes to lead to
// another device has had its device removed.
class TSlotCycle : public QObject {
    Q_OBJECT
public:
    enum TState { Empty, Settling, Probing, Waiting, Updating, Done, Held, Skipped };

    // job: the update, without its port.
    TSlotCycle(const QString& slot, const TDeviceJob& job, int timeoutSeconds, TSlotQuestions questions,
        const TStationTimings& timings = {}, QObject* parent = nullptr);
    ~TSlotCycle() override;

    const QString& Slot() const { return Name; }
    TState State() const { return Now; }
    // Probing, Waiting or Updating: a cycle that has begun and not ended.
    bool Busy() const { return Now == Probing || Now == Waiting || Now == Updating; }
    // A cycle that began holds its device until the device is removed.
    bool HoldsDevice() const { return Busy() || Now == Done; }
    // The device the cycle began on.
    const QString& Device() const { return DeviceName; }
    // Why the slot's device is left alone, while Skipped.
    const QString& SkipReason() const { return SkipText; }
    // The step and a transfer's progress, while updating.
    const QString& Status() const { return StatusText; }
    // The last cycle's end, once there is one.
    const TCycleEnd* Last() const { return HasLast ? &LastEnd : nullptr; }
    int Tries() const { return ProbeTries; }

    void PathAppeared();
    void PathGone();
    // Ends the cycle that runs (each device released); begins no new one.
    void Stop();

signals:
    void Attached();
    void WaitingForAnswer();  // the first probe found no answer
    void LeftAlone(const QString& reason);
    void Started(const QString& port);
    void StatusChanged(const QString& status);
    void ProgressMoved(const QString& step, const QString& unit, int position, int maximum);
    void Finished(const TCycleEnd& end);
    void Removed();
    void StateChanged();

private:
    void SetState(TState state);
    void Settled();
    void LeaveAlone(const QString& reason);
    void StartRun(TCommand command);
    void RunFinished(const TDeviceOutcome& outcome);
    void End(TCycleEnd::TResult result, const TText& reason, const TDeviceOutcome* update);
    void AfterEnd();
    // The slot's path is there and still leads to the port the cycle began
    // on: a port given up by a pulled device may soon be another's.
    bool StillPlugged() const;
    static TText UnpluggedBeforeAnswer();

    QString Name;
    TDeviceJob Job;
    int TimeoutSeconds;
    TSlotQuestions Ask;
    TState Now = Empty;
    TDeviceHold Hold;
    QString DeviceName;
    QString SkipText;
    QTimer SettleTimer, ProbeTimer;
    QDeadlineTimer Deadline;
    QDateTime StartTime;
    std::unique_ptr<TFleetRun> Run;      // the probe or the update now running
    std::unique_ptr<TFleetRun> Retired;  // the last one, gone once another ends
    bool Unplugged = false;              // the path went while the run ran
    bool StopAsked = false;
    int ProbeTries = 0;
    QString StatusText;
    TCycleEnd LastEnd;
    bool HasLast = false;
};
