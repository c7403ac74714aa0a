#include "link/PortHint.h"

#include <QLatin1String>

#include "link/TDeviceFinder.h"
#include "platform/DeviceFile.h"
#include "platform/PortAccess.h"

TPortHint PortHint(const QString& port, const QString& reason)
{
    QString path;
    if (!PortDevicePath(port, &path))
        return {TPortObstacle::NotAPortName,
                QStringLiteral("'%1' is not a serial port name; 'talyn ports' lists the ports.").arg(port)};
    if (DeviceFileMissing(path))
        return {TPortObstacle::Missing,
                QStringLiteral("%1 does not exist: check the port name ('talyn ports' lists the ports) "
                               "and that the device is plugged in.")
                    .arg(path)};
    const QLatin1String openFailed("could not open: ");
    if (reason.startsWith(openFailed)) {
        // What actually stands in the way: the port's owner, group and mode
        // against this user's id and groups.
        const TPortAccess access = DiagnosePortAccess(path);
        if (access.Known && !access.CanOpen)
            return {TPortObstacle::NoPermission,
                    QStringLiteral("no permission to open %1: %2. Fix: %3.").arg(path, access.Reason, access.Fix)};
        if (reason.contains(QLatin1String("(no permission:")))
            return {TPortObstacle::NoPermission,
                    QStringLiteral("no permission to open %1, though its mode allows it: an access control "
                                   "list or a security module (AppArmor, SELinux) refuses it.")
                        .arg(path)};
    }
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
