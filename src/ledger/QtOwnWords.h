#pragma once

#include <QString>

// Qt's own words in a message (an SQL driver's "Unable to execute
// statement", a file's "Permission denied"), in the English Qt writes them
// in: Qt makes them in the language installed, and the ledger's messages
// keep them in English whatever the language. A prefix before them
// ("QPSQL: ") stays; a text that ends in none of them is returned as it is.
QString QtOwnWords(const QString& shown);
