#include "platform/TQtSerialPort.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QMetaObject>
#include <algorithm>
#include <utility>

#include "platform/DeviceHold.h"
#include "platform/FileLock.h"
#include "platform/PortHolder.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

#ifdef Q_OS_LINUX
#include <linux/serial.h>
#include <sys/ioctl.h>
#endif

namespace {

// The path QSerialPort opens for a device path: an absolute path as it
// stands, a name under /dev.
QString OpenedPath(const QString& devicePath)
{
    return devicePath.startsWith(QLatin1Char('/')) ? devicePath : QStringLiteral("/dev/") + devicePath;
}

// True when this user may not read and write the path.
bool AccessDenied(const QString& path)
{
    return ::access(QFile::encodeName(path).constData(), R_OK | W_OK) != 0
        && (errno == EACCES || errno == EPERM);
}

// Why QSerialPort refused to open the path, from what is behind the path and
// how it failed. It reports a port that another program holds (a lock file,
// or TIOCEXCL) as a permission error too: only a device this user may not
// read and write is a matter of permission. A device that takes no line
// settings (ENOTTY: /dev/null) is reported as an unsupported operation.
TOpenRefusal RefusalOf(const QString& path, QSerialPort::SerialPortError error, const QString& text)
{
    TOpenRefusal refusal { TPortRefusal::Other, PortNodeAt(path), {}, text };
    switch (refusal.Node) {
    case TPortNode::Missing:
        refusal.Kind = TPortRefusal::Missing;
        return refusal;
    case TPortNode::Device:
    case TPortNode::Other:
        break;
    default:
        refusal.Kind = TPortRefusal::NotSerialPort;
        return refusal;
    }
    if (error == QSerialPort::PermissionError) {
        if (AccessDenied(path)) {
            refusal.Kind = TPortRefusal::Permission;
        } else {
            refusal.Kind = TPortRefusal::HeldElsewhere;
            refusal.Holder = FindPortHolder(path);
        }
    } else if (error == QSerialPort::UnsupportedOperationError && refusal.Node == TPortNode::Device) {
        refusal.Kind = TPortRefusal::NotSerialPort;
    }
    return refusal;
}

} // namespace

TQtSerialPort::TQtSerialPort(QObject* parent)
    : TSerialPort(parent)
{
    // readyRead is not emitted again while its receivers run, so whoever
    // handles DataReceived reads everything that is there.
    connect(&Serial, &QSerialPort::readyRead, this, &TSerialPort::DataReceived);
    connect(&Serial, &QSerialPort::errorOccurred, this, &TQtSerialPort::OnError);
}

TQtSerialPort::~TQtSerialPort() { Close(); }

bool TQtSerialPort::Open(const QString& devicePath, qint32 baudRate)
{
    Close();
    LastRefusal = {};
    LastError.clear();

    Serial.setPortName(devicePath);
    Serial.setBaudRate(baudRate);
    Serial.setDataBits(QSerialPort::Data8);
    Serial.setParity(QSerialPort::NoParity);
    Serial.setStopBits(QSerialPort::OneStop);
    Serial.setFlowControl(QSerialPort::NoFlowControl);

    // Exclusive use: QSerialPort takes the lock file and TIOCEXCL itself.
    if (!Serial.open(QIODevice::ReadWrite)) {
        Refuse(RefusalOf(OpenedPath(devicePath), Serial.error(), Serial.errorString()));
        return false;
    }
    // QSerialPort's lock file and TIOCEXCL do not keep out root, nor a
    // program that names the port by another path; a lock on the open
    // device does. A device that takes no such lock is used as it is; one
    // that this program holds (a station's cycle) is this port's to use.
    QString lockError;
    if (TryLockExclusive(qintptr(Serial.handle()), &lockError) == TLockResult::Busy
        && !IsHeldHere(qintptr(Serial.handle()))) {
        const QString path = OpenedPath(devicePath);
        Serial.close();
        Refuse({ TPortRefusal::HeldElsewhere, TPortNode::Device, FindPortHolder(path),
            tr("The port is locked by another program") });
        return false;
    }
    ++Generation;
    Broken = false;

    // A pseudo-terminal has no modem-control lines (ENOTTY): harmless.
    Serial.setDataTerminalReady(true);
    Serial.setRequestToSend(true);
    RequestLowLatency();
    Serial.clearError();
    return true;
}

void TQtSerialPort::Refuse(TOpenRefusal refusal)
{
    Serial.clearError();
    LastRefusal = std::move(refusal);
    LastError = LastRefusal.SystemText;
}

void TQtSerialPort::Close()
{
    ++Generation; // a queued close of the lost line must not hit a later open
    Broken = true; // errors raised while closing are not a lost line
    if (Serial.isOpen()) {
        Serial.clear(QSerialPort::AllDirections);
        RestoreLatency();
        Serial.close();
    }
    Serial.clearError();
}

bool TQtSerialPort::IsOpen() const { return Serial.isOpen() && !Broken; }

bool TQtSerialPort::Write(const QByteArray& bytes)
{
    if (!IsOpen()) {
        LastError = NotOpenText();
        return false;
    }
    if (bytes.isEmpty())
        return true;
    if (bytes.size() > OutBufSize - Serial.bytesToWrite()) {
        LastError = QueueFullText(bytes.size());
        return false;
    }
    return WriteToDriver(bytes);
}

// QSerialPort::write only queues until the event loop runs, and a driver
// that is momentarily full (EAGAIN) is reported as a resource error, the
// same as an unplugged device. So the frame goes to the descriptor here,
// waiting for room when needed, and has reached the driver on return.
bool TQtSerialPort::WriteToDriver(const QByteArray& bytes)
{
    const int fd = int(Serial.handle());
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    QDeadlineTimer deadline(WriteTimeoutMs);
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written >= 0) {
            data += written;
            left -= written;
            continue;
        }
        const int err = errno;
        if (err == EINTR)
            continue;
        if (err == EAGAIN || err == EWOULDBLOCK) {
            pollfd pfd { fd, POLLOUT, 0 };
            if (::poll(&pfd, 1, int(deadline.remainingTime())) > 0)
                continue;
            LastError = LineFullText();
            return false;
        }
        LastError = qt_error_string(err);
        if (err == EIO || err == ENXIO || err == ENODEV)
            MarkLost();
        return false;
    }
    return true;
}

QByteArray TQtSerialPort::ReadAll() { return Serial.isOpen() ? Serial.readAll() : QByteArray(); }

void TQtSerialPort::ReadAllInto(QByteArray& buffer)
{
    if (!Serial.isOpen())
        return;
    // Straight from the port's own buffer to the end of the caller's.
    const qint64 available = Serial.bytesAvailable();
    if (available <= 0)
        return;
    const qsizetype had = buffer.size();
    buffer.resize(had + qsizetype(available));
    const qint64 got = Serial.read(buffer.data() + had, available);
    buffer.resize(had + qsizetype(std::max<qint64>(got, 0)));
}

void TQtSerialPort::DiscardInput()
{
    if (IsOpen())
        Serial.clear(QSerialPort::Input);
}

void TQtSerialPort::OnError(QSerialPort::SerialPortError error)
{
    if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError)
        return;
    if (Broken || !Serial.isOpen())
        return;
    LastError = Serial.errorString();
    MarkLost();
}

void TQtSerialPort::MarkLost()
{
    if (Broken)
        return;
    Broken = true;
    // Closing inside QSerialPort's own notification is not safe: close on
    // the next pass of the event loop, unless the port was closed or opened
    // again meanwhile.
    const quint64 generation = Generation;
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (generation != Generation)
                return;
            const QString reason = LastError;
            Close();
            LastError = reason;
            emit Lost();
        },
        Qt::QueuedConnection);
}

void TQtSerialPort::RequestLowLatency()
{
#ifdef Q_OS_LINUX
    // USB adapters with a latency timer otherwise hold every short reply back
    // for milliseconds. Drivers without the setting (a pty) refuse: harmless.
    serial_struct info {};
    const int fd = int(Serial.handle());
    if (::ioctl(fd, TIOCGSERIAL, &info) != 0)
        return;
    SavedSerialFlags = info.flags;
    if (info.flags & ASYNC_LOW_LATENCY)
        return;
    info.flags |= ASYNC_LOW_LATENCY;
    LatencyChanged = ::ioctl(fd, TIOCSSERIAL, &info) == 0;
#endif
}

void TQtSerialPort::RestoreLatency()
{
#ifdef Q_OS_LINUX
    if (!LatencyChanged)
        return;
    LatencyChanged = false;
    serial_struct info {};
    const int fd = int(Serial.handle());
    if (::ioctl(fd, TIOCGSERIAL, &info) != 0)
        return;
    info.flags = SavedSerialFlags;
    ::ioctl(fd, TIOCSSERIAL, &info);
#endif
}
