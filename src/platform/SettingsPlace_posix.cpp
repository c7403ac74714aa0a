/*
 * Takes the settings folder from Qt and judges a program's folder by write permission alone.
 */
#include "platform/SettingsPlace.h"

#include <QFileInfo>
#include <QStandardPaths>

QString UserSettingsFolder() { return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation); }

bool ProgramFolderTakesSettings(const QString& folder) { return QFileInfo(folder).isWritable(); }
