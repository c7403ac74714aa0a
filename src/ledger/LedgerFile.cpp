/*
 * Classifies a path from its file information alone and words the refusal; why must point to a
 * string, and is left untouched on success.
 */
#include "ledger/LedgerFile.h"

#include <QCoreApplication>
#include <QFileInfo>

bool ReadableLedgerFile(const QString& path, QString* why)
{
    const QFileInfo info(path);
    if (info.isFile())
        return true;
    // QFileInfo follows links, so a link whose target is gone does not exist yet is still a
    // symbolic link; that tells it from a plain missing path.
    if (!info.exists())
        *why = info.isSymLink()
            ? QCoreApplication::translate("LedgerFile", "it is a symbolic link to nothing")
            : QCoreApplication::translate("LedgerFile", "it does not exist");
    else if (info.isDir())
        *why = QCoreApplication::translate("LedgerFile", "it is a folder, not a ledger file");
    else
        *why = QCoreApplication::translate(
            "LedgerFile", "it is a device, a FIFO or a socket, not a regular file");
    return false;
}
