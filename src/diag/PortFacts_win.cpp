#include "diag/PortFacts.h"

#include "platform/SerialPortFactory.h"

// Windows keeps no lock files, no process table of open ports and none of
// the services that grab new ports on Linux: the facts stay unknown, and the
// doctor says so.
TPortFacts GatherPortFacts(const QString&) { return {}; }

QStringList DoctorSerialPorts()
{
    QStringList ports;
    for (const TSystemPort& port : SystemSerialPorts()) ports << port.Name;
    return ports;
}
