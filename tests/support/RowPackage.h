#pragma once

#include <QString>
#include <QTemporaryDir>

#include "PackageWriter.h"

// Writes a row's package as name in the row's own folder: its path, or an
// empty path with *failure saying why it could not be written.
inline QString WriteRowPackage(
    const QTemporaryDir& dir, const QString& name, const TPackageContents& contents, QString* failure)
{
    QString error;
    if (!dir.isValid())
        error = QStringLiteral("no folder for it");
    else if (WritePackage(dir.filePath(name), contents, &error))
        return dir.filePath(name);
    *failure = QStringLiteral("cannot write the package: ") + error;
    return {};
}
