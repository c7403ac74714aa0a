#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/PortRefusal.h"

// What the system tells about one serial port besides its owner and mode:
// its driver, who holds it, and the services known to grab new ports. Read
// under SystemRoot(), so that a prepared folder can stand for the system.

// A process: its id and command name (empty when unknown).
using TPortProcess = TPortHolder;

struct TPortFacts {
    bool Known = false;     // this system can tell (false: the facts below are empty)
    bool Exists = false;    // the port's device file is there
    bool CharDevice = false;  // ... and is a device (not a plain file)
    TPortNode Node = TPortNode::Missing;  // what is behind the port's path
    // A prepared system (a folder standing for it) holds plain files where
    // the running system has device nodes: such a file stands for the port.
    bool StandIn = false;
    QString Driver;         // ftdi_sio, cp210x, ch341-uart, cdc_acm, serial8250, pty; empty when unknown
    bool Usb = false;       // an adapter on the USB
    int LatencyTimerMs = -1;  // FTDI adapters: the latency timer; -1 when the driver has none
    QString LatencyTimerPath;  // where the system sets it
    QString LockFile;       // a lock file naming the port, empty when there is none
    TPortProcess LockOwner;  // the process the lock file names (Pid 0: none named)
    bool LockOwnerAlive = false;
    std::vector<TPortProcess> OpenBy;  // processes that have the port open, this one left out
    bool ProcessesHidden = false;  // some processes could not be looked into (another user's)
    bool ModemManagerRunning = false;
    bool ModemManagerIgnores = false;  // the udev property ID_MM_DEVICE_IGNORE is set on the port
    bool BrlttyRunning = false;
};

TPortFacts GatherPortFacts(const QString& devicePath);

// The serial ports of the system, as device paths (/dev/ttyUSB0), in order.
QStringList DoctorSerialPorts();
