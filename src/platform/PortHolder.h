#pragma once

#include <QString>

#include "platform/PortRefusal.h"

// Who holds a serial port, where the system tells: the lock file a program
// took for the port, and the locks the system keeps on open files. Read
// under SystemRoot(), so that a prepared folder can stand for the system.

struct TPortLockFile {
    QString Path; // "/run/lock/LCK..ttyUSB0"; empty when there is none
    TPortHolder Owner; // the process it names (Pid 0: none named)
    bool OwnerAlive = false;
};

// The lock file that names the port, in the system's lock folders.
TPortLockFile FindPortLockFile(const QString& devicePath);

// The program that holds the port: the process that locked the device
// itself, else the running process that its lock file names. Pid 0 when the
// system does not tell.
TPortHolder FindPortHolder(const QString& devicePath);

// The command name of a process; empty when unknown.
QString ProcessName(qint64 pid);
