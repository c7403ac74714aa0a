#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

// The columns a database ledger keeps of each record, beside the whole
// record as JSON, and the version of that layout: version 1 kept no socket,
// version 2 keeps the socket's label.

constexpr int LedgerSchemaVersion = 2;

// The column a version-1 ledger lacks, added when it is upgraded.
inline constexpr const char* LedgerSocketColumn = "socket";

// The record's own fields as the values of the columns, in the order of
// LedgerColumnNames(): start_time, end_time, station, slot, socket, command,
// result, failure, device_version, device_date, package_sha256,
// package_name, package_vers. An absent field is an empty value (NULL).
QStringList LedgerColumnNames();
QStringList LedgerColumnValues(const QJsonObject& record);

// Which runs `talyn history` asks for.
struct THistoryQuery {
    QString SinceUtc;  // ISO 8601 UTC; runs that started then or later; empty = all
    QString UntilUtc;  // ISO 8601 UTC; runs that started before then; empty = all
    QString Slot;      // only this slot or port, or a slot whose path ends in it; empty = all
};

// Whether a record answers the query (for ledgers that cannot ask by
// themselves, and to settle what a database's own narrowing let through).
bool MatchesQuery(const QJsonObject& record, const THistoryQuery& query);
// The slot of a record: the station's slot, or the port of a command.
QString RecordSlot(const QJsonObject& record);
// The socket of a record: its label, or its slot when it has none.
QString RecordSocket(const QJsonObject& record);
// Whether a slot asked for names a record's slot: the slot as the station
// printed it (slots/s3), or its last path component (s3).
bool SlotAnswers(const QString& recordSlot, const QString& asked);
