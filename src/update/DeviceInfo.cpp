#include "update/DeviceInfo.h"

#include "link/TLink.h"
#include "package/TIniFile.h"
#include "update/TSilentAbort.h"
#include "update/UpdateConstants.h"
#include "update/UpdateTexts.h"
#include "view/TOperatorView.h"

bool FuseLockIsExpected(const QByteArray& reply)
{
    return reply == QByteArray(reinterpret_cast<const char*>(ExpectedFuseLock.data()), int(ExpectedFuseLock.size()));
}

namespace {
void Send(TLink& link, const char* command, int expected)
{
    if (!link.SendCommand(command, expected)) throw TSilentAbort();
}
}  // namespace

bool ReadDeviceInfo(TLink& link, TOperatorView& view)
{
    view.AddLine(QStringLiteral("Считываю информацию о контроллере..."));
    try {
        Send(link, "n", 0);
        if (link.RxBuffer() == "QLOADER") {
            view.AddLine(QStringLiteral("   ЗЕЛТОРН в режиме загрузчика!"));
            view.AddLine(QStringLiteral("   Дополнительная информация недоступна."));
            Send(link, "L", 3);
            if (!FuseLockIsExpected(link.RxBuffer()))
                view.AddLine(UpdateText::FuseLockWarning());
        } else {
            Send(link, "v", 0);
            view.AddLine(QStringLiteral("   Версия программного обеспечения: ") + DecodeText(link.RxBuffer()));
            Send(link, "d", 0);
            view.AddLine(QStringLiteral("   Дата создания: ") + DecodeText(link.RxBuffer()));
        }
        return true;
    } catch (...) {
        view.AddLine(QStringLiteral("   ОШИБКА при работе с контроллером!"));
        return false;
    }
}
