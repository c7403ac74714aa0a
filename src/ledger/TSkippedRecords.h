#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

// The lines (or rows) of a ledger that hold no run and that `talyn history`
// passes over, by why: told to the operator, never silently dropped.
class TSkippedRecords {
public:
    enum TWhy {
        NotJson, // a line torn by a program that stopped half-way, or text of another kind
        NotAnObject, // JSON, but a list, a number, a text
        NoResult, // an object without the run's result ({})
        TooLong, // a line longer than MaxRecordBytes, never read whole
    };
    // No record of a run comes near this; a longer line is passed over
    // without being held in memory.
    static constexpr qint64 MaxRecordBytes = 1024 * 1024;

    // The record of one line of JSON, or why it is none. An empty line is
    // nothing at all (false, and nothing noted).
    bool Take(const QByteArray& line, qint64 lineNumber, QJsonObject* record);
    void Note(TWhy why, qint64 lineNumber);
    bool Empty() const { return Lines.empty(); }
    // "3 lines that hold no run: 2 not JSON (lines 4, 9), 1 longer than
    // 1 MiB (line 7)";
    // one and several name what was skipped ("line" and "lines", "row" and
    // "rows"), in the language installed. Empty when none.
    QString Text(const QString& one, const QString& several) const;

private:
    std::map<TWhy, std::vector<qint64>> Lines;
};
