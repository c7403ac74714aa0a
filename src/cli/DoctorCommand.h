#pragma once

#include <QStringList>

// talyn doctor [--port PORT ...]: for every serial port of the system, or the
// ports named, one line per check with its fix, then one line of the
// verdict. 0 when nothing blocks an update, 1 otherwise.
int RunDoctor(const QStringList& ports, qint32 baud);
