#pragma once

#include <QString>
#include <array>
#include <memory>

#include "link/TDeviceFinder.h"
#include "link/TLink.h"
#include "package/Package.h"

class TOperatorView;
class TSerialPort;

// Runs the operator's commands over one device link, for either front end:
// owns the open package, the busy lock and the link.
class TUpdateSession {
public:
    // Without a port, the real serial port (QSerialPort) is used.
    explicit TUpdateSession(TOperatorView& view, std::unique_ptr<TSerialPort> port = {});
    ~TUpdateSession();

    TLink& Link() { return LinkLayer; }
    TDeviceFinder& Finder() { return DeviceFinder; }
    const FWP_TYPE& Package() const { return Pkg; }

    bool OpenPackage(const QString& path);

    bool Busy() const { return IsBusy; }
    // Busy, or a device search is running: commands and closing are refused.
    bool Occupied() const { return IsBusy || DeviceFinder.Searching(); }
    void LockControls();
    void UnlockControls();

    // The Info command; true when the device information was read.
    bool InfoCommand();
    // The full update (firmware then media); true when it ended successfully.
    bool FullUpdateCommand();
    // The firmware-only update.
    bool FirmwareUpdateCommand();

    // Asks the running operation to stop (Esc in the window, Ctrl+C on the
    // command line). Ignored when nothing waits on the device.
    void RequestCancel();
    // The close query: false while Occupied(); otherwise releases the device.
    bool CloseQuery();

private:
    bool RunUpdate(bool withMedia);
    // Ends the running update when the operator asked to stop after the last
    // step had already succeeded: says so, then aborts.
    void AbortIfStopRequested();
    void ReportUpdateFailure();

    TOperatorView& View;
    TLink LinkLayer;
    TDeviceFinder DeviceFinder;
    FWP_TYPE Pkg;
    bool IsBusy = false;
    std::array<bool, 4> SavedEnabled{};  // indexed 1..3 like the commands
};
