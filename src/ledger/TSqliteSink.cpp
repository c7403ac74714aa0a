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

namespace {

bool JournalIsWal(QSqlQuery& query, const QString& statement)
{
    return query.exec(statement) && query.next() &&
           query.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
}

}  // namespace

bool TSqliteSink::AfterConnect(QSqlDatabase& db, QString* error) const
{
    // Switching to write-ahead logging needs the file to itself, and SQLite
    // does not wait for that: two programs opening a new ledger at once may
    // see the switch refused while the other one makes it, and a connection
    // learns that the file is already WAL only when it next reads the file.
    // The mode is the file's, so what counts is that it is WAL afterwards:
    // read the file (which waits out the other's lock through the busy
    // time-out) and ask again, a few times.
    QSqlQuery query(db);
    const QString current = QStringLiteral("PRAGMA journal_mode");
    const QString read = QStringLiteral("SELECT count(*) FROM sqlite_master");
    for (int attempt = 0; attempt < SwitchAttempts; ++attempt) {
        if (JournalIsWal(query, QStringLiteral("PRAGMA journal_mode=WAL"))) return true;
        if (!query.exec(read)) break;
        query.finish();
        if (JournalIsWal(query, current)) return true;
    }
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
