#include "update/MediaVerify.h"

#include <QStringList>

#include "link/FlashTypes.h"
#include "update/MediaPageReader.h"
#include "update/MediaEntry.h"
#include "update/TSilentAbort.h"
#include "update/UpdateTexts.h"
#include "view/TOperatorView.h"

bool TMediaVerify::VerifyMediaData(const TImageSource& images)
{
    try {
        return ComparePages(images);
    } catch (const TSilentAbort&) {
        // A stop request fails every exchange at once: then the stop is the cause.
        ReportStepFailed(Link, View, TFailureCause::DeviceExchange,
                         QStringLiteral("   ОШИБКА при работе с контроллером!"));
        return false;
    }
}

bool TMediaVerify::ComparePages(const TImageSource& images)
{
    if (!EnterProgrammingMode(Link, Device, View)) return false;
    ToldChip = Device.FlashType;
    TSharedImage image;
    const int pages = TakeMediaImage(images, nullptr, Device, image, View);
    if (pages <= 0) return false;
    Compared.Section = MediaSectionName(Device.FlashType);
    Compared.Pages = pages;

    View.AddStepLine(QStringLiteral("Сверяю медиа данные с пакетом..."));
    View.BeginProgress(QStringLiteral("pages"), Device.PageSize, pages + 1);
    TMediaPageReader reader(Link, Device.PageSize, Tally);
    for (int p = 0; p < pages; ++p) {
        if (!reader.ReadOrAbort(*image, p)) {
            View.AddFailureLine(TFailureCause::Stopped, UpdateText::Interrupted());
            return false;
        }
        ++Compared.Read;
        if (!reader.Matches()) {
            ++Compared.Differing;
            if (int(Compared.FirstDiffering.size()) < PagesNamed) Compared.FirstDiffering.push_back(p);
        }
        View.ShowProgress(p + 1, pages + 1);
    }
    if (Compared.Differing == 0) {
        View.AddLine(QStringLiteral("   Все страницы совпадают с пакетом: %1 из %1.").arg(pages));
        return true;
    }
    QStringList named;
    for (int p : Compared.FirstDiffering) named << QString::number(p);
    View.AddFailureLine(TFailureCause::MediaDiffers,
                        QStringLiteral("   ОШИБКА! Отличаются страниц: %1 из %2; первые: %3.")
                            .arg(Compared.Differing)
                            .arg(pages)
                            .arg(named.join(QStringLiteral(", "))));
    return false;
}
