#include "platform/SerialPortFactory.h"

#include <QCoreApplication>
#include <QDir>
#include <QSerialPortInfo>

#include "platform/PortAccess.h"
#include "platform/TQtSerialPort.h"

std::unique_ptr<TSerialPort> MakeSystemSerialPort() { return std::make_unique<TQtSerialPort>(); }

QList<TSystemPort> SystemSerialPorts()
{
    QList<TSystemPort> ports;
    const auto infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : infos) {
        TSystemPort port { info.portName(), info.systemLocation(), info.description(), info.manufacturer(),
            QString(), info.serialNumber() };
        // Both numbers are padded to four hex digits: vendor 0x12 and product 0xabcd give
        // "0012:abcd".
        if (info.hasVendorIdentifier() && info.hasProductIdentifier())
            port.UsbId = QStringLiteral("%1:%2")
                             .arg(info.vendorIdentifier(), 4, 16, QLatin1Char('0'))
                             .arg(info.productIdentifier(), 4, 16, QLatin1Char('0'));
        ports << port;
    }
    return ports;
}

bool PortDevicePath(const QString& portName, QString* devicePath)
{
    if (portName.trimmed().isEmpty())
        return false;
    // A path is the file system's to judge, whatever its characters (a
    // station's slot may be named anyhow); a bare name never holds a
    // control character.
    const bool isPath = portName.contains(QLatin1Char('/'));
    for (const QChar c : portName)
        if (c.unicode() < 0x20 && !isPath)
            return false;
    if (QDir::isAbsolutePath(portName)) {
        *devicePath = portName;
        return true;
    }
    // A name with a slash in it is a path from the current folder (a slot,
    // slots/s3); only a bare name is one of the system's ports.
    if (isPath) {
        *devicePath = QDir::cleanPath(QDir::current().absoluteFilePath(portName));
        return true;
    }
    const QString location = QSerialPortInfo(portName).systemLocation();
    *devicePath = location.isEmpty() ? QStringLiteral("/dev/") + portName : location;
    return true;
}

QString OpenRefusalNote(const TOpenRefusal& refusal, const QString& devicePath)
{
    if (refusal.Kind != TPortRefusal::Permission)
        return QString();
    const TPortAccess access = DiagnosePortAccess(devicePath);
    return QCoreApplication::translate("SerialPortFactory", " (no permission: ")
        + (access.Known && !access.CanOpen
                ? access.Reason
                : QCoreApplication::translate("SerialPortFactory", "refused by the system"))
        + QLatin1Char(')');
}

QString PortAdvice(const QString& /*portName*/, const QString& devicePath, const TOpenRefusal& refusal)
{
    switch (refusal.Kind) {
    case TPortRefusal::Missing:
        return QCoreApplication::translate("SerialPortFactory",
            "%1 does not exist: check the port name ('talyn ports' lists the ports) "
            "and that the device is plugged in.")
            .arg(devicePath);
    case TPortRefusal::Permission: {
        // What actually stands in the way: the port's owner, group and mode
        // against this user's id and groups.
        const TPortAccess access = DiagnosePortAccess(devicePath);
        if (access.Known && !access.CanOpen)
            return QCoreApplication::translate("SerialPortFactory", "no permission to open %1: %2. Fix: %3.")
                .arg(devicePath, access.Reason, access.Fix);
        return QCoreApplication::translate("SerialPortFactory",
            "no permission to open %1, though its mode allows it: an access control "
            "list or a security module (AppArmor, SELinux) refuses it.")
            .arg(devicePath);
    }
    case TPortRefusal::None:
    case TPortRefusal::HeldElsewhere:
    case TPortRefusal::NotSerialPort:
    case TPortRefusal::Other:
        break;
    }
    return QString();
}
