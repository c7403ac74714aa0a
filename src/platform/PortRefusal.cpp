#include "platform/PortRefusal.h"

QString PortNodeText(TPortNode node)
{
    switch (node) {
    case TPortNode::Missing:
        return QStringLiteral("nothing");
    case TPortNode::Device:
        return QStringLiteral("a device that takes no line settings");
    case TPortNode::RegularFile:
        return QStringLiteral("a regular file");
    case TPortNode::Folder:
        return QStringLiteral("a folder");
    case TPortNode::Pipe:
        return QStringLiteral("a named pipe");
    case TPortNode::BlockDevice:
        return QStringLiteral("a block device");
    case TPortNode::Socket:
        return QStringLiteral("a socket");
    case TPortNode::Other:
        break;
    }
    return QStringLiteral("no device");
}

QString PortHolderText(const TPortHolder& holder)
{
    if (holder.Pid <= 0)
        return QString();
    if (holder.Name.isEmpty())
        return QStringLiteral("process %1").arg(holder.Pid);
    return QStringLiteral("%1 (process %2)").arg(holder.Name).arg(holder.Pid);
}
