#include "ledger/LedgerFile.h"

#include <QFileInfo>

bool ReadableLedgerFile(const QString& path, QString* why)
{
    const QFileInfo info(path);
    if (info.isFile())
        return true;
    if (!info.exists())
        *why = info.isSymLink() ? QStringLiteral("it is a symbolic link to nothing")
                                : QStringLiteral("it does not exist");
    else if (info.isDir())
        *why = QStringLiteral("it is a folder, not a ledger file");
    else
        *why = QStringLiteral("it is a device, a FIFO or a socket, not a regular file");
    return false;
}
