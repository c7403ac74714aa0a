#pragma once

#include "ledger/TSqlSink.h"

// Where a PostgreSQL ledger is: postgresql://USER[:PASSWORD]@HOST[:PORT]/DB.
// HOST may be a folder holding the server's socket, written with %2F for
// each slash (postgresql://me@%2Frun%2Fpostgresql/line).
struct TPostgresTarget {
    QString User;
    QString Password;
    QString Host;
    int Port = 5432;
    QString Database;
};

// Reads a postgresql:// target; false with the reason.
bool ParsePostgresTarget(const QString& target, TPostgresTarget* parsed, QString* error);

// The ledger in a PostgreSQL database, so that every station of a line
// writes into one. The password, if any, is never shown.
class TPostgresSink : public TSqlSink {
public:
    static constexpr int ConnectTimeoutS = 10;

    explicit TPostgresSink(const TPostgresTarget& target) : Target(target) {}

    QString Name() const override;
    QString LocalFile() const override { return {}; }
    QString FallbackFile() const override;

protected:
    QString Driver() const override { return QStringLiteral("QPSQL"); }
    void Configure(QSqlDatabase& db) const override;
    // Two programs making the tables at once take turns on a lock of the
    // transaction.
    QStringList BeginWrite() const override;
    // A record takes no lock: stations append at once.
    QStringList BeginRecord() const override { return {QStringLiteral("BEGIN")}; }
    QString IdColumn() const override { return QStringLiteral("BIGSERIAL PRIMARY KEY"); }
    QString JsonType() const override { return QStringLiteral("JSONB"); }
    QString JsonPlaceholder() const override { return QStringLiteral("CAST(? AS JSONB)"); }

private:
    TPostgresTarget Target;
};
