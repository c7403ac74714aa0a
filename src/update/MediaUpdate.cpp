#include "update/MediaUpdate.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "link/FlashTypes.h"
#include "link/HexCodec.h"
#include "link/TDeviceFinder.h"
#include "link/TLink.h"
#include "update/TSilentAbort.h"
#include "update/UpdateConstants.h"
#include "update/UpdateTexts.h"
#include "update/MediaPageReader.h"
#include "update/MediaSync.h"
#include "view/TOperatorView.h"

bool EnterProgrammingMode(TLink& link, TDeviceFinder& finder, TOperatorView& view)
{
    // Leaves whatever mode the device is in; its answer does not matter.
    link.SendCommand("X", 0);
    Require(link.Handshake("PFLASH"));
    Require(link.SendCommand("n", 7));
    if (link.RxBuffer() != "RZ_UNIT") {
        view.AddLine(QStringLiteral("   ОШИБКА! Не могу войти в режим программирования."));
        return false;
    }
    view.AddLine(QStringLiteral("Определяю тип FLASH ..."));
    Require(link.SendCommand("c", 2));
    const int type = DecodeFlashType(link.RxBuffer());
    if (type < 0) {
        view.AddLine(QStringLiteral("   Ошибка DATA FLASH!"));
        throw TSilentAbort();
    }
    finder.SetFlashType(uint8_t(type));
    view.AddLine(QStringLiteral("   OK - %1 памяти.").arg(QString::fromUtf8(FlashTypes[type].Capacity)));
    return true;
}

int TakeMediaImage(const TPackageFile& package, TMediaImages* prepared, const TDeviceFinder& finder, VAR_ARRAY& image,
                   TOperatorView& view)
{
    view.AddLine(QStringLiteral("Загружаю файл медиа данных ..."));
    const int type = finder.FlashType();
    const auto ready = prepared ? prepared->find(type) : TMediaImages::iterator();
    if (prepared && ready != prepared->end())
        image.swap(ready->second);
    else if (!LoadMediaImage(package, type, image, view)) {
        ReportCannotLoad(view);
        return 0;
    }
    view.AddLine(UpdateText::FileLoaded());
    // The image fits the chip, so its pages fit the 16-bit page numbers.
    return int((image.size() + size_t(finder.PageSize()) - 1) / size_t(finder.PageSize()));
}

bool TMediaUpdate::UpdateMediaData(const TPackageFile& package, TMediaImages* prepared)
{
    try {
        if (!EnterProgrammingMode(Link, Finder, View)) return false;
        VAR_ARRAY image;
        const int pages = TakeMediaImage(package, prepared, Finder, image, View);
        if (pages <= 0) return false;
        View.AddLine(QStringLiteral("Обновление медиа данных..."));
        const bool written = SkipUnchanged ? SyncPages(image, pages) : WriteMediaPages(image, 0, pages);
        if (!written) {
            ReportTransferFailed(Link, View);
            return false;
        }
        View.AddLine(UpdateText::DataLoaded());
        if (SkipUnchanged)
            View.AddLine(QStringLiteral("   Страниц записано: %1, уже были верны: %2.").arg(pages - Unchanged).arg(Unchanged));
        return true;
    } catch (...) {
        ReportStepFailed(Link, View, QStringLiteral("   ОШИБКА при работе с контроллером!"));
        return false;
    }
}

bool TMediaUpdate::SyncPages(const VAR_ARRAY& image, int count)
{
    TMediaSync sync(Link, Finder, View);
    const bool ok = sync.SyncMediaPages(image, count);
    Unchanged = sync.Unchanged();
    return ok;
}

bool TMediaUpdate::WriteMediaPages(const VAR_ARRAY& image, uint16_t firstPage, int count)
{
    const int pageSize = Finder.PageSize();
    // The frame: the page header, then the page. Its page part is the page as
    // the device must hold it, so it is also what the read-back must equal.
    std::vector<uint8_t> frame(size_t(PageHeaderSize + pageSize));
    uint8_t* const page = frame.data() + PageHeaderSize;
    View.SetProgressPosition(0);
    View.DescribeProgress(QStringLiteral("pages"), pageSize);
    View.SetProgressMaximum(count + 1);
    if (count < 0 || int(firstPage) + count > MaxMediaPages || pageSize <= 0) return false;

    TMediaPageReader reader(Link, pageSize);
    frame[2] = uint8_t(pageSize >> 8);
    frame[3] = uint8_t(pageSize);
    for (int i = 0; i < count; ++i) {
        const int p = firstPage + i;
        frame[0] = uint8_t(p >> 8);
        frame[1] = uint8_t(p);
        // Bytes past the end of the image are sent and expected erased.
        const size_t offset = size_t(p) * size_t(pageSize);
        const size_t have = offset < image.size() ? std::min(image.size() - offset, size_t(pageSize)) : 0;
        if (have) std::memcpy(page, image.data() + offset, have);
        std::memset(page + have, ErasedByte, size_t(pageSize) - have);

        bool written = false;
        for (int attempt = 0; attempt < ExchangeAttempts && !written && !Link.CancelRequested(); ++attempt)
            written = ReplyArrived(Link, Link.SendHex("w", frame.data(), int(frame.size()), 1), 1) &&
                      IsDoneReply(Link.RxBuffer());
        if (!written) {
            // A stop request fails every wait at once; let the caller say so.
            if (Link.CancelRequested()) return false;
            throw TSilentAbort();
        }
        if (!reader.ReadOrAbort(p)) return false;
        if (!reader.Equals(image, p)) {
            View.AddLine(QStringLiteral("   ОШИБКА! Ошибка записи данных."));
            return false;
        }
        View.StepProgress();
    }
    return true;
}
