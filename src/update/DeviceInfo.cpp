#include "update/DeviceInfo.h"

#include "link/TLink.h"
#include "package/TIniFile.h"
#include "update/RunFacts.h"
#include "update/TSilentAbort.h"
#include "link/Protocol.h"
#include "update/UpdateTexts.h"
#include "view/ShownText.h"
#include "view/TOperatorView.h"

bool FuseLockIsExpected(const QByteArray& reply)
{
    return reply == QByteArray(reinterpret_cast<const char*>(ExpectedFuseLock.data()), int(ExpectedFuseLock.size()));
}

QString ShownDeviceText(const QByteArray& reply) { return ShownText(DecodeText(reply)); }

bool ReadDeviceInfo(TLink& link, TOperatorView& view, TDeviceFacts& device)
{
    view.AddStepLine(QStringLiteral("Считываю информацию о контроллере..."));
    try {
        Require(link.SendCommand(DeviceCommand::Identity, AnyReply));
        device.Identified(link.RxBuffer());
        if (link.RxBuffer() == IdentityBootLoader) {
            view.AddLine(QStringLiteral("   ЗЕЛТОРН в режиме загрузчика!"));
            view.AddLine(QStringLiteral("   Дополнительная информация недоступна."));
            Require(link.SendCommand(DeviceCommand::FuseLock, FuseLockLength));
            device.FuseLock = link.RxBuffer();
            if (!FuseLockIsExpected(link.RxBuffer()))
                view.AddLine(UpdateText::FuseLockWarning());
        } else {
            Require(link.SendCommand(DeviceCommand::Version, AnyReply));
            device.Version = ShownDeviceText(link.RxBuffer());
            view.AddLine(QStringLiteral("   Версия программного обеспечения: ") + device.Version);
            Require(link.SendCommand(DeviceCommand::Date, AnyReply));
            device.Date = ShownDeviceText(link.RxBuffer());
            view.AddLine(QStringLiteral("   Дата создания: ") + device.Date);
        }
        return true;
    } catch (const TSilentAbort&) {
        ReportStepFailed(link, view, TFailureCause::DeviceExchange,
                         QStringLiteral("   ОШИБКА при работе с контроллером!"));
        return false;
    }
}
