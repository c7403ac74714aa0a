#include "ledger/SqlErrorText.h"

#include "ledger/QtOwnWords.h"

QString SqlErrorText(const QSqlError& error)
{
    const QString database = error.databaseText();
    const QString driver = QtOwnWords(error.driverText());
    const QString between = database.isEmpty() || driver.isEmpty() ? QString() : QStringLiteral(" ");
    // The server's words may run over several lines.
    return (database + between + driver).simplified();
}
