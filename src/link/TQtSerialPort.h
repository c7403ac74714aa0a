/*
 * Puts a QSerialPort behind the interface TLink uses; the error text and the permission flag sit
 * in members, so ErrorString and PermissionDenied answer without asking the port.
 */
#pragma once

#include <QSerialPort>

#include "link/TSerialPort.h"

// TSerialPort over QSerialPort.
class TQtSerialPort : public TSerialPort {
    Q_OBJECT
public:
    explicit TQtSerialPort(QObject* parent = nullptr);
    ~TQtSerialPort() override;

    bool Open(const QString& devicePath, qint32 baudRate) override;
    void Close() override;
    bool IsOpen() const override;
    bool Write(const QByteArray& bytes) override;
    QByteArray ReadAll() override;
    QString ErrorString() const override { return LastError; }
    // HeldElsewhere and NoSuchPort keep the base's answer, false.
    bool PermissionDenied() const override { return Denied; }

private:
    void OnError(QSerialPort::SerialPortError error);

    QSerialPort Serial;
    QString LastError;
    bool Denied = false;
};
