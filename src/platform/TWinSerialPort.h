#pragma once

#include <QByteArray>
#include <atomic>
#include <mutex>
#include <thread>

#include "platform/TSerialPort.h"

// TSerialPort over the Win32 communications API: CreateFile on \\.\COMn,
// SetCommState, SetCommTimeouts, WriteFile, and a reader thread.
//
// The port is opened for overlapped I/O, so that the read the reader thread
// keeps pending never holds a write back (a handle opened for plain I/O runs
// one call at a time). Each thread still simply waits for its own call: the
// reader thread for one read that takes all that has arrived (a read that
// finds nothing is followed by a wait for the next byte, where the driver
// does not itself hold it until one comes), a write for its bytes to reach
// the driver. Closing the port wakes the reader thread and cancels its call.
// The reader thread keeps what it read and tells the thread that owns the
// port (the one that opens, uses and closes it) by DataReceived, as
// QSerialPort's readyRead does on Linux: through an asynchronous procedure
// call to that thread, which the system runs in the event loop's wait, so
// that a reply reaches the waiting link without a message through the event
// queue. A read or a write that fails (the adapter was unplugged) marks the
// line lost: IsOpen() turns false, and a queued call closes the port and
// emits Lost().
class TWinSerialPort : public TSerialPort {
    Q_OBJECT
public:
    // How long a write may take before it gives up.
    static constexpr int WriteTimeoutMs = 1000;
    // The driver's receive queue, and the most one read takes.
    static constexpr int InBufSize = 2048;

    explicit TWinSerialPort(QObject* parent = nullptr);
    ~TWinSerialPort() override;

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
    // Refuses the open: the port stays closed, and the refusal says why.
    void Refuse(TPortRefusal kind, const QString& text);
    bool Configure(qint32 baudRate);
    void ReadLoop(quint64 generation);
    // Reader thread: keeps the bytes read and, unless one is on its way,
    // queues a notice to the port's thread.
    void HandOver(const char* bytes, unsigned long count);
    // The notice, on the port's thread: DataReceived, and the event loop's
    // wait ends.
    static void __stdcall Notice(unsigned long long port);
    void Tell();
    // Any thread: the line is lost; the owner's thread closes the port.
    void MarkLost(const QString& reason, quint64 generation);

    void* Handle = nullptr; // the port's HANDLE, null when closed
    void* Owner = nullptr; // the port's thread, which the notices go to
    void* ReadDone = nullptr; // the event of the reader thread's pending read
    void* WriteDone = nullptr; // the event of a write
    void* StopReading = nullptr; // set by Close(): the reader thread ends
    std::thread Reader;
    std::atomic<bool> Broken { false }; // the line was lost, or Close() is under way
    bool Closing = false; // port's thread: Close() runs the notices still queued, which tell nothing

    std::mutex Lock; // guards the two fields below
    QByteArray Received; // read by the reader thread, not yet taken
    bool NoticePending = false; // a DataReceived is on its way

    QString LastError;
    TOpenRefusal LastRefusal;
    std::atomic<quint64> Generation { 0 }; // counts opens and closes; stale queued closes do nothing
};
