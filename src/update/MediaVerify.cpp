/*
 * Checks the device's media against the package by reading pages back and writing none. The outer
 * method turns aborts into a report, while the inner one enters programming mode, takes the image
 * and walks its pages. Counts gather in Compared as the loop runs, so a stopped comparison still
 * shows how far it got.
 */
#include "update/MediaVerify.h"

#include <QStringList>

#include "link/FlashTypes.h"
#include "update/MediaEntry.h"
#include "update/MediaPageReader.h"
#include "update/TSilentAbort.h"
#include "update/UpdateTexts.h"
#include "view/TOperatorView.h"
#include "view/TProgressState.h"

bool TMediaVerify::VerifyMediaData(const TImageSource& images)
{
    try {
        return ComparePages(images);
    } catch (const TSilentAbort&) {
        // A stop request fails every exchange at once: then the stop is the cause.
        ReportStepFailed(Link, View, TFailureCause::DeviceExchange, UpdateText::ControllerError());
        return false;
    }
}

bool TMediaVerify::ComparePages(const TImageSource& images)
{
    if (!EnterProgrammingMode(Link, Device, View)) return false;
    // Set only after entry succeeded, so the chip stays -1 when the device named none.
    ToldChip = Device.FlashType;
    TSharedImage image;
    const int pages = TakeMediaImage(images, nullptr, Device, image, View);
    if (pages <= 0) return false;
    Compared.Section = MediaSectionName(Device.FlashType);
    Compared.Pages = pages;

    View.AddStepLine(tr("Comparing the media data with the package..."));
    View.BeginProgress(QLatin1String(PagesUnit), Device.PageSize, pages + 1);
    TMediaPageReader reader(Link, Device.PageSize, Tally);
    for (int p = 0; p < pages; ++p) {
        // A plain false from the reader means the operator stopped; failed exchanges leave as
        // TSilentAbort and are handled by the caller.
        if (!reader.ReadOrAbort(*image, p)) {
            View.AddFailureLine(TFailureCause::Stopped, UpdateText::Interrupted());
            return false;
        }
        ++Compared.Read;
        // A difference does not end the loop, so the total covers the whole image.
        if (!reader.Matches()) {
            ++Compared.Differing;
            // Page numbers stop being kept at the limit while the count goes on: with 12 differing
            // pages, Differing is 12 and the first 10 are named. Pages are numbered from 0.
            if (int(Compared.FirstDiffering.size()) < PagesNamed) Compared.FirstDiffering.push_back(p);
        }
        View.ShowProgress(p + 1, pages + 1);
    }
    if (Compared.Differing == 0) {
        View.AddLine(tr("   Every page matches the package: %1 of %1.").arg(pages));
        return true;
    }
    QStringList named;
    for (int p : Compared.FirstDiffering) named << QString::number(p);
    View.AddFailureLine(TFailureCause::MediaDiffers,
        TText("TMediaVerify", "   ERROR! Pages that differ: %1 of %2; the first: %3.")
            .Arg(Compared.Differing)
            .Arg(pages)
            .Arg(named.join(QStringLiteral(", "))));
    return false;
}
