#pragma once

#include "ledger/TSqlSink.h"

// The ledger in an SQLite database file (sqlite:PATH), in write-ahead
// logging mode so that several programs write into it at once; a writer
// waits for another's transaction a bounded time.
class TSqliteSink : public TSqlSink {
public:
    static constexpr int BusyWaitMs = 10000;
    static constexpr int SwitchAttempts = 5;

    explicit TSqliteSink(const QString& path) : Path(path) {}

    QString Name() const override { return QStringLiteral("sqlite:") + Path; }
    QString LocalFile() const override { return Path; }
    QString FallbackFile() const override { return Path + QStringLiteral(".unsent.jsonl"); }
    bool Open(QString* error) override;
    bool Read(const THistoryQuery& query, QList<QJsonObject>* records, QString* error) override;

protected:
    QString Driver() const override { return QStringLiteral("QSQLITE"); }
    void Configure(QSqlDatabase& db) const override;
    bool AfterConnect(QSqlDatabase& db, QString* error) const override;
    QStringList BeginWrite() const override { return {QStringLiteral("BEGIN IMMEDIATE")}; }
    QString IdColumn() const override { return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"); }
    QString JsonType() const override { return QStringLiteral("TEXT"); }

private:
    QString Path;
};
