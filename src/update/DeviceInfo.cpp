#include "update/DeviceInfo.h"

#include <QCoreApplication>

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
    // Size and bytes both have to match, so a reply of another length is not the expected one.
    return reply == QByteArray(reinterpret_cast<const char*>(ExpectedFuseLock.data()), int(ExpectedFuseLock.size()));
}

QString ShownDeviceText(const QByteArray& reply) { return ShownText(DecodeText(reply)); }

bool ReadDeviceInfo(TLink& link, TOperatorView& view, TDeviceFacts& device)
{
    view.AddStepLine(QCoreApplication::translate("DeviceInfo", "Reading the controller's information..."));
    try {
        Require(link.SendCommand(DeviceCommand::Identity, AnyReply));
        device.Identified(link.RxBuffer());
        if (link.RxBuffer() == IdentityBootLoader) {
            view.AddLine(QCoreApplication::translate("DeviceInfo", "   The ZELTORN is in its boot loader!"));
            view.AddLine(QCoreApplication::translate("DeviceInfo", "   No more information is available."));
            Require(link.SendCommand(DeviceCommand::FuseLock, FuseLockLength));
            device.FuseLock = link.RxBuffer();
            if (!FuseLockIsExpected(link.RxBuffer()))
                view.AddLine(UpdateText::FuseLockWarning());
        } else {
            Require(link.SendCommand(DeviceCommand::Version, AnyReply));
            device.Version = ShownDeviceText(link.RxBuffer());
            view.AddLine(
                QCoreApplication::translate("DeviceInfo", "   Software version: %1").arg(device.Version));
            Require(link.SendCommand(DeviceCommand::Date, AnyReply));
            device.Date = ShownDeviceText(link.RxBuffer());
            view.AddLine(QCoreApplication::translate("DeviceInfo", "   Date made: %1").arg(device.Date));
        }
        return true;
    } catch (const TSilentAbort&) {
        ReportStepFailed(link, view, TFailureCause::DeviceExchange, UpdateText::ControllerError());
        return false;
    }
}
