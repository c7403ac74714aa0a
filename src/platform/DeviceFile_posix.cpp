/*
 * A symbolic link whose target is gone counts as missing.
 */
#include "platform/DeviceFile.h"

#include <QFileInfo>

bool DeviceFileMissing(const QString& devicePath) { return !QFileInfo::exists(devicePath); }
