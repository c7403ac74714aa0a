#pragma once

#include <QString>

// What a path leads to, its symbolic links followed: a station watches a
// folder of slots, and only a character device there can be a device to
// update; a regular file or a folder beside them (a ledger, notes) is not.
enum class TPathKind {
    Missing, // nothing there, or a link to nothing
    CharacterDevice, // a serial port, a pseudo-terminal
    RegularFile,
    Folder,
    Other, // a block device, a FIFO, a socket
};

TPathKind PathKindOf(const QString& path);
