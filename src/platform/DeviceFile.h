#pragma once

#include <QString>

// True when a serial device's path is known to name nothing on this system.
// POSIX: no device file is there. Windows: a COM port's path (\\.\COM12) is
// no file that can be looked for, so it is never known to be missing.
bool DeviceFileMissing(const QString& devicePath);
