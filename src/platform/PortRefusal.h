#pragma once

#include <QString>
#include <QtGlobal>

// Why a serial port could not be opened, as a value: what the system found
// behind the path, who holds the port when another program does, and the
// system's own words, which are only ever shown, never read back.

// What is behind a port's path.
enum class TPortNode {
    Missing, // nothing (or a symbolic link that leads nowhere)
    Device, // a character device: a serial port, a terminal, /dev/null
    RegularFile,
    Folder,
    Pipe, // a named pipe (FIFO)
    BlockDevice, // a disk or a loop device
    Socket,
    Other,
};

// What is behind the path on this system. Follows symbolic links.
TPortNode PortNodeAt(const QString& path);

// The node in a few words for the operator: "a regular file", "a folder".
QString PortNodeText(TPortNode node);

enum class TPortRefusal {
    None, // the port opened, or no open was tried
    Missing, // nothing is behind the port's path
    Permission, // the port is there, but this user may not open it
    HeldElsewhere, // the port is there, but another program holds it
    NotSerialPort, // something is behind the path, but not a serial port
    Other, // the system refused it for another reason
};

// A program that holds a port, where the system tells which one.
struct TPortHolder {
    qint64 Pid = 0; // 0: the system does not tell
    QString Name; // its command name; empty when unknown
};

// The program in a few words: "talyn (process 1234)", "process 1234"; empty
// when unknown.
QString PortHolderText(const TPortHolder& holder);

struct TOpenRefusal {
    TPortRefusal Kind = TPortRefusal::None;
    TPortNode Node = TPortNode::Device; // NotSerialPort: what is there instead
    TPortHolder Holder; // HeldElsewhere: who, where the system tells
    QString SystemText; // the system's words, for display only
};
