/*
 * Sends one page of the image in a single frame with its header, then has the reader fetch the
 * same page and compare it. A page succeeds only when both exchanges complete and the contents
 * match, so the device's acknowledgement alone is not enough.
 */
#include "update/MediaPageWriter.h"

#include "link/TLink.h"
#include "update/RunFacts.h"
#include "update/TSilentAbort.h"
#include "link/Protocol.h"
#include "update/UpdateTexts.h"
#include "update/WriteAnswer.h"
#include "view/TOperatorView.h"

TMediaPageWriter::TMediaPageWriter(TLink& link, int pageSize, TPageTally& tally)
    : Link(link), Tally(tally), Frame(size_t(PageHeaderSize + pageSize)), Reader(link, pageSize, tally)
{
}

bool TMediaPageWriter::WriteOrAbort(const VAR_ARRAY& image, int page, TOperatorView& view)
{
    // The constructor sized Frame as header plus page, so the page size is recovered from it
    // rather than stored.
    const int pageSize = int(Frame.size()) - PageHeaderSize;
    PutPageHeader(Frame.data(), page, pageSize);
    ImagePage(image, page, pageSize, Frame.data() + PageHeaderSize);

    const bool written = ExchangeFrame(
        Link,
        [&] {
            return Link.SendHex(DeviceCommand::WritePage, Frame.data(), int(Frame.size()), DoneReplyLength);
        },
        JudgePageWriteAnswer);
    if (!written) {
        // A stop request fails every wait at once; let the caller say so.
        if (Link.CancelRequested()) return false;
        throw TSilentAbort();
    }
    // Counted before the read-back, so a page that then fails its comparison still counts as
    // written.
    ++Tally.Written;
    // The default difference mode applies: a mismatch ends the update with an error line, so it
    // must first be confirmed as no shifted answer.
    if (!Reader.ReadOrAbort(image, page))
        return false;
    if (Reader.Matches())
        return true;
    view.AddFailureLine(
        TFailureCause::ReadBackDiffers, TText("TMediaPageWriter", "   ERROR! Writing the data failed."));
    return false;
}
