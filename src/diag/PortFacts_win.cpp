#include "diag/PortFacts.h"

#include <QSerialPortInfo>

// Windows keeps no lock files, no process table of open ports and none of
// the services that grab new ports on Linux: the facts stay unknown, and the
// doctor says so.
TPortFacts GatherPortFacts(const QString&) { return {}; }

QStringList SystemSerialPorts()
{
    QStringList ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) ports << info.portName();
    return ports;
}
