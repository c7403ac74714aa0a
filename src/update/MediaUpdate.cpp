#include "update/MediaUpdate.h"

#include "link/FlashTypes.h"
#include "link/HexCodec.h"
#include "link/TDeviceFinder.h"
#include "link/TLink.h"
#include "update/TSilentAbort.h"
#include "update/UpdateConstants.h"
#include "update/UpdateTexts.h"
#include "update/MediaPageWriter.h"
#include "view/TOperatorView.h"

bool EnterProgrammingMode(TLink& link, TDeviceFinder& finder, TOperatorView& view)
{
    // Leaves whatever mode the device is in; its answer does not matter.
    link.SendCommand("X", 0);
    Require(link.Handshake("PFLASH"));
    Require(link.SendCommand("n", 7));
    if (link.RxBuffer() != "RZ_UNIT") {
        view.AddFailureLine(TFailureCause::ProgrammingMode,
                            QStringLiteral("   ОШИБКА! Не могу войти в режим программирования."));
        return false;
    }
    view.AddStepLine(QStringLiteral("Определяю тип FLASH ..."));
    Require(link.SendCommand("c", 2));
    const int type = DecodeFlashType(link.RxBuffer());
    if (type < 0) {
        view.AddFailureLine(TFailureCause::DataFlashType, QStringLiteral("   Ошибка DATA FLASH!"));
        throw TSilentAbort();
    }
    finder.SetFlashType(uint8_t(type));
    view.AddLine(QStringLiteral("   OK - %1 памяти.").arg(QString::fromUtf8(FlashTypes[type].Capacity)));
    return true;
}

int TakeMediaImage(const TPackageFile& package, TMediaImages* prepared, const TDeviceFinder& finder, VAR_ARRAY& image,
                   TOperatorView& view)
{
    view.AddStepLine(QStringLiteral("Загружаю файл медиа данных ..."));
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
    // What a failed exchange means depends on the stage it failed in.
    TFailureCause failing = TFailureCause::ProgrammingMode;
    try {
        if (!EnterProgrammingMode(Link, Finder, View)) return false;
        VAR_ARRAY image;
        const int pages = TakeMediaImage(package, prepared, Finder, image, View);
        if (pages <= 0) return false;
        View.AddStepLine(QStringLiteral("Обновление медиа данных..."));
        failing = TFailureCause::PageWrite;
        const bool written = WriteMediaPages(image, 0, pages);
        if (!written) {
            ReportTransferFailed(Link, View, TFailureCause::PageWrite);
            return false;
        }
        View.AddLine(UpdateText::DataLoaded());
        if (SkipUnchanged)
            View.AddLine(QStringLiteral("   Страниц записано: %1, уже были верны: %2.").arg(pages - Unchanged).arg(Unchanged));
        return true;
    } catch (...) {
        ReportStepFailed(Link, View, failing, QStringLiteral("   ОШИБКА при работе с контроллером!"));
        return false;
    }
}

bool TMediaUpdate::WriteMediaPages(const VAR_ARRAY& image, uint16_t firstPage, int count)
{
    const int pageSize = Finder.PageSize();
    View.SetProgressPosition(0);
    View.DescribeProgress(QStringLiteral("pages"), pageSize);
    View.SetProgressMaximum(count + 1);
    if (count < 0 || int(firstPage) + count > MaxMediaPages || pageSize <= 0) return false;

    TMediaPageWriter writer(Link, pageSize);
    TMediaPageReader reader(Link, pageSize);
    Unchanged = 0;
    for (int i = 0; i < count; ++i) {
        const int p = firstPage + i;
        // With SkipUnchanged a page the device already holds is left alone.
        bool holds = false;
        if (SkipUnchanged) {
            if (!reader.ReadOrAbort(p)) return false;
            holds = reader.Equals(image, p);
            if (holds) ++Unchanged;
        }
        if (!holds && !writer.WriteOrAbort(image, p, View)) return false;
        View.StepProgress();
    }
    return true;
}
