#pragma once

#include <QSqlError>
#include <QString>

// A database error as the ledger's messages show it, on one line: the
// database's own words, then Qt's SQL driver's ("Unable to execute
// statement"), which the driver makes in the language installed but the
// messages keep in its own English, whatever the language. Empty when
// neither says anything.
QString SqlErrorText(const QSqlError& error);
