#pragma once

#include <QCoreApplication>
#include <QString>
#include <memory>

#include "link/TDeviceFinder.h"
#include "link/TLink.h"
#include "package/Package.h"
#include "update/PackagePreflight.h"
#include "update/SearchLines.h"
#include "update/TFactsRecorder.h"
#include "update/TFactsView.h"

class TOperatorView;
class TSerialPort;
class TPackageFile;

// Runs the operator's commands on one device over its link, for every kind
// of run: holds the package its run hands it (whose contents and images are
// shared and read-only), the busy lock and the link, and tells its view when
// a command holds the device (busy) and when it has let it go (idle).
class TUpdateSession {
    Q_DECLARE_TR_FUNCTIONS(TUpdateSession)

public:
    // Without a port, the system's serial port is used; the timings are the
    // device's own unless told others.
    explicit TUpdateSession(TOperatorView& view, std::unique_ptr<TSerialPort> port = {},
                            const TDeviceTimings& timings = TDeviceTimings());
    // On a clock of the caller's (a harness that owns the time); the system's
    // when clock is null.
    TUpdateSession(TOperatorView& view, std::unique_ptr<TSerialPort> port, std::unique_ptr<TLinkClock> clock,
                   const TDeviceTimings& timings = TDeviceTimings());
    ~TUpdateSession();

    TLink& Link() { return LinkLayer; }
    TDeviceFinder& Finder() { return DeviceFinder; }
    // After a search that found no device, the log names what to do about
    // each port that is there but could not be opened (the window's choice).
    void SetPortHintsInLog(bool hints) { SearchLines.SetPortHintsInLog(hints); }
    const FWP_TYPE& Package() const { return Pkg; }

    // A package read and checked once for several devices: taken as it is,
    // without reading the file or logging its description again.
    void UsePackage(const FWP_TYPE& package) { Pkg = package; }
    // The full update reads each media page first and writes only those that differ.
    void SetSkipUnchanged(bool skipUnchanged) { SkipUnchanged = skipUnchanged; }

    // A command holds the device, or a device search is running: commands
    // and closing are refused.
    bool Occupied() const { return IsBusy || DeviceFinder.Searching(); }

    // The Info command; true when the device information was read.
    bool InfoCommand();
    // The full update (firmware then media); true when it ended successfully.
    bool FullUpdateCommand();
    // The firmware-only update.
    bool FirmwareUpdateCommand();
    // Compares the device's media data with the package, writing nothing;
    // true when every page equals. The firmware cannot be read back. A device
    // found in its boot loader fails at once and is left there.
    bool VerifyCommand();

    // What the last command learned from the device and did to it.
    const TRunFacts& Facts() const { return Recorder.RunFacts(); }

    // Asks the running operation to stop (Esc in the window, Ctrl+C on the
    // command line). Ignored when nothing waits on the device.
    void RequestCancel();

private:
    // The device found, the command holds it: tells the view it is busy.
    // Once only; the first release ends it.
    void HoldDevice();
    // Releases the device (or leaves it as found), then tells the view it is
    // idle and ends the device's part of the log.
    void ReleaseDevice();
    bool RunUpdate(bool withMedia);
    // Before the device is looked for: loads and checks the images the
    // command needs whatever the chip, and keeps them for its steps; false
    // after the lines that say why the package cannot serve it.
    bool PreparePackage(TCommand command);
    // Ends the running update when the operator asked to stop after the last
    // step had already succeeded: says so, then aborts.
    void AbortIfStopRequested();
    // The open package's bytes (none when no package is open), and its
    // images when they were loaded ahead.
    TImageSource Images() const;
    // Loads and checks the media image(s) the full update will write, before
    // the firmware step's first frame; the firmware step's cannot-load lines
    // when they fail.
    bool PrepareMedia(TMediaImages& images);
    void ReportUpdateFailure();
    // The comparison of verify, or its refusal of a device in its boot
    // loader; true when every page equals.
    bool VerifyMediaStep();
    // EnsureConnected and ReadDeviceInfo, each timed as a step.
    bool SearchDevice();
    bool ReadInfoStep();

    TFactsRecorder Recorder;  // before the link, which counts its frames there
    // The operator's view, through which every failure line also reaches
    // the run's facts; every step talks to it.
    TFactsView View;
    TLink LinkLayer;
    TSearchLines SearchLines;  // the search's lines, told through View
    TDeviceFinder DeviceFinder;
    FWP_TYPE Pkg;
    bool IsBusy = false;
    bool SkipUnchanged = false;
    bool LeaveAsFound = false;  // the next release closes the line without releasing the device
};
