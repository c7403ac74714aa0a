/*
 * Tells from the file type in stat what stands behind a port's path.
 */
#include "platform/PortRefusal.h"

#include <QFile>
#include <cerrno>
#include <sys/stat.h>

TPortNode PortNodeAt(const QString& path)
{
    struct stat node { };
    // Only these two errors mean that nothing is there. After another, such as EACCES on a folder
    // along the way, something may be, so the answer is Other.
    if (::stat(QFile::encodeName(path).constData(), &node) != 0)
        return errno == ENOENT || errno == ENOTDIR ? TPortNode::Missing : TPortNode::Other;
    if (S_ISCHR(node.st_mode))
        return TPortNode::Device;
    if (S_ISREG(node.st_mode))
        return TPortNode::RegularFile;
    if (S_ISDIR(node.st_mode))
        return TPortNode::Folder;
    if (S_ISFIFO(node.st_mode))
        return TPortNode::Pipe;
    if (S_ISBLK(node.st_mode))
        return TPortNode::BlockDevice;
    if (S_ISSOCK(node.st_mode))
        return TPortNode::Socket;
    return TPortNode::Other;
}
