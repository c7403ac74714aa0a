/*
 * Keeps run records as rows of a table, reached through a Qt SQL connection that the methods look
 * up by ConnectionName. Opening connects and then makes or upgrades the tables in one transaction;
 * writing and reading only connect again when the connection is closed, so the tables must exist
 * by then. Writing stores a record as column values plus its whole JSON; reading parses that JSON
 * back and uses the columns just to filter and sort. The subclass supplies the driver, its
 * settings and the SQL that differs between databases.
 */
#include "ledger/TSqlSink.h"

#include "ledger/TWaitGate.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <atomic>

#include "platform/SqlDriverPackage.h"

namespace {

QString ErrorText(const QSqlError& error)
{
    // The server's words may run over several lines: one line of them.
    const QString text = error.text().simplified();
    return text.isEmpty() ? QCoreApplication::translate("TSqlSink", "the database gave no reason") : text;
}

// Runs a statement, prepared with its values bound in order when it has
// any (PostgreSQL prepares no BEGIN or COMMIT).
bool Run(QSqlQuery& query, const QString& statement, const QVariantList& values, QString* error)
{
    if (values.isEmpty()) {
        if (query.exec(statement)) return true;
        *error = ErrorText(query.lastError());
        return false;
    }
    if (!query.prepare(statement)) {
        *error = ErrorText(query.lastError());
        return false;
    }
    for (const QVariant& value : values) query.addBindValue(value);
    if (!query.exec()) {
        *error = ErrorText(query.lastError());
        return false;
    }
    return true;
}

// An empty text is stored as NULL, typed as a string so that the driver still knows what kind of
// value it binds.
QVariant TextOrNull(const QString& text) { return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : text; }

}  // namespace

TSqlSink::~TSqlSink()
{
    if (ConnectionName.isEmpty()) return;
    // The handle that database() returns is a temporary, gone before the next line: Qt wants no
    // QSqlDatabase object or query left on a connection when it is removed.
    QSqlDatabase::database(ConnectionName, false).close();
    QSqlDatabase::removeDatabase(ConnectionName);
}

bool TSqlSink::AfterConnect(QSqlDatabase&, QString*) const { return true; }

bool TSqlSink::Connect(QString* error)
{
    if (ConnectionName.isEmpty()) {
        // Asked first: adding a connection with a driver that is missing
        // fills standard error with Qt's own warnings.
        if (!QSqlDatabase::isDriverAvailable(Driver())) {
            *error = QCoreApplication::translate("TSqlSink", "the Qt SQL driver %1 is not installed: %2")
                         .arg(Driver(), SqlDriverInstallAdvice(Driver()));
            return false;
        }
        // Qt finds connections by name across the whole program, so the counter gives each sink
        // its own: talyn-ledger-1, then talyn-ledger-2. It is atomic, so sinks that connect from
        // different threads at once still get different names.
        static std::atomic<int> made{0};
        ConnectionName = QStringLiteral("talyn-ledger-%1").arg(++made);
        QSqlDatabase db = QSqlDatabase::addDatabase(Driver(), ConnectionName);
        if (!db.isValid()) {
            *error = QCoreApplication::translate("TSqlSink", "the Qt SQL driver %1 cannot be loaded: %2")
                         .arg(Driver(), SqlDriverInstallAdvice(Driver()));
            return false;
        }
        Configure(db);
    }
    QSqlDatabase db = QSqlDatabase::database(ConnectionName, false);
    if (db.isOpen()) return true;
    if (!db.open()) {
        *error = ErrorText(db.lastError());
        return false;
    }
    // Closed again on failure, as a connection left open would pass the isOpen check next time and
    // be used without this set-up.
    if (!AfterConnect(db, error)) {
        db.close();
        return false;
    }
    return true;
}

bool TSqlSink::Transaction(const QStringList& begin, const std::function<bool(QString*)>& work,
                           const TWaitGate* gate, QString* error)
{
    QSqlDatabase db = QSqlDatabase::database(ConnectionName, false);
    QSqlQuery query(db);
    // A connection the server dropped has nothing to roll back.
    const auto rollBack = [&] {
        if (db.isOpen()) query.exec(QStringLiteral("ROLLBACK"));
        return false;
    };
    for (const QString& statement : begin)
        if (!Run(query, statement, {}, error)) return rollBack();
    // The work makes its own query on the same named connection, which puts its statements inside
    // this transaction; it fills error itself when it fails.
    if (!work(error)) return rollBack();
    // A record the writer gave up on while the database kept it waiting is
    // in the fallback file already: it is never committed as well.
    if (gate && gate->Withdrawn()) {
        *error = QCoreApplication::translate(
            "TSqlSink", "the record was set aside before the database answered");
        return rollBack();
    }
    // A commit that fails is rolled back too, so that the connection is not left inside a
    // transaction; rollBack returns false and leaves the commit's error text as it is.
    return Run(query, QStringLiteral("COMMIT"), {}, error) || rollBack();
}

bool TSqlSink::MakeTables(QString* error)
{
    return Transaction(
        BeginWrite(),
        [&](QString* why) {
            QSqlQuery query(QSqlDatabase::database(ConnectionName, false));
            QString columns;
            // Each name brings its own leading comma, so the list follows the id column directly:
            // names a and b give "id ..., a TEXT, b TEXT, record ...".
            for (const QString& name : LedgerColumnNames()) columns += QStringLiteral(", %1 TEXT").arg(name);
            if (!Run(query, QStringLiteral("CREATE TABLE IF NOT EXISTS talyn_schema (version INTEGER NOT NULL)"), {},
                     why) ||
                !Run(query,
                     QStringLiteral("CREATE TABLE IF NOT EXISTS talyn_runs (id %1%2, record %3 NOT NULL)")
                         .arg(IdColumn(), columns, JsonType()),
                     {}, why) ||
                !Run(query, QStringLiteral("CREATE INDEX IF NOT EXISTS talyn_runs_start ON talyn_runs (start_time)"),
                     {}, why) ||
                !Run(query, QStringLiteral("SELECT MAX(version) FROM talyn_schema"), {}, why))
                return false;
            // MAX over an empty table still gives one row, holding NULL: that marks tables without
            // a version yet, which get the current one and no upgrade.
            const QVariant version = query.next() ? query.value(0) : QVariant();
            if (version.isNull())
                return Run(query, QStringLiteral("INSERT INTO talyn_schema (version) VALUES (?)"),
                           {LedgerSchemaVersion}, why);
            if (version.toInt() > LedgerSchemaVersion) {
                *why = QCoreApplication::translate(
                    "TSqlSink", "its tables are of a later version (%1) than this program knows (%2)")
                           .arg(version.toInt())
                           .arg(LedgerSchemaVersion);
                return false;
            }
            return version.toInt() == LedgerSchemaVersion || Upgrade(version.toInt(), why);
        },
        nullptr, error);
}

bool TSqlSink::Upgrade(int version, QString* error)
{
    // Version 1 kept no socket: its rows keep theirs as they are, with an
    // empty socket (their records have none).
    QSqlQuery query(QSqlDatabase::database(ConnectionName, false));
    // CREATE TABLE IF NOT EXISTS leaves an existing table as it is, so the column that a version 1
    // table lacks is added here. Other earlier versions only have their number updated.
    if (version == 1 &&
        !Run(query, QStringLiteral("ALTER TABLE talyn_runs ADD COLUMN %1 TEXT").arg(QLatin1String(LedgerSocketColumn)),
             {}, error))
        return false;
    return Run(query, QStringLiteral("UPDATE talyn_schema SET version = ?"), {LedgerSchemaVersion}, error);
}

bool TSqlSink::Open(QString* error) { return Connect(error) && MakeTables(error); }

bool TSqlSink::Write(const QJsonObject& record, TWaitGate& gate, QString* error)
{
    if (!Connect(error)) return false;
    const QStringList names = LedgerColumnNames();
    QVariantList values;
    // Values are bound by position: LedgerColumnValues has to give them in the order of
    // LedgerColumnNames, with the JSON last, as in the statement below.
    for (const QString& value : LedgerColumnValues(record)) values << TextOrNull(value);
    values << QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact));
    const QString statement = QStringLiteral("INSERT INTO talyn_runs (%1, record) VALUES (%2%3)")
                                  .arg(names.join(QStringLiteral(", ")),
                                       QStringLiteral("?, ").repeated(int(names.size())), JsonPlaceholder());
    const auto insert = [&](QString* why) {
        QSqlQuery query(QSqlDatabase::database(ConnectionName, false));
        return Run(query, statement, values, why);
    };
    // Every failure, a withdrawn gate included, goes on to the close below, and the next Connect
    // opens and sets up the connection afresh.
    if (Transaction(BeginRecord(), insert, &gate, error)) return true;
    // A lost connection is made again for the next record.
    QSqlDatabase::database(ConnectionName, false).close();
    return false;
}

bool TSqlSink::Read(const THistoryQuery& query, QList<QJsonObject>* records, QString* error)
{
    // Cleared before connecting, so that Skipped tells of the latest read alone, even one that
    // failed.
    Passed = TSkippedRecords();
    if (!Connect(error)) return false;
    QStringList conditions;
    QVariantList values;
    if (!query.SinceUtc.isEmpty()) {
        conditions << QStringLiteral("start_time >= ?");
        values << query.SinceUtc;
    }
    if (!query.UntilUtc.isEmpty()) {
        conditions << QStringLiteral("start_time < ?");
        values << query.UntilUtc;
    }
    if (!query.Slot.isEmpty()) {
        // The slot as written, or a path that ends in it; MatchesQuery
        // decides on what this narrows down to.
        conditions << QStringLiteral("(slot = ? OR slot LIKE ? ESCAPE '!')");
        QString tail = query.Slot;
        // '!' is doubled first; done later, that would also double the escapes put before % and _.
        // The slot a_1 gives the pattern %/a!_1, in which _ matches only itself.
        tail.replace(QLatin1Char('!'), QStringLiteral("!!"))
            .replace(QLatin1Char('%'), QStringLiteral("!%"))
            .replace(QLatin1Char('_'), QStringLiteral("!_"));
        values << query.Slot << QStringLiteral("%/") + tail;
    }
    const QString where =
        conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    QSqlQuery rows(QSqlDatabase::database(ConnectionName, false));
    rows.setForwardOnly(true);
    if (!Run(rows, QStringLiteral("SELECT record FROM talyn_runs%1 ORDER BY start_time, id").arg(where), values, error))
        return false;
    // The number is the row's place in this result, counted from 1, not its id; rows that are not
    // appended count as well.
    for (qint64 number = 1; rows.next(); ++number) {
        QJsonObject record;
        if (Passed.Take(rows.value(0).toString().toUtf8(), number, &record) && MatchesQuery(record, query))
            records->append(record);
    }
    return true;
}

QString TSqlSink::Skipped() const
{
    return Passed.Text(
        QCoreApplication::translate("TSqlSink", "row"), QCoreApplication::translate("TSqlSink", "rows"));
}
