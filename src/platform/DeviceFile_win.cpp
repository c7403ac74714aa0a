/*
 * Answers false for every path, without looking at the system.
 */
#include "platform/DeviceFile.h"

bool DeviceFileMissing(const QString&) { return false; }
