/*
 * Chooses the kind of ledger from the target's prefix, and masks the target for display.
 */
#include "ledger/LedgerTarget.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include "ledger/TJsonLinesSink.h"
#include "ledger/TPostgresSink.h"
#include "ledger/TSqliteSink.h"

// The prefixes are matched with case, and whatever has neither is taken as a file path. The error
// is written only when null is returned for a malformed database target.
std::unique_ptr<TLedgerSink> MakeLedgerSink(const QString& target, QString* error)
{
    const QLatin1String sqlite("sqlite:");
    if (target.startsWith(sqlite)) {
        const QString path = target.mid(sqlite.size());
        if (path.isEmpty()) {
            *error = QCoreApplication::translate("LedgerTarget", "an SQLite ledger is written sqlite:PATH");
            return nullptr;
        }
        return std::make_unique<TSqliteSink>(path);
    }
    if (target.startsWith(QLatin1String("postgresql:"))) {
        TPostgresTarget parsed;
        if (!ParsePostgresTarget(target, &parsed, error)) return nullptr;
        return std::make_unique<TPostgresSink>(parsed);
    }
    return std::make_unique<TJsonLinesSink>(target);
}

QString ShownLedgerTarget(const QString& target)
{
    if (!target.startsWith(QLatin1String("postgresql:"))) return target;
    QString shown = target;
    // Group 1 keeps the scheme and user, and only the text between the colon and the @ is
    // replaced. A port's colon comes after the @, so a target with a port but no password is left
    // unchanged.
    static const QRegularExpression password(QStringLiteral("^(postgresql://[^:@/]*):[^@/]*@"));
    return shown.replace(password, QStringLiteral("\\1:***@"));
}
