#pragma once

#include <QString>
#include <vector>

// How the station tells that a device is in a socket.
enum class TPresence {
    Path, // the socket's path appears when a device is plugged in
    Answer, // the path is always there (the fixture keeps its adapter): a device is there while it answers
};

// One labelled socket of the fixture.
struct TSocket {
    QString Label; // A1
    QString Path; // an absolute path, or a port name of the system's list (COM5)
    int Line = 0; // where the file names it
};

// A station as its file describes it: INI text with Windows profile rules,
//   [Station]
//   Name=Line 2, station 1           default: the file's name without its suffix
//   Package=talyn-2.16.fwp           required
//   PackageSHA256=<64 hex digits>    default: none (any package)
//   Ledger=sqlite:line2.db           default: sqlite: and the file's name with .db, beside it
//   Presence=path|answer             default: path
//   Timeout=30                       default: 30 (seconds for a device to answer)
//   SkipUnchanged=0                  default: 0
//   [Sockets]
//   A1=/dev/serial/by-path/...       at least one: LABEL=path, or a port name (COM5)
// Paths are relative to the file's folder; a value without a folder is a port
// name of the system's list.
struct TStationFile {
    static constexpr int DefaultTimeoutSeconds = 30;
    static constexpr int MostTimeoutSeconds = 24 * 60 * 60;
    static constexpr int Sha256Digits = 64;

    QString File; // as given
    QString Name;
    QString Package; // absolute
    QString PackageSha256; // lower-case hex; empty when not pinned
    QString Ledger; // a ledger target: a file, sqlite:PATH or postgresql://...
    TPresence Presence = TPresence::Path;
    int TimeoutSeconds = DefaultTimeoutSeconds;
    bool SkipUnchanged = false;
    std::vector<TSocket> Sockets; // in the file's order
};

// Reads and checks the station file. False with a one-line reason that names
// the file and, where there is one, the line ("line2.station:7: ...").
bool ReadStationFile(const QString& path, TStationFile* station, QString* error);
