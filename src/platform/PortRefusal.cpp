/*
 * Words what was found at a port's path, and who holds the port, as short translated phrases that
 * fit into a longer sentence.
 */
#include "platform/PortRefusal.h"

#include <QCoreApplication>

QString PortNodeText(TPortNode node)
{
    // Without a default case, a compiler can warn about a new value left out here; Other leaves
    // the switch for the general text below.
    switch (node) {
    case TPortNode::Missing:
        return QCoreApplication::translate("PortRefusal", "nothing");
    // Worded for a refused port: a character device was found, but not a serial port, such as
    // /dev/null.
    case TPortNode::Device:
        return QCoreApplication::translate("PortRefusal", "a device that takes no line settings");
    case TPortNode::RegularFile:
        return QCoreApplication::translate("PortRefusal", "a regular file");
    case TPortNode::Folder:
        return QCoreApplication::translate("PortRefusal", "a folder");
    case TPortNode::Pipe:
        return QCoreApplication::translate("PortRefusal", "a named pipe");
    case TPortNode::BlockDevice:
        return QCoreApplication::translate("PortRefusal", "a block device");
    case TPortNode::Socket:
        return QCoreApplication::translate("PortRefusal", "a socket");
    case TPortNode::Other:
        break;
    }
    return QCoreApplication::translate("PortRefusal", "no device");
}

QString PortHolderText(const TPortHolder& holder)
{
    // Without a process id the text is empty, even if a name is set.
    if (holder.Pid <= 0)
        return QString();
    if (holder.Name.isEmpty())
        return QCoreApplication::translate("PortRefusal", "process %1").arg(holder.Pid);
    return QCoreApplication::translate("PortRefusal", "%1 (process %2)").arg(holder.Name).arg(holder.Pid);
}
