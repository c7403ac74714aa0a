/*
 * Keeps the wording of the reasons a path takes no records in one place, so that its users show
 * the same text.
 */
#include "platform/RecordFile.h"

#include <QCoreApplication>

QString FolderRefusal() { return QCoreApplication::translate("RecordFile", "it is a folder"); }

QString NotRegularRefusal() { return QCoreApplication::translate("RecordFile", "it is not a regular file"); }

QString NoFolderRefusal(const QString& folder)
{
    return QCoreApplication::translate("RecordFile", "the folder %1 does not exist").arg(folder);
}
