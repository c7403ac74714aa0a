#pragma once

#include <QSqlDatabase>
#include <QStringList>
#include <functional>

#include "ledger/TLedgerSink.h"
#include "ledger/TSkippedRecords.h"

// A ledger in a database, through Qt SQL: a table of runs, one row per
// record with its fields as columns and the whole record as JSON, and a
// table that keeps the version of that layout. Every value is bound, never
// written into the SQL text. The connection belongs to the thread that
// opened it.
class TSqlSink : public TLedgerSink {
public:
    ~TSqlSink() override;

    bool Open(QString* error) override;
    bool Write(const QJsonObject& record, TWaitGate& gate, QString* error) override;
    bool Read(const THistoryQuery& query, QList<QJsonObject>* records, QString* error) override;
    QString Skipped() const override;

protected:
    // The driver's name, and its connection settings made on db.
    virtual QString Driver() const = 0;
    virtual void Configure(QSqlDatabase& db) const = 0;
    // Right after connecting (SQLite: write-ahead logging).
    virtual bool AfterConnect(QSqlDatabase& db, QString* error) const;
    // The statements that start a transaction that writes, so that two
    // programs making the tables at once take turns.
    virtual QStringList BeginWrite() const = 0;
    // The statements that start the transaction of one record.
    virtual QStringList BeginRecord() const { return BeginWrite(); }
    // Column types that differ between the databases.
    virtual QString IdColumn() const = 0;
    virtual QString JsonType() const = 0;
    // The placeholder of the record's JSON (a cast where the type needs one).
    virtual QString JsonPlaceholder() const { return QStringLiteral("?"); }

private:
    bool Connect(QString* error);
    // Makes the tables when missing, or upgrades those of an earlier
    // version, within one transaction.
    bool MakeTables(QString* error);
    // Brings the tables of that earlier version to this program's, inside
    // the transaction of MakeTables.
    bool Upgrade(int version, QString* error);
    // Runs the statements of one transaction after those of begin; rolls
    // back on a failure, and in place of the commit when the record's gate
    // (if any) was withdrawn meanwhile.
    bool Transaction(const QStringList& begin, const std::function<bool(QString*)>& work, const TWaitGate* gate,
                     QString* error);

    QString ConnectionName;
    TSkippedRecords Passed;
};
