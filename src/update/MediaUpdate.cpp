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
#include "view/TOperatorView.h"

bool TMediaUpdate::UpdateMediaData(const QString& packagePath)
{
    try {
        // Leaves whatever mode the device is in; its answer does not matter.
        Link.SendCommand("X", 0);
        Require(Link.Handshake("PFLASH"));
        Require(Link.SendCommand("n", 7));
        if (Link.RxBuffer() != "RZ_UNIT") {
            View.AddLine(QStringLiteral("   ОШИБКА! Не могу войти в режим программирования."));
            return false;
        }
        View.AddLine(QStringLiteral("Определяю тип FLASH ..."));
        Require(Link.SendCommand("c", 2));
        const int type = DecodeFlashType(Link.RxBuffer());
        if (type < 0) {
            View.AddLine(QStringLiteral("   Ошибка DATA FLASH!"));
            throw TSilentAbort();
        }
        Finder.SetFlashType(uint8_t(type));
        View.AddLine(QStringLiteral("   OK - %1 памяти.").arg(QString::fromUtf8(FlashTypes[type].Capacity)));

        View.AddLine(QStringLiteral("Загружаю файл медиа данных ..."));
        VAR_ARRAY image;
        const int length = LoadSectionImage(packagePath, MediaSectionName(type), image, View);
        const int pageSize = Finder.PageSize();
        const qint64 pages = length > 0 ? (qint64(length) + pageSize - 1) / pageSize : 0;
        // Page numbers are 16 bits: a larger image cannot be written at all.
        if (pages <= 0 || pages > MaxMediaPages) {
            ReportCannotLoad(View);
            return false;
        }
        View.AddLine(UpdateText::FileLoaded());
        View.AddLine(QStringLiteral("Обновление медиа данных..."));
        if (!WriteMediaPages(image, 0, int(pages))) {
            ReportTransferFailed(Link, View);
            return false;
        }
        View.AddLine(UpdateText::DataLoaded());
        return true;
    } catch (...) {
        ReportStepFailed(Link, View, QStringLiteral("   ОШИБКА при работе с контроллером!"));
        return false;
    }
}

bool TMediaUpdate::WriteMediaPages(const VAR_ARRAY& image, uint16_t firstPage, int count)
{
    const int pageSize = Finder.PageSize();
    // The frame: the page header, then the page. Its page part is the page as
    // the device must hold it, so it is also what the read-back must equal.
    std::vector<uint8_t> frame(size_t(PageHeaderSize + pageSize));
    uint8_t* const page = frame.data() + PageHeaderSize;
    QByteArray readBack;

    View.SetProgressPosition(0);
    View.DescribeProgress(QStringLiteral("pages"), pageSize);
    View.SetProgressMaximum(count + 1);
    if (count < 0 || int(firstPage) + count > MaxMediaPages || pageSize <= 0) return false;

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
        bool read = false;
        if (written)
            for (int attempt = 0; attempt < ExchangeAttempts && !read && !Link.CancelRequested(); ++attempt)
                read = ReplyArrived(Link, Link.SendHex("r", frame.data(), PageHeaderSize, 2 * pageSize),
                                    2 * pageSize) &&
                       HexToBytes(Link.RxBuffer(), readBack);
        if (!read) {
            // A stop request fails every wait at once; let the caller say so.
            if (Link.CancelRequested()) return false;
            throw TSilentAbort();
        }
        if (readBack.size() != pageSize || std::memcmp(readBack.constData(), page, size_t(pageSize)) != 0) {
            View.AddLine(QStringLiteral("   ОШИБКА! Ошибка записи данных."));
            return false;
        }
        View.StepProgress();
    }
    return true;
}
