#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

enum class TRegularFileRead {
    Ready, // the whole file is read
    Missing, // no such file, or no such folder on its way
    CannotOpen, // there, but not allowed to be opened (or not looked at)
    NotRegular, // a FIFO or pipe, a device (/dev/zero, NUL, CON), a folder: refused without reading
    ReadFailed, // a read error, or a file larger than the limit
};

// Reads a regular file whole, up to maxBytes. Anything else is refused
// without a read that could block or never end: the path is looked at before
// it is opened, the open does not wait, and what was opened is looked at
// again, in case the path changed in between. On any failure bytes is empty.
TRegularFileRead ReadRegularFile(const QString& path, qint64 maxBytes, QByteArray& bytes);

// For the two sides of ReadRegularFile: reads an open file to its end,
// expecting size bytes; a file that grows meanwhile is read on, up to
// maxBytes. readSome reads up to the given count into the given place and
// returns how many bytes it read, 0 at the end, or -1 on an error.
TRegularFileRead ReadToEnd(
    qint64 size, qint64 maxBytes, QByteArray& bytes, const std::function<qint64(char*, qint64)>& readSome);
