#include "update/TUpdateSession.h"

#include "platform/SerialPortFactory.h"
#include "update/DeviceInfo.h"
#include "update/FirmwareUpdate.h"
#include "update/MediaUpdate.h"
#include "package/TPackageFile.h"
#include "update/PackagePreflight.h"
#include "update/MediaVerify.h"
#include "update/TSilentAbort.h"
#include "link/Protocol.h"
#include "update/UpdateTexts.h"
#include "view/TOperatorView.h"

namespace {
std::unique_ptr<TSerialPort> PortOrDefault(std::unique_ptr<TSerialPort> port)
{
    if (!port) port = MakeSystemSerialPort();
    return port;
}

QString VerifyFailed() { return TUpdateSession::tr("VERIFICATION ended with errors!"); }
QString FirmwareNotVerified()
{
    return TUpdateSession::tr(
        "   The firmware is not verified: the boot loader does not let it be read back.");
}

// Records a command from its first line to its last way out.
class TRecordedCommand {
public:
    TRecordedCommand(TFactsRecorder& recorder, const TDeviceFinder& finder, TCommand command)
        : Recorder(recorder), Finder(finder)
    {
        Recorder.BeginCommand(command);
    }
    ~TRecordedCommand() { Recorder.EndCommand(Finder.PortName()); }
    TRecordedCommand(const TRecordedCommand&) = delete;
    TRecordedCommand& operator=(const TRecordedCommand&) = delete;

private:
    TFactsRecorder& Recorder;
    const TDeviceFinder& Finder;
};
}  // namespace

TUpdateSession::TUpdateSession(TOperatorView& view, std::unique_ptr<TSerialPort> port, const TDeviceTimings& timings)
    : TUpdateSession(view, std::move(port), nullptr, timings)
{
}

TUpdateSession::TUpdateSession(TOperatorView& view, std::unique_ptr<TSerialPort> port,
                               std::unique_ptr<TLinkClock> clock, const TDeviceTimings& timings)
    : View(view, Recorder),
      LinkLayer(PortOrDefault(std::move(port)), clock ? std::move(clock) : std::make_unique<TSystemClock>(), timings),
      SearchLines(View),
      DeviceFinder(LinkLayer, SearchLines)
{
    LinkLayer.SetObserver(&Recorder);
}

TUpdateSession::~TUpdateSession() = default;

void TUpdateSession::HoldDevice()
{
    if (IsBusy) return;  // held already: one release ends it
    IsBusy = true;
    View.ShowBusy();
}

void TUpdateSession::ReleaseDevice()
{
    if (!IsBusy) return;
    // Free before the device is released, so a failing release leaves the
    // lock free.
    IsBusy = false;
    if (LeaveAsFound)
        DeviceFinder.CloseLine();
    else
        DeviceFinder.Disconnect();
    LeaveAsFound = false;
    View.ShowIdle();
    View.AddLine(QString());
}

bool TUpdateSession::SearchDevice()
{
    Recorder.BeginStep(TStep::Search);
    const bool found = DeviceFinder.EnsureConnected();
    Recorder.EndSearch(DeviceFinder.PassedOver(), !found && !LinkLayer.CancelRequested());
    // What the devices told the search, when it asked them (a port already
    // open is not asked again): the first that named itself, even on a port
    // passed over after that, and the found one's chip.
    const QByteArray& identity = DeviceFinder.FirstIdentity();
    Recorder.Device().Identified(identity);
    if (found && !identity.isEmpty() && DeviceFinder.Device().FoundFlashType >= 0)
        Recorder.Device().FlashType = DeviceFinder.Device().FoundFlashType;
    Recorder.EndStep();
    return found;
}

bool TUpdateSession::ReadInfoStep()
{
    Recorder.BeginStep(TStep::Info);
    const bool read = ReadDeviceInfo(LinkLayer, View, Recorder.Device());
    Recorder.EndStep();
    return read;
}

bool TUpdateSession::InfoCommand()
{
    if (Occupied()) return false;
    TRecordedCommand record(Recorder, DeviceFinder, TCommand::Info);
    if (!SearchDevice()) return false;
    HoldDevice();
    const bool ok = ReadInfoStep();
    if (DeviceFinder.Device().BootLoader) {
        // Its release would start a firmware that an update cut short may
        // have left half written: the device stays as it was found.
        View.AddLine(
            tr("   The ZELTORN is left in its boot loader: the firmware may be written only in part, "
               "an UPDATE is needed."));
        LeaveAsFound = true;
    }
    ReleaseDevice();
    return ok;
}

bool TUpdateSession::FullUpdateCommand() { return RunUpdate(true); }

bool TUpdateSession::FirmwareUpdateCommand() { return RunUpdate(false); }

bool TUpdateSession::RunUpdate(bool withMedia)
{
    if (Occupied()) return false;
    const TCommand command = withMedia ? TCommand::Update : TCommand::Firmware;
    TRecordedCommand record(Recorder, DeviceFinder, command);
    View.AddStepLine(
        withMedia ? tr("UPDATE started, please wait...") : tr("Firmware UPDATE started, please wait..."));
    if (!PreparePackage(command)) {
        ReportUpdateFailure();
        return false;
    }
    if (!SearchDevice()) return false;
    HoldDevice();
    try {
        // A failed query does not stop the update, unless it failed because
        // the operator asked to stop (it has said so then).
        if (!ReadInfoStep() && LinkLayer.CancelRequested()) throw TSilentAbort();
        AbortIfStopRequested();

        // Nothing changes the device before everything this command will
        // write is loaded and checked: CORE, then the media image.
        TFirmwareUpdate firmware(LinkLayer, View);
        Recorder.BeginStep(TStep::Firmware);
        TMediaImages media;
        const bool prepared = firmware.LoadFirmware(Images()) &&
                              (!withMedia || PrepareMedia(media));
        const bool flashed = prepared && firmware.UpdateFirmware();
        if (!firmware.FuseLockAnswer().isEmpty()) Recorder.Device().FuseLock = firmware.FuseLockAnswer();
        Recorder.EndFirmwareStep(firmware.BlocksWritten());
        if (!flashed) throw TSilentAbort();
        AbortIfStopRequested();
        LinkLayer.Pause(LinkLayer.Timings().StepPauseMs);

        if (withMedia) {
            TMediaUpdate update(LinkLayer, DeviceFinder.Device(), View);
            update.SetSkipUnchanged(SkipUnchanged);
            Recorder.BeginStep(TStep::Media);
            const bool written = update.UpdateMediaData(Images(), &media);
            if (update.ToldFlashType() >= 0) Recorder.Device().FlashType = update.ToldFlashType();
            Recorder.EndMediaStep(update.Pages(), update.UnchangedPages());
            if (!written) throw TSilentAbort();
            AbortIfStopRequested();
            LinkLayer.Pause(LinkLayer.Timings().StepPauseMs);
        }

        View.AddStepLine(tr("UPDATE finished successfully!"));
        ReleaseDevice();
        return true;
    } catch (const TSilentAbort&) {
        ReportUpdateFailure();
        return false;
    }
}

bool TUpdateSession::PreparePackage(TCommand command)
{
    TPackageImages loaded = Pkg.Images ? *Pkg.Images : TPackageImages();
    const bool ready = PreflightCommand(Images(), ImagesNeeded(command), loaded, View);
    Pkg.Images = std::make_shared<const TPackageImages>(std::move(loaded));
    return ready;
}

TImageSource TUpdateSession::Images() const
{
    static const TPackageFile none;  // no package open: every section is missing
    return {Pkg.Contents ? *Pkg.Contents : none, Pkg.Images.get()};
}

bool TUpdateSession::PrepareMedia(TMediaImages& images)
{
    if (PrepareMediaImages(Images(), DeviceFinder.Device().FoundFlashType, images, View)) return true;
    ReportCannotLoad(View);
    return false;
}

void TUpdateSession::AbortIfStopRequested()
{
    if (!LinkLayer.CancelRequested()) return;
    View.AddFailureLine(TFailureCause::Stopped, UpdateText::Interrupted());
    throw TSilentAbort();
}

bool TUpdateSession::VerifyCommand()
{
    if (Occupied()) return false;
    TRecordedCommand record(Recorder, DeviceFinder, TCommand::Verify);
    View.AddStepLine(tr("VERIFICATION started, please wait..."));
    if (!PreparePackage(TCommand::Verify)) {
        View.AddLine(FirmwareNotVerified());
        View.AddStepLine(VerifyFailed());
        View.AddLine(QString());
        return false;
    }
    if (!SearchDevice()) return false;
    HoldDevice();
    // A query that failed does not stop the comparison, unless it failed
    // because the operator asked to stop (it has said so then).
    const bool stopped = !ReadInfoStep() && LinkLayer.CancelRequested();
    const bool same = !stopped && VerifyMediaStep();
    View.AddStepLine(
        same ? tr("VERIFICATION finished: the ZELTORN's media data match the package.") : VerifyFailed());
    ReleaseDevice();
    return same;
}

bool TUpdateSession::VerifyMediaStep()
{
    if (DeviceFinder.Device().BootLoader) {
        // A device in its boot loader may hold a firmware cut short by an
        // update that never ended, and its media cannot be read without
        // leaving the boot loader into that firmware. A command that writes
        // nothing leaves the device as it found it: not even the release
        // goes out.
        View.AddFailureLine(TFailureCause::InBootLoader,
            TText("TUpdateSession",
                "   ERROR! The ZELTORN is in its boot loader: the firmware may be written only in "
                "part, an UPDATE is needed."));
        LeaveAsFound = true;
        return false;
    }
    TMediaVerify verify(LinkLayer, DeviceFinder.Device(), View);
    Recorder.BeginStep(TStep::Verify);
    const bool same = verify.VerifyMediaData(Images()) && !LinkLayer.CancelRequested();
    if (verify.ToldFlashType() >= 0) Recorder.Device().FlashType = verify.ToldFlashType();
    Recorder.EndStep();
    if (verify.Result().Pages > 0) Recorder.AddComparison(verify.Result());
    View.AddLine(FirmwareNotVerified());
    return same;
}

void TUpdateSession::ReportUpdateFailure()
{
    // The line that ends the device's part; none was begun when the package
    // was refused before the search.
    if (IsBusy)
        ReleaseDevice();
    else
        View.AddLine(QString());
    const QString failed = tr("The update ended with errors!");
    View.AddStepLine(failed);
    if (!Recorder.DeviceWritten()) {
        // Not a block, not a page went out: the device is as it was.
        const QString unchanged = tr("The ZELTORN is unchanged: nothing was written to it.");
        View.AddLine(unchanged);
        View.AddLine(QString());
        View.ShowErrorBox(failed + QLatin1Char('\r') + unchanged);
        return;
    }
    View.AddLine(QString());
    View.ShowErrorBox(failed + QLatin1Char('\r') + tr("The ZELTORN will not work properly.")
        + QLatin1Char('\r') + tr("Run the update again!"));
}

void TUpdateSession::RequestCancel()
{
    // Only a running operation or search waits on the device; the next
    // command clears the request when it begins.
    if (Occupied()) LinkLayer.SetCancelRequested(true);
}
