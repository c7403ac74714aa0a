#include "platform/PathKind.h"

#include <QFile>
#include <sys/stat.h>

TPathKind PathKindOf(const QString& path)
{
    struct stat info { };
    // stat follows every link: what counts is where the path leads.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return TPathKind::Missing;
    if (S_ISCHR(info.st_mode))
        return TPathKind::CharacterDevice;
    if (S_ISREG(info.st_mode))
        return TPathKind::RegularFile;
    if (S_ISDIR(info.st_mode))
        return TPathKind::Folder;
    return TPathKind::Other;
}
