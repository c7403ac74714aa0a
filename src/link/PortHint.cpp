#include "link/PortHint.h"

#include <QLatin1String>

#include "link/TDeviceFinder.h"
#include "platform/SerialPortFactory.h"

TPortHint PortHint(const QString& port, const QString& reason)
{
    QString path;
    if (!PortDevicePath(port, &path))
        return {TPortObstacle::NotAPortName,
                QStringLiteral("'%1' is not a serial port name; 'talyn ports' lists the ports.").arg(port)};
    const TPortAdvice advice = PortAdvice(port, path, reason);
    switch (advice.Kind) {
    case TPortAdvice::Missing: return {TPortObstacle::Missing, advice.Text};
    case TPortAdvice::NoPermission: return {TPortObstacle::NoPermission, advice.Text};
    case TPortAdvice::InUse: return {TPortObstacle::InUse, advice.Text};
    case TPortAdvice::None: break;
    }
    const QLatin1String openFailed("could not open: ");
    if (reason.startsWith(openFailed))
        return {TPortObstacle::InUse, QStringLiteral("could not open %1 (%2): is another program using the port? "
                                                     "Close it and try again.")
                                          .arg(path, reason.mid(openFailed.size()))};
    if (reason.startsWith(QLatin1String("no answer")))
        return {TPortObstacle::NoAnswer, QStringLiteral("no device answered on %1: check the cable and the power, "
                                                        "and that this is the device's port.")
                                             .arg(path)};
    if (!reason.isEmpty())
        return {TPortObstacle::PassedOver, QStringLiteral("the device on %1 was passed over: %2.").arg(path, reason)};
    return {TPortObstacle::NotFound, QStringLiteral("no device found on %1.").arg(path)};
}
