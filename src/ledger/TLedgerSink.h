#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include "ledger/LedgerColumns.h"

class TWaitGate;

// Where the records of device runs are kept: a JSON Lines file, or a
// database. A sink is used from one thread only, the ledger writer's, from
// Open() on.
class TLedgerSink {
public:
    virtual ~TLedgerSink() = default;

    // The ledger as the operator named it, fit to be shown (never a password).
    virtual QString Name() const = 0;
    // The local file the ledger is kept in, if any, so that it can be told
    // apart from the package.
    virtual QString LocalFile() const = 0;
    // Where the records that cannot be written go instead (JSON Lines).
    virtual QString FallbackFile() const = 0;
    // Before any device is touched: whether records can be written; makes
    // what is missing (tables). False with the reason.
    virtual bool Open(QString* error) = 0;
    // Writes one record whole, or nothing of it. A wait for other writers
    // is bounded and ends early when the gate is stopped. False with the
    // reason.
    virtual bool Write(const QJsonObject& record, TWaitGate& gate, QString* error) = 0;
    // The records that answer the query, oldest first, without making or
    // changing anything. False with the reason.
    virtual bool Read(const THistoryQuery& query, QList<QJsonObject>* records, QString* error) = 0;
    // What the last Read passed over as holding no run, and why, for the
    // operator ("2 lines that hold no run: ..."); empty when nothing.
    virtual QString Skipped() const { return QString(); }
};
