#include "platform/TWinSerialPort.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QMetaObject>
#include <windows.h>

#include "platform/WinErrorText.h"

namespace {

HANDLE AsHandle(void* handle) { return static_cast<HANDLE>(handle); }

// A call's event with its lowest bit set: the system queues the call's end to
// no I/O completion port (the port is tied to none), a step less per call.
HANDLE CallEvent(HANDLE event) { return reinterpret_cast<HANDLE>(reinterpret_cast<ULONG_PTR>(event) | 1); }

// Waits for an overlapped call that was started; the bytes it moved, or false.
bool Finish(HANDLE port, OVERLAPPED& call, BOOL started, DWORD& moved)
{
    if (started)
        return GetOverlappedResult(port, &call, &moved, FALSE) != 0;
    if (GetLastError() != ERROR_IO_PENDING)
        return false;
    return GetOverlappedResult(port, &call, &moved, TRUE) != 0;
}

// One overlapped call on the reader thread, started by start(call, moved);
// waits[0] is the call's event, waits[1] the stop. False when the port is
// closing or the call failed (error then holds why, 0 when closing). A read
// clears the event itself when it begins; resetEvent clears it for a call
// that does not (a wait for the line's events).
template <typename TStart>
bool CallOrStop(
    HANDLE port, const HANDLE (&waits)[2], TStart start, bool resetEvent, DWORD& moved, DWORD& error)
{
    OVERLAPPED call {};
    call.hEvent = CallEvent(waits[0]);
    moved = 0;
    error = 0;
    // The event tells this call's end only: a driver that leaves it set from
    // the call before (Wine's wait for the line's events) would otherwise
    // have the call taken as ended while it still writes into this frame.
    if (resetEvent)
        ResetEvent(waits[0]);
    BOOL done = start(call, moved);
    if (!done && GetLastError() == ERROR_IO_PENDING) {
        if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0) {
            // A driver that does not cancel a wait for the line's events
            // (Wine's) still ends it when the event mask changes, and ends a
            // pending read on an abort: without these the call never ends
            // and the port never closes.
            CancelIoEx(port, &call);
            SetCommMask(port, 0);
            PurgeComm(port, PURGE_RXABORT);
            GetOverlappedResult(port, &call, &moved, TRUE);
            return false;
        }
        done = GetOverlappedResult(port, &call, &moved, FALSE);
    }
    if (!done)
        error = GetLastError();
    return done != 0;
}

} // namespace

TWinSerialPort::TWinSerialPort(QObject* parent)
    : TSerialPort(parent)
{
}

TWinSerialPort::~TWinSerialPort() { Close(); }

bool TWinSerialPort::Open(const QString& devicePath, qint32 baudRate)
{
    Close();
    LastRefusal = {};
    LastError.clear();

    // Exclusive by nature: a port that another program holds is refused
    // with "access denied". Windows lets every user open a COM port, so
    // that is never a matter of permission.
    const HANDLE port = CreateFileW(reinterpret_cast<const wchar_t*>(devicePath.utf16()),
        GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        TPortRefusal kind = TPortRefusal::Other;
        if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION)
            kind = TPortRefusal::HeldElsewhere;
        else if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            kind = TPortRefusal::Missing;
        Refuse(kind, WinErrorText(error));
        return false;
    }
    Handle = port;
    HANDLE owner = nullptr;
    DuplicateHandle(
        GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &owner, THREAD_SET_CONTEXT, FALSE, 0);
    Owner = owner;
    ReadDone = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    WriteDone = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    StopReading = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!Owner || !ReadDone || !WriteDone || !StopReading || !Configure(baudRate)) {
        if (LastError.isEmpty())
            LastError = WinErrorText(GetLastError());
        const QString reason = LastError;
        const TPortRefusal kind
            = LastRefusal.Kind == TPortRefusal::None ? TPortRefusal::Other : LastRefusal.Kind;
        Close();
        Refuse(kind, reason);
        return false;
    }
    ++Generation;
    Broken = false;
    {
        std::lock_guard<std::mutex> lock(Lock);
        Received.clear();
        NoticePending = false;
    }
    Reader = std::thread(&TWinSerialPort::ReadLoop, this, Generation.load());
    return true;
}

void TWinSerialPort::Refuse(TPortRefusal kind, const QString& text)
{
    LastRefusal = { kind, TPortNode::Device, {}, text };
    LastError = text;
}

bool TWinSerialPort::Configure(qint32 baudRate)
{
    const HANDLE port = AsHandle(Handle);
    SetupComm(port, InBufSize, OutBufSize);

    DCB dcb {};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(port, &dcb)) {
        LastError = QCoreApplication::translate("TWinSerialPort", "not a serial port (%1)")
                        .arg(WinErrorText(GetLastError()));
        LastRefusal.Kind = TPortRefusal::NotSerialPort;
        return false;
    }
    dcb.BaudRate = DWORD(baudRate);
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fTXContinueOnXoff = TRUE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fAbortOnError = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    if (!SetCommState(port, &dcb)) {
        // A line without modem-control lines (Wine's view of a pseudo-
        // terminal) refuses DTR and RTS: harmless, as on Linux.
        dcb.fDtrControl = DTR_CONTROL_DISABLE;
        dcb.fRtsControl = RTS_CONTROL_DISABLE;
        if (!SetCommState(port, &dcb)) {
            LastError = QCoreApplication::translate("TWinSerialPort", "the line settings were refused (%1)")
                            .arg(WinErrorText(GetLastError()));
            return false;
        }
        EscapeCommFunction(port, SETDTR);
        EscapeCommFunction(port, SETRTS);
    }

    // A read takes what has arrived and returns at once. A write gives up
    // after WriteTimeoutMs.
    COMMTIMEOUTS timeouts {};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.ReadTotalTimeoutMultiplier = 0;
    timeouts.ReadTotalTimeoutConstant = 0;
    timeouts.WriteTotalTimeoutMultiplier = 0;
    timeouts.WriteTotalTimeoutConstant = WriteTimeoutMs;
    if (!SetCommTimeouts(port, &timeouts)) {
        LastError = QCoreApplication::translate("TWinSerialPort", "the time-outs were refused (%1)")
                        .arg(WinErrorText(GetLastError()));
        return false;
    }
    if (!SetCommMask(port, EV_RXCHAR)) {
        LastError = QCoreApplication::translate("TWinSerialPort", "the line's events were refused (%1)")
                        .arg(WinErrorText(GetLastError()));
        return false;
    }
    PurgeComm(port, PURGE_RXCLEAR | PURGE_TXCLEAR);
    return true;
}

void TWinSerialPort::Close()
{
    ++Generation; // a queued close of the lost line must not hit a later open
    Broken = true; // failures while closing are not a lost line
    if (Reader.joinable()) {
        SetEvent(AsHandle(StopReading));
        Reader.join();
    }
    // A notice the reader thread queued before it ended runs now, while the
    // port is still here, and tells nothing.
    Closing = true;
    SleepEx(0, TRUE);
    Closing = false;
    if (Handle) {
        PurgeComm(AsHandle(Handle), PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_TXABORT);
        CloseHandle(AsHandle(Handle));
        Handle = nullptr;
    }
    for (void** event : { &Owner, &ReadDone, &WriteDone, &StopReading }) {
        if (*event)
            CloseHandle(AsHandle(*event));
        *event = nullptr;
    }
    std::lock_guard<std::mutex> lock(Lock);
    Received.clear();
    NoticePending = false;
}

bool TWinSerialPort::IsOpen() const { return Handle != nullptr && !Broken; }

bool TWinSerialPort::Write(const QByteArray& bytes)
{
    if (!IsOpen()) {
        LastError = NotOpenText();
        return false;
    }
    if (bytes.isEmpty())
        return true;
    if (bytes.size() > OutBufSize) {
        LastError = QueueFullText(bytes.size());
        return false;
    }
    const HANDLE port = AsHandle(Handle);
    OVERLAPPED call {};
    call.hEvent = CallEvent(AsHandle(WriteDone));
    DWORD written = 0;
    const BOOL started = WriteFile(port, bytes.constData(), DWORD(bytes.size()), &written, &call);
    if (!Finish(port, call, started, written)) {
        const DWORD error = GetLastError();
        LastError = WinErrorText(error);
        MarkLost(LastError, Generation.load());
        return false;
    }
    if (written != DWORD(bytes.size())) {
        LastError = LineFullText();
        return false;
    }
    return true;
}

QByteArray TWinSerialPort::ReadAll()
{
    std::lock_guard<std::mutex> lock(Lock);
    QByteArray bytes;
    bytes.swap(Received);
    return bytes;
}

void TWinSerialPort::ReadAllInto(QByteArray& buffer)
{
    std::lock_guard<std::mutex> lock(Lock);
    buffer.append(Received);
    Received.clear();
}

void TWinSerialPort::DiscardInput()
{
    if (!IsOpen())
        return;
    PurgeComm(AsHandle(Handle), PURGE_RXCLEAR);
    std::lock_guard<std::mutex> lock(Lock);
    Received.clear();
}

void TWinSerialPort::ReadLoop(quint64 generation)
{
    const HANDLE port = AsHandle(Handle);
    const HANDLE waits[] = { AsHandle(ReadDone), AsHandle(StopReading) };

    char bytes[InBufSize];
    DWORD events = 0;
    const auto readArrived
        = [&](OVERLAPPED& call, DWORD& moved) { return ReadFile(port, bytes, sizeof bytes, &moved, &call); };
    const auto awaitByte = [&](OVERLAPPED& call, DWORD&) { return WaitCommEvent(port, &events, &call); };
    bool waitFirst = false; // the last read found nothing
    for (;;) {
        // One read per arrival takes all that came. A read that found
        // nothing is followed by a wait for the next byte; where the driver
        // itself holds an empty read until a byte arrives, that wait is never
        // needed.
        DWORD got = 0;
        DWORD error = 0;
        const bool ok = waitFirst ? CallOrStop(port, waits, awaitByte, true, got, error)
                                  : CallOrStop(port, waits, readArrived, false, got, error);
        // Close() marks the port before it wakes this thread: a call that
        // finished at once needs no look at the stop event.
        if (Broken)
            return;
        if (!ok) {
            if (error == 0)
                return; // closing
            if (error == ERROR_OPERATION_ABORTED)
                continue; // input discarded (PurgeComm)
            MarkLost(WinErrorText(error), generation);
            return;
        }
        if (waitFirst) {
            waitFirst = false;
            continue;
        }
        if (got > 0)
            HandOver(bytes, got);
        else
            waitFirst = true;
    }
}

void TWinSerialPort::HandOver(const char* bytes, unsigned long count)
{
    std::lock_guard<std::mutex> lock(Lock);
    Received.append(bytes, qsizetype(count));
    if (NoticePending)
        return;
    NoticePending = true;
    QueueUserAPC(&TWinSerialPort::Notice, AsHandle(Owner), reinterpret_cast<ULONG_PTR>(this));
}

void CALLBACK TWinSerialPort::Notice(ULONG_PTR port) { reinterpret_cast<TWinSerialPort*>(port)->Tell(); }

void TWinSerialPort::Tell()
{
    {
        std::lock_guard<std::mutex> lock(Lock);
        NoticePending = false;
    }
    if (Closing)
        return;
    emit DataReceived();
    // The wait the notice woke goes back to its caller, which looks at the
    // bytes; without this it would wait on for the next event.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->interrupt();
}

void TWinSerialPort::MarkLost(const QString& reason, quint64 generation)
{
    if (Broken.exchange(true))
        return;
    // Closing is for the thread that owns the port, on its next pass of the
    // event loop, unless the port was closed or opened again meanwhile.
    QMetaObject::invokeMethod(
        this,
        [this, generation, reason] {
            if (generation != Generation)
                return;
            // The bytes that came before the line was lost are told first.
            SleepEx(0, TRUE);
            Close();
            LastError = reason;
            emit Lost();
        },
        Qt::QueuedConnection);
}
