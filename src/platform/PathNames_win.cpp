/*
 * Forwards to the shared Windows rule, so all three separators count here.
 */
#include "platform/PathNames.h"

qsizetype FileNameStart(const QString& path) { return WindowsFileNameStart(path); }
