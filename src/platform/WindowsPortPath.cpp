#include "platform/SerialPortFactory.h"

// The Windows rule of a port's path: plain text, built on every system so
// that its test runs everywhere.
bool WindowsDevicePath(const QString& portName, QString* devicePath)
{
    bool ok = false;
    const int number = portName.mid(3).toInt(&ok, 10);
    if (!ok)
        return false;
    *devicePath = number <= 9 ? portName : WindowsPortPathPrefix + portName;
    return true;
}
