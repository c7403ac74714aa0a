#include "update/FirmwareUpdate.h"

#include "link/Protocol.h"
#include "link/TLink.h"
#include "update/DeviceInfo.h"
#include "update/PackagePreflight.h"
#include "update/TSilentAbort.h"
#include "update/UpdateTexts.h"
#include "update/WriteAnswer.h"
#include "view/TOperatorView.h"
#include "view/TProgressState.h"

bool TFirmwareUpdate::LoadFirmware(const TImageSource& images)
{
    View.AddStepLine(UpdateText::LoadingFirmware());
    Image = TakeCheckedImage(images, FirmwareSection(), View);
    if (Image) return true;
    ReportCannotLoad(View);
    return false;
}

bool TFirmwareUpdate::UpdateFirmware()
{
    View.AddLine(UpdateText::FileLoaded());
    View.AddStepLine(tr("Updating the firmware..."));
    // What a failed exchange means depends on the stage it failed in.
    TFailureCause failing = TFailureCause::BootLoaderEntry;
    try {
        Require(Link.Handshake(DeviceCommand::Handshake));
        Require(Link.Handshake(DeviceCommand::EnterBootLoader));
        Require(Link.SendCommand(DeviceCommand::Identity, AnyReply));
        if (Link.RxBuffer() != IdentityBootLoader) {
            View.AddFailureLine(TFailureCause::BootLoaderEntry,
                TText("TFirmwareUpdate", "   ERROR! Cannot enter the boot loader."));
            return false;
        }
        failing = TFailureCause::FuseLock;
        Require(Link.SendCommand(DeviceCommand::FuseLock, FuseLockLength));
        FuseLock = Link.RxBuffer();
        failing = TFailureCause::DeviceExchange;
        if (!FuseLockIsExpected(Link.RxBuffer())) {
            const QString stars(58, QLatin1Char('*'));
            View.AddLine(QString());
            View.AddLine(stars);
            View.AddLine(UpdateText::FuseLockWarning());
            View.AddLine(stars);
            View.AddLine(QString());
        }
        if (!WriteFirmwareBlocks(*Image, int(Image->size() / FirmwareBlockSize))) {
            ReportTransferFailed(Link, View, TFailureCause::BlockRefused);
            return false;
        }
        // Tells the boot loader to leave; its answer does not matter.
        Link.SendCommand(DeviceCommand::Release, AnyReply);
        Link.Pause(Link.Timings().LeaveBootLoaderPauseMs);
        View.AddLine(UpdateText::DataLoaded());
        return true;
    } catch (const TSilentAbort&) {
        ReportStepFailed(Link, View, failing,
            TText("TFirmwareUpdate", "   ERROR! The exchange with the controller failed."));
        return false;
    }
}

bool TFirmwareUpdate::WriteFirmwareBlocks(const VAR_ARRAY& image, int count)
{
    View.BeginProgress(QLatin1String(BlocksUnit), FirmwareBlockSize, count + 1);
    if (count <= 0) return true;
    if (size_t(count) > image.size() / FirmwareBlockSize) return false;  // more blocks than the image holds

    for (int b = 0; b < count; ++b) {
        const uint8_t* block = image.data() + size_t(b) * FirmwareBlockSize;
        const bool accepted = ExchangeFrame(
            Link,
            [&] {
                return Link.SendChecked(DeviceCommand::WriteBlock, block, FirmwareBlockSize, DoneReplyLength);
            },
            JudgeBlockAnswer);
        if (!accepted) return false;
        ++Written;
        View.ShowProgress(b + 1, count + 1);
    }
    return true;
}
