#include "platform/PortHolder.h"

// Windows keeps no lock files for its ports and does not tell which program
// holds one: a held port is refused with "access denied", and that is all.
TPortLockFile FindPortLockFile(const QString&) { return {}; }

TPortHolder FindPortHolder(const QString&) { return {}; }

QString ProcessName(qint64) { return QString(); }
