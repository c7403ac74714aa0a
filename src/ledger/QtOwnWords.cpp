/*
 * Undoes Qt's translation at the end of a message by translating each known phrase again and
 * comparing. It depends on the translators installed at the time of the call, so a message made
 * under another language may not be recognised.
 */
#include "ledger/QtOwnWords.h"

#include <QCoreApplication>

namespace {

// What Qt's files, SQLite and PostgreSQL drivers say, in their own words
// before translation, under their translation contexts.
struct TQtWords {
    const char* Context;
    const char* Words;
};
// Qt looks a translation up by context and source text together, so both must be spelled exactly
// as in Qt. A phrase that is not listed here stays in the installed language.
const TQtWords Known[] = {
    { "QIODevice", "Permission denied" },
    { "QIODevice", "Too many open files" },
    { "QIODevice", "No such file or directory" },
    { "QIODevice", "No space left on device" },
    { "QIODevice", "Unknown error" },
    { "QSQLiteDriver", "Error opening database" },
    { "QSQLiteDriver", "Error closing database" },
    { "QSQLiteDriver", "Unable to begin transaction" },
    { "QSQLiteDriver", "Unable to commit transaction" },
    { "QSQLiteDriver", "Unable to rollback transaction" },
    { "QSQLiteResult", "Unable to fetch row" },
    { "QSQLiteResult", "No query" },
    { "QSQLiteResult", "Unable to execute statement" },
    { "QSQLiteResult", "Unable to execute multiple statements at a time" },
    { "QSQLiteResult", "Unable to bind parameters" },
    { "QSQLiteResult", "Unable to reset statement" },
    { "QSQLiteResult", "Parameter count mismatch" },
    { "QPSQLDriver", "Unable to connect" },
    { "QPSQLDriver", "Could not begin transaction" },
    { "QPSQLDriver", "Could not commit transaction" },
    { "QPSQLDriver", "Could not rollback transaction" },
    { "QPSQLDriver", "Unable to subscribe" },
    { "QPSQLDriver", "Unable to unsubscribe" },
    { "QPSQLResult", "Unable to create query" },
    { "QPSQLResult", "Unable to prepare statement" },
    { "QPSQLResult", "Unable to send query" },
    { "QPSQLResult", "Unable to get result" },
    { "QPSQLResult", "Query results lost - probably discarded on executing another SQL query." },
};

} // namespace

QString QtOwnWords(const QString& shown)
{
    for (const TQtWords& known : Known) {
        const QString translated = QCoreApplication::translate(known.Context, known.Words);
        // Only the end is compared, so a driver's prefix survives: the translated phrase is cut
        // off and the English one put in its place. Without a translation, translate() returns the
        // English phrase and the text comes out the same.
        if (shown.endsWith(translated))
            return shown.chopped(translated.size()) + QLatin1String(known.Words);
    }
    return shown;
}
