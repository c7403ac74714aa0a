/*
 * Finds the name after the last "/"; without one, -1 becomes 0.
 */
#include "platform/PathNames.h"

qsizetype FileNameStart(const QString& path) { return path.lastIndexOf(QLatin1Char('/')) + 1; }
