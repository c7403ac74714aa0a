#include "platform/PathKind.h"

#include <QFileInfo>

// Windows shows no device as a file in a folder: its ports are names
// (COM3), listed by the system.
TPathKind PathKindOf(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return TPathKind::Missing;
    if (info.isDir())
        return TPathKind::Folder;
    if (info.isFile())
        return TPathKind::RegularFile;
    return TPathKind::Other;
}
