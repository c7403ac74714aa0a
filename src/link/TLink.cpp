#include "link/TLink.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <cstring>

#include "link/HexCodec.h"
#include "link/TFlagGuard.h"

TLink::TLink(std::unique_ptr<TSerialPort> port, const TDeviceTimings& timings, QObject* parent)
    : TLink(std::move(port), std::make_unique<TSystemClock>(), timings, parent)
{
}

TLink::TLink(std::unique_ptr<TSerialPort> port, std::unique_ptr<TLinkClock> clock,
    const TDeviceTimings& timings, QObject* parent)
    : QObject(parent)
    , Timing(timings)
    , Comm1(std::move(port))
    , Clock(std::move(clock))
{
    connect(Clock.get(), &TLinkClock::RanOut, this, &TLink::TimeOutTimer);
    connect(Comm1.get(), &TSerialPort::DataReceived, this, &TLink::Comm1DataRecived);
}

TLink::~TLink()
{
    // The port goes before the timer and the buffer it reports into.
    Comm1->disconnect(this);
    Comm1->Close();
}

char* TLink::BeginFrame(const QByteArray& command, int payloadChars)
{
    FrameCommand = command;
    Frame.resize(command.size() + payloadChars + 2);
    char* out = Frame.data();
    *out++ = FrameStart;
    std::memcpy(out, command.constData(), size_t(command.size()));
    out[command.size() + payloadChars] = FrameEnd;
    return out + command.size();
}

bool TLink::SendFrame(int expected)
{
    LateReplyPossible = false;
    // A command that waits must not start inside another wait: both would
    // share RxBuffer, the timer and the line.
    if (expected >= 0 && InWait)
        return false;
    // After a stop request only the release goes out.
    if (expected >= 0 && Cancel)
        return false;
    // Bytes that came outside any wait (a late answer to an earlier frame)
    // must not be taken for this frame's answer.
    Comm1->DiscardInput();
    if (!Comm1->Write(Frame))
        return false;
    if (Observer)
        Observer->FrameSent(FrameCommand);
    if (expected < 0)
        return true;
    return WaitReply(Timing.ReplyTimeoutMs, expected);
}

bool TLink::SendCommand(const QByteArray& command, int expected)
{
    BeginFrame(command, 0);
    return SendFrame(expected);
}

bool TLink::WaitReply(int timeoutMs, int expected)
{
    if (InWait)
        return false;
    Rx.truncate(0); // keeps its room for this reply
    TimeoutMs = timeoutMs;
    bool ok = CollectReply(expected == 0 ? TUntil::Quiet : TUntil::Length, expected);
    LateReplyPossible = TimedOutFlag && !ok;
    if (Rx.size() == 1 && Rx.at(0) == FrameStart)
        ok = false; // a lone ESC is a refusal
    return ok;
}

TLink::TLateReply TLink::SettleLateReply(int expected, bool takeLate)
{
    if (InWait || !LateReplyPossible || expected <= 0)
        return TLateReply::NotWhole;
    if (!SendBarrier())
        return TLateReply::Unsettled;
    const bool whole = takeLate && Rx.size() == expected && !(Rx.size() == 1 && Rx.at(0) == FrameStart);
    return whole ? TLateReply::Whole : TLateReply::NotWhole;
}

bool TLink::SettleAnswer()
{
    return !InWait && SendBarrier();
}

bool TLink::SendBarrier()
{
    LateReplyPossible = false;
    static const QByteArray query = DeviceCommand::Identity;
    static const QByteArray barrier = FrameStart + query + FrameEnd;
    // Bytes that came since the wait ended are the frame's: nothing is
    // discarded before the barrier goes out.
    if (Cancel || !Comm1->Write(barrier))
        return false;
    if (Observer)
        Observer->FrameSent(query);
    TimeoutMs = Timing.BarrierTimeoutMs;
    const bool settled = CollectReply(TUntil::Identity, 0);
    if (settled)
        Rx.chop(IdentityLength);
    return settled;
}

bool TLink::CollectReply(TUntil until, int expected)
{
    TFlagGuard guard(InWait);
    RestartTimeout();
    if (until == TUntil::Quiet)
        WaitStartMs = Clock->NowMs();

    // Each pass dispatches what is waiting, and sleeps until a byte, the
    // timer's tick or another event arrives when nothing was. Only a wait
    // that is already over (a stop request, a lost line) starts with a pass
    // that never sleeps, so that it ends at once.
    QEventLoop::ProcessEventsFlags flags =
        Cancel || !Comm1->IsOpen() ? QEventLoop::AllEvents : QEventLoop::WaitForMoreEvents;
    for (;;) {
        QCoreApplication::processEvents(flags);
        // Windows' event dispatcher returns on the wake-up of a posted event
        // (the port's reader thread's DataReceived, the precise timer's tick)
        // before it sends the event, and the next pass would sleep with the
        // event sent but untested: send it now, before the tests below.
        QCoreApplication::sendPostedEvents();
        flags = QEventLoop::WaitForMoreEvents;
        if (until == TUntil::Length && Rx.size() == expected)
            return true;
        if (until == TUntil::Identity
            && (Rx.endsWith(IdentityApplication) || Rx.endsWith(IdentityBootLoader)))
            return true;
        if (TimedOutFlag) {
            if (until == TUntil::Quiet && StillSending())
                continue;
            return until == TUntil::Quiet && !Rx.isEmpty();
        }
        if (Cancel)
            return false;
        if (!Comm1->IsOpen())
            return false; // the line was lost: nothing more can come
    }
}

bool TLink::StillSending()
{
    if (Rx.isEmpty())
        return false;
    const qint64 now = Clock->NowMs();
    const qint64 quiet = now - LastByteMs;
    const qint64 left = Timing.SpokenReplyLimitMs - (now - WaitStartMs);
    if (quiet >= Timing.QuietGuardMs || left <= 0)
        return false;
    TimeoutMs = int(std::min<qint64>(Timing.QuietGuardMs - quiet, left));
    RestartTimeout();
    return true;
}

void TLink::RestartTimeout()
{
    Clock->Start(TimeoutMs);
    TimedOutFlag = false;
}

void TLink::TimeOutTimer()
{
    TimedOutFlag = true;
    Clock->Stop();
}

void TLink::Comm1DataRecived()
{
    const qsizetype had = Rx.size();
    Comm1->ReadAllInto(Rx);
    if (Rx.size() != had)
        LastByteMs = Clock->NowMs();
}

bool TLink::SendChecked(const QByteArray& command, const uint8_t* data, int count, int expected)
{
    const uint8_t check = CheckByte(data, count);
    char* payload = BeginFrame(command, 2 * std::max(count, 0) + 2);
    WriteHex(&check, 1, WriteHex(data, count, payload));
    return SendFrame(expected);
}

bool TLink::SendHex(const QByteArray& command, const uint8_t* data, int count, int expected)
{
    WriteHex(data, count, BeginFrame(command, 2 * std::max(count, 0)));
    return SendFrame(expected);
}

bool TLink::Handshake(const QByteArray& command)
{
    for (int attempt = 0; attempt < Timing.HandshakeTries; ++attempt) {
        // With the line closed (or a wait already running) nobody can answer;
        // what RxBuffer still holds is an older reply. After a stop request
        // no further try is sent.
        if (!Comm1->IsOpen() || InWait || Cancel)
            return false;
        // A try whose frame never left got no answer, whatever an older
        // reply left in RxBuffer.
        BeginFrame(command, 0);
        if (SendFrame(NoReply)) {
            WaitReply(Timing.ReplyTimeoutMs, HandshakeReplyLength);
            // ESC answers a handshake too, although a command's wait calls it a refusal.
            if (Rx.size() == 1 && (Rx.at(0) == FrameStart || Rx.at(0) == FrameEnd))
                return true;
        }
        Pause(Timing.HandshakePauseMs);
    }
    return false;
}

