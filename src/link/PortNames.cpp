#include "link/PortNames.h"

#include <QFileInfo>

#include "platform/SerialPortFactory.h"

bool RealPortPath(const QString& portName, QString* realPath)
{
    QString path;
    if (!PortDevicePath(portName, &path))
        return false;
    const QFileInfo info(path);
    *realPath = info.exists() ? info.canonicalFilePath() : path;
    return true;
}

QStringList SystemPortNames()
{
    QStringList names;
    const auto ports = SystemSerialPorts();
    for (const TSystemPort& port : ports)
        names << port.Name;
    return names;
}
