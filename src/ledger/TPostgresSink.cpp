#include "ledger/TPostgresSink.h"

#include <QCoreApplication>
#include <QDir>
#include <QUrl>

namespace {

const QLatin1String Scheme("postgresql://");

// The key of the lock two programs making the tables take turns on.
constexpr qint64 TablesLockKey = 0x54616c796e;  // "Talyn"

}  // namespace

bool ParsePostgresTarget(const QString& target, TPostgresTarget* parsed, QString* error)
{
    *error = QCoreApplication::translate(
        "TPostgresSink", "a PostgreSQL ledger is written postgresql://USER@HOST[:PORT]/DB");
    if (!target.startsWith(Scheme)) return false;
    const QString rest = target.mid(Scheme.size());
    const int slash = int(rest.indexOf(QLatin1Char('/')));
    const int at = int(rest.lastIndexOf(QLatin1Char('@'), slash));
    if (slash < 0 || at <= 0) return false;
    const QString userInfo = rest.left(at);
    QString hostPort = rest.mid(at + 1, slash - at - 1);
    const int colon = int(userInfo.indexOf(QLatin1Char(':')));
    parsed->User = QUrl::fromPercentEncoding(userInfo.left(colon).toUtf8());
    parsed->Password = colon < 0 ? QString() : QUrl::fromPercentEncoding(userInfo.mid(colon + 1).toUtf8());
    const int portColon = int(hostPort.lastIndexOf(QLatin1Char(':')));
    if (portColon >= 0 && !hostPort.endsWith(QLatin1Char(']'))) {
        bool ok = false;
        parsed->Port = hostPort.mid(portColon + 1).toInt(&ok);
        if (!ok || parsed->Port <= 0 || parsed->Port > 65535) return false;
        hostPort.truncate(portColon);
    }
    parsed->Host = QUrl::fromPercentEncoding(hostPort.toUtf8());
    parsed->Database = QUrl::fromPercentEncoding(rest.mid(slash + 1).toUtf8());
    if (parsed->User.isEmpty() || parsed->Host.isEmpty() || parsed->Database.isEmpty()) return false;
    error->clear();
    return true;
}

QString TPostgresSink::Name() const
{
    const QString password = Target.Password.isEmpty() ? QString() : QStringLiteral(":***");
    const QString host = QString::fromUtf8(QUrl::toPercentEncoding(Target.Host));
    // Put together piece by piece: the host's %2F must not be read as a place marker.
    return QStringLiteral("postgresql://") + Target.User + password + QLatin1Char('@') + host + QLatin1Char(':') +
           QString::number(Target.Port) + QLatin1Char('/') + Target.Database;
}

QString TPostgresSink::FallbackFile() const
{
    // Made absolute from the current directory, so that a warning names the full path.
    return QDir::current().absoluteFilePath(QStringLiteral("talyn-report-unsent.jsonl"));
}

void TPostgresSink::Configure(QSqlDatabase& db) const
{
    db.setHostName(Target.Host);
    db.setPort(Target.Port);
    db.setUserName(Target.User);
    db.setPassword(Target.Password);
    db.setDatabaseName(Target.Database);
    // Only errors come back: the server's notices ("already exists,
    // skipping") would otherwise land on standard error.
    db.setConnectOptions(QStringLiteral("connect_timeout=%1;application_name=talyn;options=-cclient_min_messages=error")
                             .arg(ConnectTimeoutS));
}

QStringList TPostgresSink::BeginWrite() const
{
    // The lock belongs to the transaction, so BEGIN must come first; commit or rollback releases
    // it, and a second program waits here until then.
    return {QStringLiteral("BEGIN"), QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(TablesLockKey)};
}
