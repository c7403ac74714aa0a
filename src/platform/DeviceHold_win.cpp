#include "platform/DeviceHold.h"

#include <QCoreApplication>

// A Windows port is opened by one handle at a time, and a second handle
// would keep the port's own open out: nothing holds a device here beyond
// the time its port is open.

TDeviceHold::~TDeviceHold() { Release(); }

TDeviceHold::TResult TDeviceHold::Take(const QString&, QString* error)
{
    if (error)
        *error = QCoreApplication::translate(
            "DeviceHold", "a port of this system is held only while it is open");
    return NotHeld;
}

void TDeviceHold::Release() { Handle = -1; }

bool IsHeldHere(qintptr) { return false; }
