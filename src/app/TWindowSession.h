#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "app/TQueuedView.h"
#include "fleet/TDeviceWorker.h"
#include "package/Package.h"
#include "update/PackagePreflight.h"

class QThread;
class TFleetRun;
class TOperatorView;

// The window's side of the update session. It keeps what the window holds
// between commands (the open package, the port the device was last found on,
// the line's speed) and runs each command as a one-device run: the session,
// its link and its port live on the device's thread, whose reply waits and
// pauses never hold the window. Everything the command reports reaches the
// window's view through queued calls, in the order it was made.
class TWindowSession : public QObject {
    Q_OBJECT
public:
    explicit TWindowSession(TOperatorView& view, QObject* parent = nullptr);
    // A command still running is asked to stop, and its thread waited for.
    ~TWindowSession() override;

    // Opens a package on the window's thread, reporting to the window's view.
    // Its images are then loaded and checked on a thread of their own; when
    // they are ready, the log tells each section that does not load, and
    // UpdateRefused is told when the package cannot serve the full update.
    bool OpenPackage(const QString& path);
    const FWP_TYPE& Package() const { return Job.Package; }

    qint32 BaudRate() const { return Job.Baud; }
    void SetBaudRate(qint32 baud) { Job.Baud = baud; }
    // The port the device was last found on; tried first by the next search.
    const QString& PortName() const { return Job.Port; }
    void SetPortName(const QString& name) { Job.Port = name; }
    // The ports searched after the saved one: the system's list by default.
    void SetPortList(std::function<QStringList()> list) { Job.PortList = std::move(list); }
    // The clock each command's link runs on, made on the device's thread:
    // the system's unless a harness that owns the time gives its own.
    void SetClock(std::function<std::unique_ptr<TLinkClock>()> make) { Job.MakeClock = std::move(make); }

    // Starts a command (info, the full update, the firmware) on the device's thread;
    // false, and nothing done, while another one runs.
    bool Start(TCommand command);
    // From a command's start until everything it reported has been shown and
    // its error box closed: commands and closing are refused meanwhile.
    bool Occupied() const { return Run != nullptr; }
    // Asks the running command to stop (Esc); it stops at its next exchange
    // with the device, releasing the device.
    void RequestStop();

signals:
    // After everything the command reported has been shown; ok when it
    // succeeded.
    void Ended(bool ok);
    // The open package's images cannot serve the full update.
    void UpdateRefused();

private:
    void Finish();
    // Loads the open package's images away from the window's thread.
    void JudgeImages();
    // Shows what the load found, unless another package was opened since;
    // while a command runs, once it has ended.
    void TakeVerdict(const std::shared_ptr<const TPackageFile>& contents, const QStringList& lines,
                     const TPackageVerdict& verdict);

    TOperatorView& View;
    TDeviceJob Job;
    TQueuedView Relay;  // outlives the run, whose thread reports to it
    std::unique_ptr<TFleetRun> Run;
    std::function<void()> VerdictAfterRun;  // a verdict that came while a command ran
    std::vector<std::unique_ptr<QThread>> Judges;  // loads under way, waited for at destruction
};
