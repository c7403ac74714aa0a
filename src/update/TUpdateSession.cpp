#include "update/TUpdateSession.h"

#include "link/TQtSerialPort.h"
#include "update/DeviceInfo.h"
#include "update/FirmwareUpdate.h"
#include "update/MediaUpdate.h"
#include "update/TSilentAbort.h"
#include "update/UpdateConstants.h"
#include "update/UpdateTexts.h"
#include "view/TOperatorView.h"

namespace {
std::unique_ptr<TSerialPort> PortOrDefault(std::unique_ptr<TSerialPort> port)
{
    if (!port) port = std::make_unique<TQtSerialPort>();
    return port;
}

constexpr int LockedCommands[] = {CommandOpen, CommandInfo, CommandFullUpdate};
}  // namespace

TUpdateSession::TUpdateSession(TOperatorView& view, std::unique_ptr<TSerialPort> port)
    : View(view), LinkLayer(PortOrDefault(std::move(port))), DeviceFinder(LinkLayer, view)
{
}

TUpdateSession::~TUpdateSession() = default;

bool TUpdateSession::OpenPackage(const QString& path) { return ::OpenPackage(path, Pkg, View); }

void TUpdateSession::LockControls()
{
    if (IsBusy) return;  // the states saved by the first lock stay
    for (int command : LockedCommands) {
        SavedEnabled[size_t(command)] = View.CommandEnabled(command);
        View.SetCommandEnabled(command, false);
    }
    IsBusy = true;
}

void TUpdateSession::UnlockControls()
{
    if (!IsBusy) return;
    for (int command : LockedCommands) View.SetCommandEnabled(command, SavedEnabled[size_t(command)]);
    // Free before the device is released, so a failing release leaves the
    // lock free and the commands restored.
    IsBusy = false;
    DeviceFinder.Disconnect();
    View.SetProgressPosition(0);
    View.AddLine(QString());
}

bool TUpdateSession::InfoCommand()
{
    if (Occupied()) return false;
    if (!DeviceFinder.EnsureConnected()) return false;
    LockControls();
    const bool ok = ReadDeviceInfo(LinkLayer, View);
    UnlockControls();
    return ok;
}

bool TUpdateSession::FullUpdateCommand() { return RunUpdate(true); }

bool TUpdateSession::FirmwareUpdateCommand() { return RunUpdate(false); }

bool TUpdateSession::RunUpdate(bool withMedia)
{
    if (Occupied()) return false;
    View.AddLine(withMedia ? QStringLiteral("ОБНОВЛЕНИЕ начато, ожидайте...")
                           : QStringLiteral("ОБНОВЛЕНИЕ микропрограммы начато, ожидайте..."));
    if (!DeviceFinder.EnsureConnected()) return false;
    LockControls();
    try {
        // A failed query does not stop the update, unless it failed because
        // the operator asked to stop (it has said so then).
        if (!ReadDeviceInfo(LinkLayer, View) && LinkLayer.CancelRequested()) throw TSilentAbort();
        AbortIfStopRequested();

        TFirmwareUpdate firmware(LinkLayer, View);
        if (!firmware.UpdateFirmware(Pkg.FileName)) throw TSilentAbort();
        AbortIfStopRequested();
        Sleep(StepPauseMs);

        if (withMedia) {
            TMediaUpdate media(LinkLayer, DeviceFinder, View);
            if (!media.UpdateMediaData(Pkg.FileName)) throw TSilentAbort();
            AbortIfStopRequested();
            Sleep(StepPauseMs);
        }

        View.AddLine(QStringLiteral("ОБНОВЛЕНИЕ завершено успешно!"));
        UnlockControls();
        return true;
    } catch (...) {
        ReportUpdateFailure();
        return false;
    }
}

void TUpdateSession::AbortIfStopRequested()
{
    if (!LinkLayer.CancelRequested()) return;
    View.AddLine(UpdateText::Interrupted());
    throw TSilentAbort();
}

void TUpdateSession::ReportUpdateFailure()
{
    UnlockControls();
    const QString failed = QStringLiteral("Обновление завершено с ошибками!");
    View.AddLine(failed);
    View.AddLine(QString());
    View.ShowErrorBox(failed + QLatin1Char('\r') + QStringLiteral("Работа ЗЕЛТОРНа будет неправильной.") +
                      QLatin1Char('\r') + QStringLiteral("Повторите процесс обновления заново!"));
}

void TUpdateSession::RequestCancel()
{
    // Only a running operation or search waits on the device; the next
    // command clears the request when it begins.
    if (Occupied()) LinkLayer.SetCancelRequested(true);
}

bool TUpdateSession::CloseQuery()
{
    if (Occupied()) return false;
    DeviceFinder.Disconnect();
    return true;
}
