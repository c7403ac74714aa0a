#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include "platform/PortRefusal.h"

// The serial line as the link uses it: open with the line settings, close,
// write a whole frame, read what arrived, and a notice when bytes arrived.
class TSerialPort : public QObject {
    Q_OBJECT
public:
    // Size of the transmit queue; a write that does not fit fails as a whole.
    static constexpr int OutBufSize = 4096;

    using QObject::QObject;
    ~TSerialPort() override = default;

    // Opens the device path for exclusive use at the given speed, 8N1, no flow
    // control, DTR and RTS on. On failure the port stays closed, Refusal()
    // tells why and ErrorString() says it in the system's words.
    virtual bool Open(const QString& devicePath, qint32 baudRate) = 0;
    // Discards queued and unread bytes; no DataReceived follows. Closing a
    // closed port does nothing.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Hands all bytes to the driver before returning. False (nothing queued)
    // when the port is closed or the bytes do not fit OutBufSize. An empty
    // string is ignored and succeeds.
    virtual bool Write(const QByteArray& bytes) = 0;
    // Every byte received and not yet read (possibly empty).
    virtual QByteArray ReadAll() = 0;
    // Appends every byte received and not yet read to buffer.
    virtual void ReadAllInto(QByteArray& buffer) { buffer.append(ReadAll()); }
    // Drops every byte received and not yet read, in the driver too.
    virtual void DiscardInput() { ReadAll(); }
    virtual QString ErrorString() const = 0;
    // Why the last Open failed (None after one that succeeded). Its
    // SystemText is ErrorString() as the open left it.
    virtual TOpenRefusal Refusal() const { return {}; }

protected:
    // The port's own words for a write it refuses, the same on every system.
    static QString NotOpenText();
    static QString QueueFullText(qsizetype bytes);
    static QString LineFullText();

signals:
    // Bytes arrived; delivered on the thread that owns the port.
    void DataReceived();
    // The port closed itself (the device was unplugged or the line hung up).
    void Lost();
};
