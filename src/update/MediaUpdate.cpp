/*
 * Runs the media update: entry into programming mode, choice of image, then a page loop that
 * writes and verifies. The chip learned on entry lives in this object's own copy of the device and
 * supplies the page size to the loop. Lower layers signal a broken exchange by exception, which is
 * turned here into a log report and false.
 */
#include "update/MediaUpdate.h"

#include "link/HexCodec.h"
#include "link/Protocol.h"
#include "link/TLink.h"
#include "update/MediaEntry.h"
#include "update/MediaPageWriter.h"
#include "update/TSilentAbort.h"
#include "update/UpdateTexts.h"
#include "view/TOperatorView.h"
#include "view/TProgressState.h"

bool TMediaUpdate::UpdateMediaData(const TImageSource& images, const TMediaImages* prepared)
{
    // What a failed exchange means depends on the stage it failed in.
    TFailureCause failing = TFailureCause::ProgrammingMode;
    // Results of an earlier run are cleared before anything can fail, so an early exit does not
    // show its page tally or chip.
    Tally = {};
    ToldChip = -1;
    try {
        if (!EnterProgrammingMode(Link, Device, View)) return false;
        ToldChip = Device.FlashType;
        TSharedImage image;
        const int pages = TakeMediaImage(images, prepared, Device, image, View);
        if (pages <= 0) return false;
        View.AddStepLine(tr("Updating the media data..."));
        // From here on an abort is reported as a page write failure; before this point it counts
        // as a failure to enter programming mode.
        failing = TFailureCause::PageWrite;
        const bool written = WriteMediaPages(*image, 0, pages);
        if (!written) {
            ReportTransferFailed(Link, View, TFailureCause::PageWrite);
            return false;
        }
        View.AddLine(UpdateText::DataLoaded());
        if (SkipUnchanged)
            View.AddLine(
                tr("   Pages written: %1, already right: %2.").arg(pages - Unchanged).arg(Unchanged));
        return true;
    } catch (const TSilentAbort&) {
        ReportStepFailed(Link, View, failing, UpdateText::ControllerError());
        return false;
    }
}

bool TMediaUpdate::WriteMediaPages(const VAR_ARRAY& image, uint16_t firstPage, int count)
{
    const int pageSize = Device.PageSize;
    View.BeginProgress(QLatin1String(PagesUnit), pageSize, count + 1);
    // The sum is made in int, so it cannot wrap at 16 bits: first page 65535 with count 2 gives
    // 65537 and is refused before any page is sent.
    if (count < 0 || int(firstPage) + count > MaxMediaPages || pageSize <= 0) return false;

    TMediaPageWriter writer(Link, pageSize, Tally);
    TMediaPageReader reader(Link, pageSize, Tally);
    Unchanged = 0;
    for (int i = 0; i < count; ++i) {
        const int p = firstPage + i;
        // With SkipUnchanged a page the device already holds is left alone.
        bool holds = false;
        if (SkipUnchanged) {
            // Rewritten accepts a difference at once: a wrongly read page costs one extra write,
            // which is itself verified.
            if (!reader.ReadOrAbort(image, p, TMediaPageReader::TDifference::Rewritten))
                return false;
            holds = reader.Matches();
            if (holds) ++Unchanged;
        }
        if (!holds && !writer.WriteOrAbort(image, p, View)) return false;
        // The total is one more than the pages, so ten pages end at 10 of 11 and the loop alone
        // does not fill the progress.
        View.ShowProgress(i + 1, count + 1);
    }
    return true;
}
