#include "update/MediaPageReader.h"

#include <algorithm>
#include <cstring>

#include "link/HexCodec.h"
#include "link/TLink.h"
#include "update/FrameExchange.h"
#include "update/RunFacts.h"
#include "update/TSilentAbort.h"
#include "update/UpdateConstants.h"
#include "update/UpdateTexts.h"

void ImagePage(const VAR_ARRAY& image, int page, int pageSize, uint8_t* out)
{
    const size_t offset = size_t(page) * size_t(pageSize);
    const size_t have = offset < image.size() ? std::min(image.size() - offset, size_t(pageSize)) : 0;
    if (have) std::memcpy(out, image.data() + offset, have);
    std::memset(out + have, ErasedByte, size_t(pageSize) - have);
}

TMediaPageReader::TMediaPageReader(TLink& link, int pageSize, TPageTally& tally)
    : Link(link), Tally(tally), PageSize(pageSize), Expected(size_t(std::max(pageSize, 0)))
{
}

bool TMediaPageReader::ReadOrAbort(int page)
{
    PutPageHeader(Header, page, PageSize);
    // A page that came back only after the wait is read again rather than
    // taken: only an answer whole within its own wait is compared.
    if (ExchangeFrame(
            Link, 2 * PageSize, TLateAnswer::AskedAgain,
            [&] { return Link.SendHex(DeviceCommand::ReadPage, Header, PageHeaderSize, 2 * PageSize); },
            [&](const QByteArray& reply) { return HexToBytes(reply, Bytes); })) {
        ++Tally.Read;
        return true;
    }
    if (Link.CancelRequested()) return false;
    throw TSilentAbort();
}

bool TMediaPageReader::Equals(const VAR_ARRAY& image, int page)
{
    ImagePage(image, page, PageSize, Expected.data());
    return Bytes.size() == PageSize && std::memcmp(Bytes.constData(), Expected.data(), Expected.size()) == 0;
}
