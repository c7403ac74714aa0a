#pragma once

#include <QString>

#include "platform/PortRefusal.h"

// Why the device search passed over one port.
enum class TPassReason {
    None, // no reason was given
    NotAPortName, // the name cannot be turned into a device path
    NotOpened, // the port could not be opened: its refusal tells why
    NoAnswer, // the port opened, but no device answered
    Other, // another reason (an answer that names no known device)
};

// A port the device search passed over, and why: as a value, and as the
// search reports it ("could not open: ...", "no answer to the handshake").
struct TPassedPort {
    QString Port;
    TPassReason Why = TPassReason::None;
    TOpenRefusal Refusal; // NotOpened: what the port said
    QString Reason; // for display only
};

// What kept the device from being found on one port.
enum class TPortObstacle {
    NotAPortName, // the name cannot be turned into a device path
    Missing, // nothing is behind the device path
    NoPermission, // the port is there, but the user may not open it
    InUse, // the port is there, but another program holds it
    NotSerialPort, // something is behind the path, but not a serial port
    NotOpened, // the port is there, but the system refused it otherwise
    NoAnswer, // the port opened, but no device answered
    PassedOver, // another reason (an answer that names no known device)
    NotFound, // no reason was given
};

struct TPortHint {
    TPortObstacle Obstacle;
    QString Text; // one line that says what to do, without the program's name
};

// The obstacle of a port the device was not found on.
TPortObstacle PortObstacle(const TPassedPort& passed);

// The hint for a port the device was not found on.
TPortHint PortHint(const TPassedPort& passed);

// True for the obstacles of a port that could not be opened.
inline bool PortNotOpened(TPortObstacle obstacle)
{
    return obstacle == TPortObstacle::NoPermission || obstacle == TPortObstacle::InUse
        || obstacle == TPortObstacle::NotSerialPort || obstacle == TPortObstacle::NotOpened;
}
