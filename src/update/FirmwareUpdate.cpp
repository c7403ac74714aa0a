#include "update/FirmwareUpdate.h"

#include "link/TLink.h"
#include "update/DeviceInfo.h"
#include "update/FrameExchange.h"
#include "update/PackagePreflight.h"
#include "update/TSilentAbort.h"
#include "update/UpdateConstants.h"
#include "update/UpdateTexts.h"
#include "view/TOperatorView.h"

bool TFirmwareUpdate::LoadFirmware(const TPackageFile& package)
{
    View.AddLine(QStringLiteral("Загружаю файл прошивки ..."));
    if (LoadFirmwareImage(package, Image, View)) return true;
    ReportCannotLoad(View);
    return false;
}

bool TFirmwareUpdate::UpdateFirmware()
{
    View.AddLine(UpdateText::FileLoaded());
    View.AddLine(QStringLiteral("Обновление микропрограммы..."));
    try {
        Require(Link.Handshake("PFLASH"));
        Require(Link.Handshake("B"));
        Require(Link.SendCommand("n", 0));
        if (Link.RxBuffer() != "QLOADER") {
            View.AddLine(QStringLiteral("   ОШИБКА! Не могу войти в режим загрузчика."));
            return false;
        }
        Require(Link.SendCommand("L", 3));
        if (!FuseLockIsExpected(Link.RxBuffer())) {
            const QString stars(58, QLatin1Char('*'));
            View.AddLine(QString());
            View.AddLine(stars);
            View.AddLine(UpdateText::FuseLockWarning());
            View.AddLine(stars);
            View.AddLine(QString());
        }
        if (!WriteFirmwareBlocks(Image, int(Image.size() / FirmwareBlockSize))) {
            ReportTransferFailed(Link, View);
            return false;
        }
        // Tells the boot loader to leave; its answer does not matter.
        Link.SendCommand("X", 0);
        Sleep(Link.Timings().LeaveBootLoaderPauseMs);
        View.AddLine(UpdateText::DataLoaded());
        return true;
    } catch (...) {
        ReportStepFailed(Link, View, QStringLiteral("   ОШИБКА! Ошибка при работе с контроллером."));
        return false;
    }
}

bool TFirmwareUpdate::WriteFirmwareBlocks(const VAR_ARRAY& image, int count)
{
    View.SetProgressPosition(0);
    View.DescribeProgress(QStringLiteral("blocks"), FirmwareBlockSize);
    View.SetProgressMaximum(count + 1);
    if (count <= 0) return true;
    if (size_t(count) > image.size() / FirmwareBlockSize) return false;  // more blocks than the image holds

    for (int b = 0; b < count; ++b) {
        const uint8_t* block = image.data() + size_t(b) * FirmwareBlockSize;
        const bool accepted = ExchangeFrame(
            Link, 1, TLateAnswer::Taken, [&] { return Link.SendChecked("W", block, FirmwareBlockSize, 1); },
            IsDoneReply);
        if (!accepted) return false;
        View.StepProgress();
    }
    return true;
}
