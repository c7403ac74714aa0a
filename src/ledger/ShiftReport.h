#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <vector>

// The runs of a ledger summed up by group: a shift's report.

enum class TShiftGroup { Socket, Reason, Hour, Day };

// The group a name asks for ("socket", "reason", "hour", "day"); false for
// any other name.
bool ReadShiftGroup(const QString& name, TShiftGroup* group);
// The name of a group, as ReadShiftGroup reads it.
QString ShiftGroupName(TShiftGroup group);

// One group's figures. The cycle times are of the runs whose record has both
// its start and its end; Timed is how many, and the figures are 0 without any.
struct TShiftRow {
    QString Group; // the socket, the reason, the hour or the day; empty = none
    int Runs = 0;
    int Passed = 0; // stopped runs count as failed
    int Timed = 0;
    qint64 MedianMs = 0; // the middle cycle time (the mean of the two middle ones for an even count)
    qint64 P95Ms = 0; // the cycle time 95 runs of 100 stay within (nearest rank)
};

// One row per group: sockets (the socket's label, or the slot of a record
// without one) and reasons (the failure's line as the record keeps it, less
// its leading blanks; none for a passed run) in order of their names, save
// that reasons come most frequent first; hours (2027-01-01T06:00Z) and days
// (2027-01-01) of the start, in UTC, oldest first.
std::vector<TShiftRow> ShiftReport(const QList<QJsonObject>& records, TShiftGroup by);

// Milliseconds from a record's start to its end; -1 when it lacks either.
qint64 CycleMs(const QJsonObject& record);
