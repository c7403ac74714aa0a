#include "platform/SerialPortFactory.h"

// The Windows rule of a port's path: plain text, built on every system so
// that its test runs everywhere.
bool WindowsDevicePath(const QString& portName, QString* devicePath)
{
    // A name already in Windows' own form (\\.\COM11, as the ports given on
    // the command line are resolved to) stands for the same port.
    const QString name = portName.startsWith(WindowsPortPathPrefix) ? portName.mid(WindowsPortPathPrefix.size()) : portName;
    bool ok = false;
    const int number = name.mid(3).toInt(&ok, 10);
    if (!ok)
        return false;
    *devicePath = number <= 9 ? name : WindowsPortPathPrefix + name;
    return true;
}
