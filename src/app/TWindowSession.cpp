#include "app/TWindowSession.h"

#include "fleet/TFleetRun.h"
#include "link/TDeviceFinder.h"

TWindowSession::TWindowSession(TOperatorView& view, QObject* parent)
    : QObject(parent), View(view), Relay(view)
{
    Job.PortList = SystemPortNames;
    Job.PortHintsInLog = true;
}

TWindowSession::~TWindowSession()
{
    if (!Run)
        return;
    Run->StopAll();
    Run.reset();  // waits for the device's thread
}

bool TWindowSession::OpenPackage(const QString& path) { return ::OpenPackage(path, Job.Package, View); }

bool TWindowSession::Start(const QString& command)
{
    if (Occupied())
        return false;
    TDeviceJob job = Job;
    job.Command = command;
    Relay.TakeStates();
    Run = std::make_unique<TFleetRun>(job, QStringList{Job.Port});
    Run->Worker(0).ReportTo(Relay);
    // The end is told after every report of the command has reached the window.
    connect(Run.get(), &TFleetRun::AllFinished, this, [this] { Relay.After([this] { Finish(); }); });
    Run->Start();
    return true;
}

void TWindowSession::RequestStop()
{
    if (Run)
        Run->StopAll();
}

void TWindowSession::Finish()
{
    const TDeviceOutcome& outcome = Run->Outcome(0);
    // Where the search left the port: found there, or forgotten when no device answered.
    Job.Port = outcome.Facts.Port;
    const bool ok = outcome.Ok;
    Run.reset();
    emit Ended(ok);
}
