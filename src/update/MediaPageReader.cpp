/*
 * Builds the page the device should hold and compares it with the page read back over the link.
 * Each read refills the same header, expected-page and reply buffers, so the page and the
 * comparison result describe the latest call and are meaningful only after it returned true.
 */
#include "update/MediaPageReader.h"

#include <algorithm>
#include <cstring>

#include "link/HexCodec.h"
#include "link/TLink.h"
#include "update/FrameExchange.h"
#include "update/RunFacts.h"
#include "update/TSilentAbort.h"
#include "link/Protocol.h"
#include "update/UpdateTexts.h"

void ImagePage(const VAR_ARRAY& image, int page, int pageSize, uint8_t* out)
{
    const size_t offset = size_t(page) * size_t(pageSize);
    // For a 10-byte image and 4-byte pages, page 2 starts at 8 and has 2 bytes to copy, while page
    // 3 starts at 12 and has none. Without the offset test the unsigned subtraction would wrap to
    // a huge length.
    const size_t have = offset < image.size() ? std::min(image.size() - offset, size_t(pageSize)) : 0;
    if (have) std::memcpy(out, image.data() + offset, have);
    std::memset(out + have, ErasedByte, size_t(pageSize) - have);
}

TMediaPageReader::TMediaPageReader(TLink& link, int pageSize, TPageTally& tally)
    : Link(link), Tally(tally), PageSize(pageSize), Expected(size_t(std::max(pageSize, 0)))
{
}

bool TMediaPageReader::ReadOrAbort(const VAR_ARRAY& image, int page, TDifference difference)
{
    PutPageHeader(Header, page, PageSize);
    ImagePage(image, page, PageSize, Expected.data());
    // Cleared first, so a read that fails cannot leave the previous page's match standing.
    Same = false;
    const auto judge = [&](const QByteArray& reply, TAnswerKnown known) {
        // A page that came back only after its wait is read again rather
        // than taken: only an answer whole within its own wait is compared.
        if (known == TAnswerKnown::Settled || !HexToBytes(reply, Bytes))
            return known == TAnswerKnown::InTime ? TAnswerVerdict::Unsure : TAnswerVerdict::Again;
        // The length is compared first because memcmp reads Expected.size() bytes from both
        // buffers.
        Same = Bytes.size() == PageSize
            && std::memcmp(Bytes.constData(), Expected.data(), Expected.size()) == 0;
        // A difference seen merely in time stays Unsure when it is to be reported; once the answer
        // is known to be alone on the line, it is taken with Same false.
        if (Same || known == TAnswerKnown::InTimeAndAlone || difference == TDifference::Rewritten)
            return TAnswerVerdict::Taken;
        return TAnswerVerdict::Unsure;
    };
    if (ExchangeFrame(
            Link, [&] { return Link.SendHex(DeviceCommand::ReadPage, Header, PageHeaderSize, 2 * PageSize); },
            judge)) {
        // Counts answers that were taken, matching or not; failed attempts are left out.
        ++Tally.Read;
        return true;
    }
    if (Link.CancelRequested()) return false;
    throw TSilentAbort();
}
