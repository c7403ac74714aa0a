#include "platform/SerialPortFactory.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

#include "platform/TQtSerialPort.h"

std::unique_ptr<TSerialPort> MakeSystemSerialPort() { return std::make_unique<TQtSerialPort>(); }

QList<TSystemPort> SystemSerialPorts()
{
    QList<TSystemPort> ports;
    const auto infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : infos) {
        TSystemPort port { info.portName(), info.systemLocation(), info.description(), info.manufacturer(),
            QString(), info.serialNumber() };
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
    for (const QChar c : portName)
        if (c.unicode() < 0x20)
            return false;
    if (QDir::isAbsolutePath(portName)) {
        *devicePath = portName;
        return true;
    }
    const QString location = QSerialPortInfo(portName).systemLocation();
    *devicePath = location.isEmpty() ? QStringLiteral("/dev/") + portName : location;
    return true;
}

namespace {
const QLatin1String DialoutNote(" (add the user to the dialout group)");
} // namespace

QString OpenRefusalNote(const TSerialPort& port)
{
#ifdef Q_OS_LINUX
    if (port.PermissionDenied())
        return DialoutNote;
#else
    (void)port;
#endif
    return QString();
}

QString PortAdvice(const QString& /*portName*/, const QString& devicePath, const QString& reason)
{
    if (!QFileInfo::exists(devicePath))
        return QStringLiteral("talyn: %1 does not exist: check the port name ('talyn ports' lists the ports) "
                              "and that the device is plugged in.")
            .arg(devicePath);
    if (reason.endsWith(DialoutNote))
        return QStringLiteral("talyn: no permission to open %1: add the user to the dialout group "
                              "(sudo usermod -aG dialout $USER), then log in again.")
            .arg(devicePath);
    return QString();
}
