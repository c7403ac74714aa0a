#pragma once

#include <QString>
#include <QStringList>

// The device a port name stands for, as one path whatever the spelling:
// PortDevicePath, then, for a path that exists, every symbolic link, "." and
// doubled slash resolved ("pts/7", "/dev//pts/7" and a link to it are all
// /dev/pts/7). False when the name cannot be turned into a path.
bool RealPortPath(const QString& portName, QString* realPath);

// The names of the serial ports the system lists, in its order.
QStringList SystemPortNames();
