#pragma once

#include <QString>

// A pseudo-terminal pair standing for a serial line: the master is the far
// end of the line, the slave (PortPath) is what the flasher opens. Both sides
// are raw from the start, so nothing is echoed or translated. The slave is
// held open here so the line stays up while the flasher has it closed.
struct TPtyPair {
    int Master = -1;
    int Slave = -1;
    QString PortPath;

    // extraFlags are added to O_RDWR | O_NOCTTY for both sides (O_NONBLOCK, O_CLOEXEC).
    bool Open(int extraFlags = 0);
    void Close();
};

// Raw mode: no echo, no line editing, no CR/LF translation.
void MakeRawLine(int fd);
