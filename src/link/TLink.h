#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <memory>

#include "link/TSerialPort.h"

// Told of every frame the link sends and of how each reply wait ended, for a
// record of what the device answered (it changes nothing in the exchange).
class TExchangeObserver {
public:
    virtual ~TExchangeObserver() = default;
    // command: the frame's command text, without its payload ("W", "n").
    virtual void FrameSent(const QByteArray& command) = 0;
    virtual void ReplyEnded(const QByteArray& command, bool ok, const QByteArray& reply) = 0;
};

// The command/reply layer over the serial line. A command is framed as
// ESC text CR; the reply is collected in RxBuffer while the wait dispatches
// events, until it has the expected length, the reply timer runs out, or the
// operator asks to stop.
class TLink : public QObject {
    Q_OBJECT
public:
    static constexpr int ReplyTimeoutMs = 250;
    static constexpr int HandshakeTries = 10;
    static constexpr int HandshakePauseMs = 50;
    static constexpr char Esc = 0x1B;
    static constexpr char Cr = 0x0D;

    explicit TLink(std::unique_ptr<TSerialPort> port, QObject* parent = nullptr);
    ~TLink() override;

    TSerialPort& Port() { return *Comm1; }
    qint32 BaudRate() const { return Baud; }
    void SetBaudRate(qint32 baud) { Baud = baud; }

    // Expected < 0: no wait; 0: any reply, the full time-out is waited;
    // N > 0: exactly N bytes. A reply of a lone ESC is a refusal.
    // While a stop is requested no frame that waits for a reply is sent: only
    // the release "X" (sent without a wait) still goes to the device.
    bool SendCommand(const QByteArray& command, int expected);
    bool WaitReply(int timeoutMs, int expected);
    // After a wait that timed out short of its reply, listens one more reply
    // time-out for the rest of it, keeping what came: a device that took the
    // frame and answers late is heard, instead of its answer being taken for
    // the next frame's. True when the reply is then complete (and no lone ESC).
    bool WaitLateReply(int expected);
    void RestartTimeout();

    bool SendChecked(const QByteArray& command, const uint8_t* data, int count, int expected);
    bool SendHex(const QByteArray& command, const uint8_t* data, int count, int expected);
    bool Handshake(const QByteArray& command);

    const QByteArray& RxBuffer() const { return Rx; }
    bool TimedOut() const { return TimedOutFlag; }
    bool CancelRequested() const { return Cancel; }
    void SetCancelRequested(bool cancel) { Cancel = cancel; }
    // True while a reply wait is in progress (a second one is refused).
    bool Waiting() const { return InWait; }
    // Null for none; the observer must outlive the link or be unset first.
    void SetObserver(TExchangeObserver* observer) { Observer = observer; }

private slots:
    void TimeOutTimer();
    void Comm1DataRecived();

private:
    // Makes Frame ESC + command + room for payloadChars + CR and returns
    // where the payload goes.
    char* BeginFrame(const QByteArray& command, int payloadChars);
    bool SendFrame(int expected);
    // Dispatches events until the reply is complete, the timer runs out, a
    // stop is requested or the line is lost; RxBuffer keeps what it holds.
    bool CollectReply(int expected);

    std::unique_ptr<TSerialPort> Comm1;
    QTimer TimeOut;
    QByteArray Rx;
    QByteArray Frame; // the frame being sent, built in place and kept for the next
    QByteArray FrameCommand; // the command of Frame, for the observer
    TExchangeObserver* Observer = nullptr;
    qint32 Baud = 1000000;
    bool TimedOutFlag = false;
    bool Cancel = false;
    bool InWait = false;
    bool LateReplyPossible = false; // the last frame's wait ran out short of its reply
};

// A pause that dispatches nothing.
void Sleep(int ms);
