#pragma once

#include "ledger/TLedgerSink.h"
#include "ledger/TSkippedRecords.h"

// The ledger as a JSON Lines file: one compact JSON object per line,
// appended under an exclusive lock on the file, so that runs and programs
// sharing the file never mix or tear their lines.
class TJsonLinesSink : public TLedgerSink {
public:
    // How long a record waits for another program's lock on the file.
    static constexpr int LockWaitMs = 10000;

    explicit TJsonLinesSink(const QString& path) : Path(path) {}

    QString Name() const override { return Path; }
    QString LocalFile() const override { return Path; }
    QString FallbackFile() const override { return Path + QStringLiteral(".unsent.jsonl"); }
    bool Open(QString* error) override;
    bool Write(const QJsonObject& record, TWaitGate& gate, QString* error) override;
    // Lines that hold no run (a line torn by an older program, an object
    // without a result, a line too long to be a record) are passed over and
    // told by Skipped().
    bool Read(const THistoryQuery& query, QList<QJsonObject>* records, QString* error) override;
    QString Skipped() const override;

private:
    QString Path;
    TSkippedRecords Passed;
};

// The record as one line of JSON Lines, with its line end.
QByteArray JsonLine(const QJsonObject& record);
