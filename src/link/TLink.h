#pragma once

#include <QByteArray>
#include <QObject>
#include <cstdint>
#include <memory>

#include "link/DeviceTimings.h"
#include "link/Protocol.h"
#include "link/TLinkClock.h"
#include "platform/TSerialPort.h"

// Told of every frame the link sends, for a count of the frames (it changes
// nothing in the exchange).
class TExchangeObserver {
public:
    virtual ~TExchangeObserver() = default;
    // command: the frame's command text, without its payload ("W", "n").
    virtual void FrameSent(const QByteArray& command) = 0;
};

// The command/reply layer over the serial line. A command is framed as
// ESC text CR; the reply is collected in RxBuffer while the wait dispatches
// events, until it has the expected length, the reply timer runs out, or the
// operator asks to stop.
//
// The device answers frames strictly in the order they came. After a wait
// that ran out short of its answer, the identity query "n" serves as a
// barrier: whatever arrives before its answer is the rest of the answers the
// device still owed, so a late answer is taken for its own frame however late
// it comes, and never for a later frame's.
class TLink : public QObject {
    Q_OBJECT
public:

    // What the barrier after a short wait tells of that frame's answer.
    enum class TLateReply {
        Whole,     // RxBuffer now holds the frame's whole answer (no lone ESC), late or not
        NotWhole,  // the device answered everything before the barrier, but not this frame in
                   // full (its answer was lost, wrong, refused or not to be taken late): another
                   // attempt is safe
        Unsettled, // the barrier itself got no answer (or a stop, or the line was lost): what
                   // the device did with the frame cannot be told
    };

    // The timings are the device's own unless a test of the protocol's logic
    // gives shorter ones.
    explicit TLink(std::unique_ptr<TSerialPort> port, const TDeviceTimings& timings = TDeviceTimings(),
                   QObject* parent = nullptr);
    // On a clock of the caller's (a harness that owns the time); the system's otherwise.
    TLink(std::unique_ptr<TSerialPort> port, std::unique_ptr<TLinkClock> clock,
        const TDeviceTimings& timings = TDeviceTimings(), QObject* parent = nullptr);
    ~TLink() override;

    TSerialPort& Port() { return *Comm1; }
    const TDeviceTimings& Timings() const { return Timing; }
    qint32 BaudRate() const { return Baud; }
    void SetBaudRate(qint32 baud) { Baud = baud; }

    // Expected < 0: no wait; 0: any reply, the full time-out is waited, and
    // longer while the device is still sending (see TDeviceTimings::QuietGuardMs);
    // N > 0: exactly N bytes. A reply of a lone ESC is a refusal.
    // While a stop is requested no frame that waits for a reply is sent: only
    // the release "X" (sent without a wait) still goes to the device.
    bool SendCommand(const QByteArray& command, int expected);
    bool WaitReply(int timeoutMs, int expected);
    // After a wait for `expected` bytes that ran out short of them, sends the
    // barrier and appends to RxBuffer everything that arrives before the
    // device's identity (the identity itself is not kept). takeLate false: a
    // whole answer that came only now is cleared off the line but reported
    // NotWhole, for a caller that asks again rather than take it. After any
    // other wait (complete, refused, stopped, line lost) nothing is sent and
    // the result is NotWhole.
    TLateReply SettleLateReply(int expected, bool takeLate = true);
    // Sends the barrier now, however the last wait ended, and appends to
    // RxBuffer everything that arrives before the device's identity: with
    // what the wait got, that is the whole of what the device said to the
    // last frame. False when the barrier cannot go out (a stop request, the
    // line lost, a wait running) or gets no answer: what the device did with
    // the frame cannot be told. What the answer means is the caller's to
    // judge.
    bool SettleAnswer();
    // A pause on the link's clock that dispatches nothing.
    void Pause(int ms) { Clock->Pause(ms); }

    bool SendChecked(const QByteArray& command, const uint8_t* data, int count, int expected);
    bool SendHex(const QByteArray& command, const uint8_t* data, int count, int expected);
    bool Handshake(const QByteArray& command);

    const QByteArray& RxBuffer() const { return Rx; }
    bool CancelRequested() const { return Cancel; }
    void SetCancelRequested(bool cancel) { Cancel = cancel; }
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
    // What ends a wait, besides the timer, a stop request and a lost line.
    enum class TUntil {
        Length,   // RxBuffer holds the expected number of bytes
        Quiet,    // the timer ran out and the line has been quiet for the quiet guard
        Identity, // RxBuffer ends with the device's identity
    };
    // Dispatches events, appending to RxBuffer, until `until` holds (true),
    // the timer runs out, a stop is requested or the line is lost (false).
    bool CollectReply(TUntil until, int expected);
    // At the end of a Quiet wait: true, with the timer set again, while the
    // device is still sending and the reply's time is not up.
    bool StillSending();
    // Sends the barrier and waits for the identity, keeping in RxBuffer what
    // came before it. False when it could not be sent or got no answer.
    bool SendBarrier();
    // Starts the reply timer for TimeoutMs again.
    void RestartTimeout();

    const TDeviceTimings Timing;
    std::unique_ptr<TSerialPort> Comm1;
    std::unique_ptr<TLinkClock> Clock; // the reply timer and the time
    int TimeoutMs = 0; // the reply timer's interval
    QByteArray Rx;
    QByteArray Frame; // the frame being sent, built in place and kept for the next
    QByteArray FrameCommand; // the command of Frame, for the observer
    TExchangeObserver* Observer = nullptr;
    qint32 Baud = 1000000;
    bool TimedOutFlag = false; // the reply timer ran out in the current wait
    bool Cancel = false;
    bool InWait = false; // a reply wait is in progress: a second one is refused
    bool LateReplyPossible = false; // the last frame's wait ran out short of its reply
    qint64 WaitStartMs = 0; // when the current wait began
    qint64 LastByteMs = 0; // when bytes last arrived
};
