#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "fleet/TDeviceLog.h"
#include "link/DeviceTimings.h"
#include "package/Package.h"
#include "update/CommandTable.h"
#include "update/RunFacts.h"

class TLinkClock;
class TUpdateSession;

// What to do on one device.
struct TDeviceJob {
    TCommand Command = TCommand::Info;  // TCommand::Probe: only find out whether a device answers
    QString Port;     // empty: search the system's ports
    qint32 Baud = 1000000;
    bool SkipUnchanged = false;
    bool ReportPassedOver = false;  // tell why the port was passed over (-v)
    FWP_TYPE Package;  // read once for every device
    // The ports searched after Port, in order (the window's search: the
    // system's list); unset, only Port is tried.
    std::function<QStringList()> PortList;
    // After a search that found nothing, the log says what to do about each
    // port that could not be opened (the window's log).
    bool PortHintsInLog = false;
    // Makes the clock the device's link runs on, on the device's thread
    // (a harness that owns the time); unset, the system's.
    std::function<std::unique_ptr<TLinkClock>()> MakeClock;
    // The device's own unless a harness against a simulated device shortens them.
    TDeviceTimings Timings;
};

// How a job ended.
struct TDeviceOutcome {
    QString Port;
    bool Ok = false;
    bool StopRequested = false;  // the operator asked to stop while it ran
    QStringList Log;
    TRunFacts Facts;
};

// One device's job, run on a thread of its own: the session, its link and its
// port are made on that thread and serve it alone, and the reply waits run
// that thread's own event loop. Made on the main thread and moved to the
// device's thread before Run().
class TDeviceWorker : public QObject {
    Q_OBJECT
public:
    explicit TDeviceWorker(TDeviceJob job);

    // On the device's thread: the whole job.
    void Run();
    // On the device's thread (a queued call): asks the running command to stop.
    void Stop();

    // The device's view, for connecting to its signals.
    TDeviceLog& Log() { return DeviceLog; }
    // Set before Run(): the session reports to this view instead of Log().
    // It is called on the device's thread.
    void ReportTo(TOperatorView& view) { View = &view; }
    // Valid once the device's thread has finished.
    const TDeviceOutcome& Outcome() const { return Result; }
    const QString& Port() const { return Job.Port; }

signals:
    // A search note (with ReportPassedOver), on the device's thread.
    void Noted(const QString& note);

private:
    bool RunJob(TUpdateSession& session);

    TDeviceJob Job;
    TDeviceLog DeviceLog;
    TOperatorView* View = nullptr;  // DeviceLog unless ReportTo() named another
    TDeviceOutcome Result;
    TUpdateSession* Session = nullptr;  // while Run() runs
    bool StopAsked = false;
};
