#pragma once

#include <QByteArray>
#include <QString>

class TLink;
class TOperatorView;
struct TDeviceFacts;

// Asks the connected device who it is and logs what it learns: version and
// date from the application firmware, or the boot-loader state and the fuse
// warning. Each answer is told to device as it comes (the identity unless
// one was told before). Never throws; false after its own error line.
bool ReadDeviceInfo(TLink& link, TOperatorView& view, TDeviceFacts& device);

// A text the device sent (version, date) as it is shown: decoded like the
// package's texts, every control character (C0, DEL, C1) shown as "?", so an
// answer is one line and never drives the terminal.
QString ShownDeviceText(const QByteArray& reply);

// True when an answer to "L" is exactly ExpectedFuseLock.
bool FuseLockIsExpected(const QByteArray& reply);
