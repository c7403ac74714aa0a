#include "station/TAnswerPresence.h"

#include "fleet/TFleetRun.h"

TAnswerPresence::TAnswerPresence(const TDeviceJob& probe, std::function<bool()> mayAsk, QObject* parent)
    : QObject(parent)
    , Probe(probe)
    , MayAsk(std::move(mayAsk))
{
    Probe.Command = TCommand::Probe;
    Next.setSingleShot(true);
    Next.setInterval(AskIntervalMs);
    connect(&Next, &QTimer::timeout, this, &TAnswerPresence::Ask);
}

// A question still going is asked to stop; its thread is waited for by the run.
TAnswerPresence::~TAnswerPresence()
{
    if (Run)
        Run->StopAll();
}

void TAnswerPresence::Start()
{
    Stopped = false;
    Ask();
}

void TAnswerPresence::Stop()
{
    Stopped = true;
    Next.stop();
    if (Run)
        Run->StopAll();
}

void TAnswerPresence::Ask()
{
    if (Stopped)
        return;
    // The cycle has the port: it is asked again a second after the cycle lets it go.
    if (!MayAsk()) {
        Misses = 0;
        Next.start();
        return;
    }
    Run = std::make_unique<TFleetRun>(Probe, QStringList { Probe.Port });
    TFleetRun* run = Run.get();
    connect(run, &TFleetRun::DeviceFinished, this, [this, run](int index) {
        const bool answered = run->Outcome(index).Ok;
        // The run that tells is kept until another one ends.
        Retired = std::move(Run);
        Told(answered);
    });
    run->Start();
}

void TAnswerPresence::Told(bool answered)
{
    if (Stopped)
        return;
    // The next question goes a second after this one ended.
    Next.start();
    if (answered) {
        Misses = 0;
        if (Answered)
            return;
        Answered = true;
        emit Appeared();
        return;
    }
    if (!Answered || ++Misses < MissesToGone)
        return;
    Answered = false;
    Misses = 0;
    emit Disappeared();
}
