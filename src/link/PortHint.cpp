/*
 * Turns what was noted about a passed-over port into an obstacle kind and a sentence for the
 * operator. PortObstacle sorts the port's name, the reason and, for a port that did not open, the
 * refusal into one kind; PortHint picks the text by that kind. For a port that did not open, the
 * advice of PortAdvice comes first and RefusalText is the fallback when it is empty.
 */
#include "link/PortHint.h"

#include <QCoreApplication>

#include "platform/SerialPortFactory.h"

namespace {

TPortObstacle RefusalObstacle(TPortRefusal refusal)
{
    switch (refusal) {
    case TPortRefusal::Missing:
        return TPortObstacle::Missing;
    case TPortRefusal::Permission:
        return TPortObstacle::NoPermission;
    case TPortRefusal::HeldElsewhere:
        return TPortObstacle::InUse;
    case TPortRefusal::NotSerialPort:
        return TPortObstacle::NotSerialPort;
    // None and Other share the general answer below: the port was not opened, and nothing more
    // exact is known.
    case TPortRefusal::None:
    case TPortRefusal::Other:
        break;
    }
    return TPortObstacle::NotOpened;
}

// What to say of a port that could not be opened, where this system has
// nothing particular to say.
QString RefusalText(const QString& path, const TOpenRefusal& refusal)
{
    // Missing and Permission have no case of their own here and take the general text at the end,
    // which quotes the system's words.
    switch (refusal.Kind) {
    case TPortRefusal::HeldElsewhere: {
        const QString holder = PortHolderText(refusal.Holder);
        // Without a text for the holder there is no program to name, so the process number is left
        // out as well.
        if (holder.isEmpty())
            return QCoreApplication::translate("PortHint",
                "%1 is held by another program: close the program that uses the port "
                "(a terminal, another flasher), then try again.")
                .arg(path);
        return QCoreApplication::translate("PortHint",
            "%1 is held by another program, %2: close the port there (or end it: kill "
            "%3), then try again.")
            .arg(path, holder, QString::number(refusal.Holder.Pid));
    }
    case TPortRefusal::NotSerialPort:
        return QCoreApplication::translate("PortHint",
            "%1 is not a serial port but %2: check the port name ('talyn ports' lists the ports).")
            .arg(path, PortNodeText(refusal.Node));
    default:
        break;
    }
    return QCoreApplication::translate(
        "PortHint", "could not open %1 (%2): is another program using the port? Close it and try again.")
        .arg(path, refusal.SystemText);
}

} // namespace

TPortObstacle PortObstacle(const TPassedPort& passed)
{
    QString path;
    // The name is checked before the reason: a name that gives no device path is NotAPortName,
    // whatever reason was noted.
    if (!PortDevicePath(passed.Port, &path))
        return TPortObstacle::NotAPortName;
    switch (passed.Why) {
    case TPassReason::NotAPortName:
        return TPortObstacle::NotAPortName;
    case TPassReason::NotOpened:
        return RefusalObstacle(passed.Refusal.Kind);
    case TPassReason::NoAnswer:
        return TPortObstacle::NoAnswer;
    case TPassReason::Other:
        return TPortObstacle::PassedOver;
    // A port with no reason noted ends as NotFound, for which PortHint says just that no device
    // was found.
    case TPassReason::None:
        break;
    }
    return TPortObstacle::NotFound;
}

TPortHint PortHint(const TPassedPort& passed)
{
    const TPortObstacle obstacle = PortObstacle(passed);
    QString path;
    // The result can be ignored: a name that gives no path was already sorted as NotAPortName, and
    // that text uses the name as given.
    PortDevicePath(passed.Port, &path);
    switch (obstacle) {
    case TPortObstacle::NotAPortName:
        return { obstacle,
            QCoreApplication::translate(
                "PortHint", "'%1' is not a serial port name; 'talyn ports' lists the ports.")
                .arg(passed.Port) };
    case TPortObstacle::Missing:
    case TPortObstacle::NoPermission:
    case TPortObstacle::InUse:
    case TPortObstacle::NotSerialPort:
    case TPortObstacle::NotOpened: {
        const QString advice = PortAdvice(passed.Port, path, passed.Refusal);
        return { obstacle, advice.isEmpty() ? RefusalText(path, passed.Refusal) : advice };
    }
    case TPortObstacle::NoAnswer:
        return { obstacle,
            QCoreApplication::translate("PortHint",
                "no device answered on %1: check the cable and the power, "
                "and that this is the device's port.")
                .arg(path) };
    case TPortObstacle::PassedOver:
        return { obstacle,
            QCoreApplication::translate("PortHint", "the device on %1 was passed over: %2.")
                .arg(path, passed.Reason) };
    case TPortObstacle::NotFound:
        break;
    }
    return { obstacle, QCoreApplication::translate("PortHint", "no device found on %1.").arg(path) };
}
