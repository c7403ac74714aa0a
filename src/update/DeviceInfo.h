#pragma once

#include <QByteArray>

class TLink;
class TOperatorView;

// Asks the connected device who it is and logs what it learns: version and
// date from the application firmware, or the boot-loader state and the fuse
// warning. Never throws; false after its own error line.
bool ReadDeviceInfo(TLink& link, TOperatorView& view);

// True when an answer to "L" is exactly ExpectedFuseLock.
bool FuseLockIsExpected(const QByteArray& reply);
