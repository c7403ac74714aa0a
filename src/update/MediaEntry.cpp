/*
 * Brings a media step from an unknown device mode to an image ready for paging. The first function
 * makes the application answer and stores the chip it names in the caller's device; the second
 * reads that chip to choose an image and count its pages, so it must run after the first has
 * returned true.
 */
#include "update/MediaEntry.h"

#include <QCoreApplication>

#include "link/DeviceQueries.h"
#include "link/FlashTypes.h"
#include "link/Protocol.h"
#include "link/TLink.h"
#include "update/TSilentAbort.h"
#include "update/UpdateTexts.h"
#include "view/TOperatorView.h"

bool EnterProgrammingMode(TLink& link, TFoundDevice& device, TOperatorView& view)
{
    // Leaves whatever mode the device is in; its answer does not matter.
    link.SendCommand(DeviceCommand::Release, AnyReply);
    const TIdentity identity = AskIdentity(link, IdentityLength);
    // Silence and a missing handshake count as a failed exchange; a device that did answer, but
    // not as the application, gets the error line and a plain false instead.
    Require(identity != TIdentity::NoHandshake && identity != TIdentity::NoAnswer);
    if (identity != TIdentity::Application) {
        view.AddFailureLine(
            TFailureCause::ProgrammingMode, TText("MediaEntry", "   ERROR! Cannot enter programming mode."));
        return false;
    }
    view.AddStepLine(QCoreApplication::translate("MediaEntry", "Finding the FLASH type ..."));
    int chip = -1;
    const TChipAnswer told = AskFlashType(link, &chip);
    Require(told != TChipAnswer::NoAnswer);
    if (told == TChipAnswer::NotInTable) {
        // TSilentAbort carries no text here, so the reason must be logged before the throw.
        view.AddFailureLine(TFailureCause::DataFlashType,
            UpdateText::DataFlashError().Prefixed(QLatin1String(UpdateText::StepIndent)));
        throw TSilentAbort();
    }
    device.SetFlashType(uint8_t(chip));
    const int type = device.FlashType;
    view.AddLine(QCoreApplication::translate("MediaEntry", "   OK - %1 of memory.").arg(CapacityText(type)));
    return true;
}

int TakeMediaImage(const TImageSource& images, const TMediaImages* prepared, const TFoundDevice& device,
    TSharedImage& image, TOperatorView& view)
{
    view.AddStepLine(UpdateText::LoadingMedia());
    const int type = device.FlashType;
    // Without prepared images this iterator belongs to no map and may not be compared, so prepared
    // has to be tested before ready is used.
    const auto ready = prepared ? prepared->find(type) : TMediaImages::const_iterator();
    image = prepared && ready != prepared->end() ? ready->second : TakeChipImage(images, type, view);
    if (!image) {
        ReportCannotLoad(view);
        return 0;
    }
    // The page count rounds up to include a partly filled last page: 1000 bytes in 528-byte pages
    // give (1000 + 527) / 528 = 2.
    view.AddLine(UpdateText::FileLoaded());
    // The image fits the chip, so its pages fit the 16-bit page numbers.
    return int((image->size() + size_t(device.PageSize) - 1) / size_t(device.PageSize));
}
