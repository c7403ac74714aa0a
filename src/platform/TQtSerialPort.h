#pragma once

#include <QSerialPort>

#include "platform/TSerialPort.h"

// TSerialPort over QSerialPort.
//
// An unplugged device (or a pseudo-terminal whose other side closed) makes
// QSerialPort report a flood of read or resource errors while it still counts
// as open. The first of them marks the line as lost: from then on IsOpen() is
// false and writes fail, and a queued call closes the port and emits Lost().
class TQtSerialPort : public TSerialPort {
    Q_OBJECT
public:
    // How long a write may wait for room in the driver before it gives up.
    static constexpr int WriteTimeoutMs = 1000;

    explicit TQtSerialPort(QObject* parent = nullptr);
    ~TQtSerialPort() override;

    bool Open(const QString& devicePath, qint32 baudRate) override;
    void Close() override;
    bool IsOpen() const override;
    bool Write(const QByteArray& bytes) override;
    QByteArray ReadAll() override;
    void ReadAllInto(QByteArray& buffer) override;
    void DiscardInput() override;
    QString ErrorString() const override { return LastError; }
    TOpenRefusal Refusal() const override { return LastRefusal; }

private:
    // Refuses the open: the port is closed, and the refusal says why.
    void Refuse(TOpenRefusal refusal);
    void OnError(QSerialPort::SerialPortError error);
    void MarkLost();
    bool WriteToDriver(const QByteArray& bytes);
    void RequestLowLatency();
    void RestoreLatency();

    QSerialPort Serial;
    QString LastError;
    TOpenRefusal LastRefusal;
    bool Broken = false; // the line was lost, or Close() is under way
    quint64 Generation = 0; // counts opens and closes; stale queued closes do nothing
    bool LatencyChanged = false;
    int SavedSerialFlags = 0;
};
