#include "update/MediaUpdate.h"

#include "link/DeviceQueries.h"
#include "link/FlashTypes.h"
#include "link/HexCodec.h"
#include "link/TDeviceFinder.h"
#include "link/TLink.h"
#include "update/TSilentAbort.h"
#include "link/Protocol.h"
#include "update/UpdateTexts.h"
#include "update/MediaPageWriter.h"
#include "view/TOperatorView.h"

bool EnterProgrammingMode(TLink& link, TDeviceFinder& finder, TOperatorView& view)
{
    // Leaves whatever mode the device is in; its answer does not matter.
    link.SendCommand(DeviceCommand::Release, AnyReply);
    const TIdentity identity = AskIdentity(link, IdentityLength);
    Require(identity != TIdentity::NoHandshake && identity != TIdentity::NoAnswer);
    if (identity != TIdentity::Application) {
        view.AddFailureLine(TFailureCause::ProgrammingMode,
                            QStringLiteral("   ОШИБКА! Не могу войти в режим программирования."));
        return false;
    }
    view.AddStepLine(QStringLiteral("Определяю тип FLASH ..."));
    int chip = -1;
    const TChipAnswer told = AskFlashType(link, &chip);
    Require(told != TChipAnswer::NoAnswer);
    if (told == TChipAnswer::NotInTable) {
        view.AddFailureLine(TFailureCause::DataFlashType, QStringLiteral("   Ошибка DATA FLASH!"));
        throw TSilentAbort();
    }
    finder.SetFlashType(uint8_t(chip));
    const int type = finder.FlashType();
    view.AddLine(QStringLiteral("   OK - %1 памяти.").arg(QString::fromUtf8(FlashTypes[type].Capacity)));
    return true;
}

int TakeMediaImage(const TImageSource& images, const TMediaImages* prepared, const TDeviceFinder& finder,
                   TSharedImage& image, TOperatorView& view)
{
    view.AddStepLine(UpdateText::LoadingMedia());
    const int type = finder.FlashType();
    const auto ready = prepared ? prepared->find(type) : TMediaImages::const_iterator();
    image = prepared && ready != prepared->end() ? ready->second : TakeChipImage(images, type, view);
    if (!image) {
        ReportCannotLoad(view);
        return 0;
    }
    view.AddLine(UpdateText::FileLoaded());
    // The image fits the chip, so its pages fit the 16-bit page numbers.
    return int((image->size() + size_t(finder.PageSize()) - 1) / size_t(finder.PageSize()));
}

bool TMediaUpdate::UpdateMediaData(const TImageSource& images, const TMediaImages* prepared)
{
    // What a failed exchange means depends on the stage it failed in.
    TFailureCause failing = TFailureCause::ProgrammingMode;
    Tally = {};
    ToldChip = -1;
    try {
        if (!EnterProgrammingMode(Link, Finder, View)) return false;
        ToldChip = Finder.FlashType();
        TSharedImage image;
        const int pages = TakeMediaImage(images, prepared, Finder, image, View);
        if (pages <= 0) return false;
        View.AddStepLine(QStringLiteral("Обновление медиа данных..."));
        failing = TFailureCause::PageWrite;
        const bool written = WriteMediaPages(*image, 0, pages);
        if (!written) {
            ReportTransferFailed(Link, View, TFailureCause::PageWrite);
            return false;
        }
        View.AddLine(UpdateText::DataLoaded());
        if (SkipUnchanged)
            View.AddLine(QStringLiteral("   Страниц записано: %1, уже были верны: %2.").arg(pages - Unchanged).arg(Unchanged));
        return true;
    } catch (const TSilentAbort&) {
        ReportStepFailed(Link, View, failing, QStringLiteral("   ОШИБКА при работе с контроллером!"));
        return false;
    }
}

bool TMediaUpdate::WriteMediaPages(const VAR_ARRAY& image, uint16_t firstPage, int count)
{
    const int pageSize = Finder.PageSize();
    View.BeginProgress(QStringLiteral("pages"), pageSize, count + 1);
    if (count < 0 || int(firstPage) + count > MaxMediaPages || pageSize <= 0) return false;

    TMediaPageWriter writer(Link, pageSize, Tally);
    TMediaPageReader reader(Link, pageSize, Tally);
    Unchanged = 0;
    for (int i = 0; i < count; ++i) {
        const int p = firstPage + i;
        // With SkipUnchanged a page the device already holds is left alone.
        bool holds = false;
        if (SkipUnchanged) {
            if (!reader.ReadOrAbort(image, p, TMediaPageReader::TDifference::Rewritten))
                return false;
            holds = reader.Matches();
            if (holds) ++Unchanged;
        }
        if (!holds && !writer.WriteOrAbort(image, p, View)) return false;
        View.ShowProgress(i + 1, count + 1);
    }
    return true;
}
