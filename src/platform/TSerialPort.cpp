#include "platform/TSerialPort.h"

// The port interface has signals: its meta-object is compiled here.

QString TSerialPort::NotOpenText() { return tr("The port is not open"); }

QString TSerialPort::QueueFullText(qsizetype bytes)
{
    return tr("The transmit queue cannot take %1 bytes").arg(bytes);
}

QString TSerialPort::LineFullText() { return tr("The line takes no more bytes"); }
