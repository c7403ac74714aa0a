#include "ledger/TSqliteSink.h"

#include <QSqlError>
#include <QSqlQuery>

#include "ledger/LedgerFile.h"
#include "platform/RecordFile.h"

void TSqliteSink::Configure(QSqlDatabase& db) const
{
    db.setDatabaseName(Path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyWaitMs));
}

namespace {

// The journal mode a statement answers, lower case; empty when it failed,
// with the database's words in *failure.
QString JournalMode(QSqlQuery& query, const QString& statement, QString* failure)
{
    QString mode;
    if (query.exec(statement) && query.next())
        mode = query.value(0).toString().toLower();
    else
        *failure = query.lastError().text().simplified();
    query.finish();
    return mode;
}

}  // namespace

bool TSqliteSink::AfterConnect(QSqlDatabase& db, QString* error) const
{
    // Write-ahead logging lets several programs write at once without
    // waiting on each other's readers. Switching to it needs the file to
    // itself: two programs opening a new ledger at once may see the switch
    // refused as locked while the other one makes it (SQLite refuses at once
    // where waiting could deadlock), and a connection learns that the file is
    // already WAL only when it next reads the file. So read the file (which
    // waits out the other's lock through the busy time-out) and ask again.
    // A file that still keeps its rollback journal is written all the same,
    // one program at a time under the busy time-out: WAL is what we ask for,
    // not what a record needs. Only a database that cannot be read is refused.
    QSqlQuery query(db);
    // A station appends one record at a time for hours, and an append reads
    // and writes a handful of pages: a page cache of 128 KiB (SQLite's own is
    // 2 MB, filled as the file grows) keeps the program's memory flat.
    query.exec(QStringLiteral("PRAGMA cache_size=-128"));
    query.finish();
    const QString wal = QStringLiteral("wal");
    QString failure;
    for (int attempt = 0; attempt < SwitchAttempts; ++attempt) {
        if (JournalMode(query, QStringLiteral("PRAGMA journal_mode=WAL"), &failure) == wal) return true;
        failure.clear();
        const bool read = query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        if (!read)
            failure = query.lastError().text().simplified();
        query.finish();
        if (read && JournalMode(query, QStringLiteral("PRAGMA journal_mode"), &failure) == wal) return true;
    }
    if (failure.isEmpty()) return true;
    *error = failure;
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
    return ReadableLedgerFile(Path, error) && TSqlSink::Read(query, records, error);
}
