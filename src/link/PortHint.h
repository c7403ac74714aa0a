#pragma once

#include <QString>

// What kept the device from being found on one port, as told by the reason
// the device search gave for passing the port over.
enum class TPortObstacle {
    NotAPortName, // the name cannot be turned into a device path
    Missing,      // nothing is behind the device path
    NoPermission, // the port is there, but the user may not open it
    InUse,        // the port is there, but another program holds it
    NoAnswer,     // the port opened, but no device answered
    PassedOver,   // another reason (an answer that names no known device)
    NotFound,     // no reason was given
};

// A port the device search passed over, and why ("could not open: ...",
// "no answer to the handshake", ...).
struct TPassedPort {
    QString Port;
    QString Reason;
};

struct TPortHint {
    TPortObstacle Obstacle;
    QString Text; // one line that says what to do, without the program's name
};

// The hint for a port the device was not found on, from the search's reason.
TPortHint PortHint(const QString& port, const QString& reason);

// True for the obstacles of a port that is there but could not be opened.
inline bool PortNotOpened(TPortObstacle obstacle)
{
    return obstacle == TPortObstacle::NoPermission || obstacle == TPortObstacle::InUse;
}
