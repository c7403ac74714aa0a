#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// A file that records are appended to, one per line, and that other runs and
// other programs append to as well (the report). A record goes in whole or
// not at all.
class TRecordFile {
public:
    TRecordFile() = default;
    ~TRecordFile() { Close(); }
    TRecordFile(const TRecordFile&) = delete;
    TRecordFile& operator=(const TRecordFile&) = delete;

    // Opens the file for appending, creating it when missing. Never waits: a
    // FIFO, a device or a folder is refused as it is met, without waiting
    // for a reader. False with the reason.
    bool Open(const QString& path, QString* error);
    bool IsOpen() const { return Handle != -1; }
    // The open handle, for FileLock.h.
    qintptr NativeHandle() const { return Handle; }
    // Appends line (which ends with its own line end) as one record, on a
    // line of its own even when the file does not end with a line end. The
    // caller holds the file's lock. When the write fails half-way (a full
    // disk), the file is cut back to the length it had, and false with the
    // reason.
    bool AppendWhole(const QByteArray& line, QString* error);
    void Close();

private:
    qintptr Handle = -1;
};

// Whether records could be appended at path, found without writing to it or
// making it: an existing regular file this process may write, or a missing
// one in a folder it may write in. False with the reason ("it is a folder",
// "it is not a regular file", "the folder ... does not exist", or the
// system's own words, such as "Read-only file system").
bool CheckRecordPath(const QString& path, QString* why);

// The reasons a path takes no records, in the operator's words.
QString FolderRefusal(); // "it is a folder"
QString NotRegularRefusal(); // "it is not a regular file"
QString NoFolderRefusal(const QString& folder); // "the folder ... does not exist"

// Whether the two paths name one existing file, whatever the spelling, and
// through symbolic or hard links.
bool SameFile(const QString& first, const QString& second);
