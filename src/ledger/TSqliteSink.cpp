#include "ledger/TSqliteSink.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include "platform/RecordFile.h"

void TSqliteSink::Configure(QSqlDatabase& db) const
{
    db.setDatabaseName(Path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyWaitMs));
}

bool TSqliteSink::AfterConnect(QSqlDatabase& db, QString* error) const
{
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) && query.next() &&
        query.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
        return true;
    *error = query.lastError().text().trimmed();
    if (error->isEmpty()) *error = QStringLiteral("it does not take write-ahead logging");
    return false;
}

bool TSqliteSink::Open(QString* error)
{
    // SQLite makes a missing file itself; what it is given must be a file
    // records can be written to, or a place to make one.
    return CheckRecordPath(Path, error) && TSqlSink::Open(error);
}

bool TSqliteSink::Read(const THistoryQuery& query, QList<QJsonObject>* records, QString* error)
{
    // Reading makes nothing: a missing file is not made empty.
    if (!QFileInfo(Path).isFile()) {
        *error = QStringLiteral("it does not exist");
        return false;
    }
    return TSqlSink::Read(query, records, error);
}
