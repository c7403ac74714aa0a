#include "station/TSlotCycle.h"

#include "fleet/TFleetRun.h"
#include "link/StopText.h"
#include "fleet/FleetSummary.h"

namespace {

const char* ResultName(TCycleEnd::TResult result)
{
    switch (result) {
    case TCycleEnd::Passed:
        return QT_TRANSLATE_NOOP("TSlotCycle", "passed");
    case TCycleEnd::Failed:
        return QT_TRANSLATE_NOOP("TSlotCycle", "failed");
    case TCycleEnd::Stopped:
        return QT_TRANSLATE_NOOP("TSlotCycle", "stopped");
    }
    return "";
}

} // namespace

QString ResultWord(TCycleEnd::TResult result) { return QString::fromLatin1(ResultName(result)); }

QString ShownResultWord(TCycleEnd::TResult result) { return TSlotCycle::tr(ResultName(result)); }

QString NoAnswerYetText(int tries) { return TSlotCycle::tr("no answer yet (asked %1 times)").arg(tries); }

QString HeldText() { return TSlotCycle::tr("not started: the station is ending"); }

QString LastResultText(const QString& result) { return TSlotCycle::tr("last: %1").arg(result); }

TSlotCycle::TSlotCycle(const QString& slot, const TDeviceJob& job, int timeoutSeconds, TSlotQuestions questions,
    const TStationTimings& timings, QObject* parent)
    : QObject(parent)
    , Name(slot)
    , Job(job)
    , TimeoutSeconds(timeoutSeconds)
    , Ask(std::move(questions))
{
    SettleTimer.setSingleShot(true);
    SettleTimer.setInterval(timings.SettleMs);
    connect(&SettleTimer, &QTimer::timeout, this, &TSlotCycle::Settled);
    ProbeTimer.setSingleShot(true);
    ProbeTimer.setInterval(timings.ProbeIntervalMs);
    connect(&ProbeTimer, &QTimer::timeout, this, [this] {
        // The device may have been pulled since the last try, before the
        // watcher told: its port may by now be another device's.
        if (!StillPlugged()) {
            End(TCycleEnd::Failed, UnpluggedBeforeAnswer(), nullptr);
            return;
        }
        SetState(Probing);
        StartRun(TCommand::Probe);
    });
}

// A run still going is asked to stop; its thread is waited for by the run.
TSlotCycle::~TSlotCycle()
{
    if (Run) Run->StopAll();
}

void TSlotCycle::SetState(TState state)
{
    Now = state;
    if (state != Updating) StatusText.clear();
    if (state != Skipped)
        SkipText.clear();
    // An empty slot has no device to hold.
    if (state == Empty) {
        Hold.Release();
        DeviceName.clear();
    }
    emit StateChanged();
}

void TSlotCycle::PathAppeared()
{
    if (Now != Empty) return;
    SetState(Settling);
    SettleTimer.start();
}

void TSlotCycle::Settled()
{
    // A port that flaps while it enumerates is not a device yet.
    if (!Ask.Present()) {
        SetState(Empty);
        return;
    }
    const QString device = Ask.Device();
    const QString holder = Ask.Holder(device);
    if (!holder.isEmpty()) {
        LeaveAlone(tr("same device as %1").arg(holder));
        return;
    }
    // A device that cannot be held (no such lock, no permission) is still
    // tried: its port says what stands in the way.
    if (Hold.Take(device, nullptr) == TDeviceHold::HeldElsewhere) {
        LeaveAlone(tr("held by another program"));
        return;
    }
    if (!Ask.MayBegin()) {
        Hold.Release();
        SetState(Held);
        return;
    }
    DeviceName = device;
    StartTime = QDateTime::currentDateTimeUtc();
    Deadline.setRemainingTime(qint64(TimeoutSeconds) * 1000);
    Unplugged = StopAsked = false;
    ProbeTries = 0;
    Job.Port = Ask.Port();
    emit Attached();
    SetState(Probing);
    StartRun(TCommand::Probe);
}

void TSlotCycle::LeaveAlone(const QString& reason)
{
    SetState(Skipped);
    SkipText = reason;
    emit LeftAlone(reason);
}

void TSlotCycle::StartRun(TCommand command)
{
    TDeviceJob job = Job;
    job.Command = command;
    Run = std::make_unique<TFleetRun>(job, QStringList{Job.Port});
    TFleetRun* run = Run.get();
    if (command != TCommand::Probe) {
        TDeviceLog& log = run->Worker(0).Log();
        connect(&log, &TDeviceLog::StatusChanged, this, [this](const QString& status) {
            StatusText = status;
            emit StatusChanged(status);
        });
        connect(&log, &TDeviceLog::TransferMoved, this, &TSlotCycle::ProgressMoved);
    }
    connect(run, &TFleetRun::DeviceFinished, this, [this, run](int index) {
        // The run that tells is kept until another one ends.
        const TDeviceOutcome outcome = run->Outcome(index);
        Retired = std::move(Run);
        RunFinished(outcome);
    });
    run->Start();
}

void TSlotCycle::RunFinished(const TDeviceOutcome& outcome)
{
    if (Now == Probing) {
        ++ProbeTries;
        if (StopAsked) {
            End(TCycleEnd::Stopped, InterruptedLine(), nullptr);
        } else if (Unplugged || !StillPlugged()) {
            End(TCycleEnd::Failed, UnpluggedBeforeAnswer(), nullptr);
        } else if (outcome.Ok) {
            SetState(Updating);
            emit Started(Job.Port);
            StartRun(Job.Command);
        } else if (Deadline.remainingTime() <= ProbeTimer.interval()) {
            End(TCycleEnd::Failed,
                TText("TSlotCycle", "no device answered on %1 within %2 s").Arg(Job.Port).Arg(TimeoutSeconds),
                nullptr);
        } else {
            if (ProbeTries == 1) emit WaitingForAnswer();
            SetState(Waiting);
            ProbeTimer.start();
        }
        return;
    }
    if (outcome.Ok)
        End(TCycleEnd::Passed, TText(), &outcome);
    else if (Unplugged || !Ask.Present())
        End(TCycleEnd::Failed, TText("TSlotCycle", "unplugged during the update"), &outcome);
    else if (StopAsked)
        End(TCycleEnd::Stopped, InterruptedLine(), &outcome);
    else
        End(TCycleEnd::Failed, FailureText(outcome), &outcome);
}

void TSlotCycle::End(TCycleEnd::TResult result, const TText& reason, const TDeviceOutcome* update)
{
    LastEnd = TCycleEnd { Name, result, reason.Shown(), reason.Recorded(), StartTime,
        QDateTime::currentDateTimeUtc(), update != nullptr, update ? *update : TDeviceOutcome {} };
    if (!update) LastEnd.Outcome.Port = Job.Port;
    HasLast = true;
    SetState(Done);
    emit Finished(LastEnd);
    AfterEnd();
}

TText TSlotCycle::UnpluggedBeforeAnswer()
{
    return TText("TSlotCycle", "unplugged before the device answered");
}

bool TSlotCycle::StillPlugged() const { return Ask.Present() && Ask.Port() == Job.Port; }

// The result stands until the device is pulled. A slot that leads to another
// device by now (its link replaced while the cycle ran) has a new one in it.
void TSlotCycle::AfterEnd()
{
    if (StillPlugged())
        return;
    SetState(Empty);
    emit Removed();
    if (Ask.Present())
        PathAppeared();
}

void TSlotCycle::PathGone()
{
    switch (Now) {
    case Empty: return;
    case Settling:
        SettleTimer.stop();
        SetState(Empty);
        return;
    case Held:
    case Skipped:
        SetState(Empty);
        return;
    case Done:
        SetState(Empty);
        emit Removed();
        return;
    case Waiting:
        ProbeTimer.stop();
        End(TCycleEnd::Failed, UnpluggedBeforeAnswer(), nullptr);
        return;
    case Probing:
    case Updating:
        // The run ends at once: its device is gone.
        Unplugged = true;
        Run->StopAll();
        return;
    }
}

void TSlotCycle::Stop()
{
    switch (Now) {
    case Settling:
        SettleTimer.stop();
        SetState(Held);
        return;
    case Waiting:
        ProbeTimer.stop();
        End(TCycleEnd::Stopped, InterruptedLine(), nullptr);
        return;
    case Probing:
    case Updating:
        StopAsked = true;
        Run->StopAll();
        return;
    default: return;
    }
}
