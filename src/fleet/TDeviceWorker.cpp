#include "fleet/TDeviceWorker.h"

#include "update/TUpdateSession.h"

TDeviceWorker::TDeviceWorker(TDeviceJob job) : Job(std::move(job))
{
    Result.Port = Job.Port;
    // The device's view lives where its reports are made: it moves with the
    // worker to the device's thread and back.
    DeviceLog.setParent(this);
}

void TDeviceWorker::Run()
{
    {
        TUpdateSession session(
            View ? *View : DeviceLog, nullptr, Job.MakeClock ? Job.MakeClock() : nullptr, Job.Timings);
        Session = &session;
        if (!StopAsked) Result.Ok = RunJob(session);
        Result.Facts = session.Facts();
        Session = nullptr;
    }
    Result.Log = DeviceLog.Lines();
    Result.StopRequested = StopAsked;
}

void TDeviceWorker::Stop()
{
    StopAsked = true;
    if (Session) Session->RequestCancel();
}

bool TDeviceWorker::RunJob(TUpdateSession& session)
{
    session.Link().SetBaudRate(Job.Baud);
    // The port tried first; then the ports the job lists (the window's
    // search), or none at all when the job names its port (that port only),
    // or the system's ports when it names none.
    session.Finder().SetPortName(Job.Port);
    if (Job.PortList)
        session.Finder().SetPortList(Job.PortList);
    else if (!Job.Port.isEmpty())
        session.Finder().SetPortList([] { return QStringList(); });
    session.SetPortHintsInLog(Job.PortHintsInLog);
    if (Job.ReportPassedOver)
        session.Finder().SetProbeReport([this](const QString& port, const QString& reason) {
            emit Noted(tr("talyn: passed over %1: %2").arg(port, reason));
        });
    if (Job.Command == TCommand::Probe) {
        // The search, so that a stop request ends it like any other. A
        // device found in its boot loader is left there: its release would
        // start a firmware that may be half written.
        const bool found = session.Finder().EnsureConnected();
        if (session.Finder().Device().BootLoader)
            session.Finder().CloseLine();
        else
            session.Finder().Disconnect();
        return found;
    }
    session.UsePackage(Job.Package);
    session.SetSkipUnchanged(Job.SkipUnchanged);
    return RunCommandOn(session, Job.Command);
}
