// What the device-reply harnesses check: any bytes as a reply, delivered by a
// serial port in pieces, spread over time, while the link waits for a reply
// of some length (TLink::WaitReply) on a clock the harness owns; after a
// wait that ran out short, the barrier (TLink::SettleLateReply) with the
// device's identity behind the reply. Then the reply is decoded as the
// update decodes replies: hex pairs (HexToBytes, as a page read back) and the
// DataFlash status (DecodeFlashType).
//
// Input: byte 0 chooses the length the wait expects, byte 1 the size of the
// pieces (low four bits) and the time between them (high four), the rest is
// the reply. A wait holds only bytes the port delivered, from the first, in
// their order. One that succeeds holds exactly what it expected (any reply
// for length 0), never a lone ESC; one whose answer came whole before its
// time was up succeeds. A barrier that finds the answer whole holds exactly
// the expected bytes. Decoded hex gives back its text; a DataFlash type found
// is one of the table's, with its media section and a ceiling of its
// capacity.
#pragma once

#include <QByteArray>
#include <QCoreApplication>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>

#include "TDrivenClock.h"
#include "link/FlashTypes.h"
#include "link/HexCodec.h"
#include "link/TLink.h"
#include "platform/TSerialPort.h"
#include "update/PackagePreflight.h"

namespace fuzzcheck {

// Lengths the update waits for, and a few more around them.
constexpr int ExpectedLengths[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 16, 64, 1055, 1056, 2112, 2113, 1 };

// Time between pieces, in milliseconds: at once (the common case, as a
// burst), and around the quiet guard, the reply time-out and the spoken
// reply's limit.
constexpr int PieceGaps[] = { 0, 0, 0, 0, 1, 10, 60, 99, 100, 101, 249, 250, 251, 700, 1999, 2001 };

// A port whose device answers with the reply, whatever was written to it, a
// piece of the given size every `gap` milliseconds of the driven clock from
// the start, and answers the identity query (the barrier) with its identity
// once the reply is all out.
class TReplyPort : public TSerialPort {
public:
    TReplyPort(TDrivenClock& clock, QByteArray reply, qsizetype piece, int gap)
        : Clock(clock)
        , Reply(std::move(reply))
        , Piece(piece)
        , Gap(gap)
    {
        if (!Reply.isEmpty())
            DeliverFrom(0);
    }
    bool Open(const QString&, qint32) override { return Opened = true; }
    void Close() override
    {
        Opened = false;
        Arrived.clear();
    }
    bool IsOpen() const override { return Opened; }
    bool Write(const QByteArray& frame) override
    {
        if (Opened && frame == Barrier())
            Clock.At(
                std::max(Clock.NowMs(), PieceTime(Reply.size())), [this] { Deliver(IdentityApplication); });
        return Opened;
    }
    QByteArray ReadAll() override
    {
        QByteArray bytes;
        bytes.swap(Arrived);
        return bytes;
    }
    QString ErrorString() const override { return QString(); }

    // When the piece that starts at `at` arrives.
    qint64 PieceTime(qsizetype at) const { return qint64(at / Piece) * Gap; }
    static QByteArray Barrier() { return FrameStart + QByteArray(DeviceCommand::Identity) + FrameEnd; }

private:
    // Sets the piece that starts at `at` for its time, and each after it.
    void DeliverFrom(qsizetype at)
    {
        Clock.At(PieceTime(at), [this, at] {
            Deliver(Reply.mid(at, Piece));
            if (at + Piece < Reply.size())
                DeliverFrom(at + Piece);
        });
    }
    void Deliver(const QByteArray& bytes)
    {
        if (!Opened)
            return;
        Arrived.append(bytes);
        emit DataReceived();
    }

    TDrivenClock& Clock;
    QByteArray Reply;
    qsizetype Piece;
    int Gap;
    QByteArray Arrived;
    bool Opened = true;
};

inline void CheckDecoders(const QByteArray& reply)
{
    QByteArray bytes;
    if (HexToBytes(reply, bytes)) {
        if (bytes.size() * 2 != reply.size() || BytesToHex(bytes) != reply.toUpper())
            std::abort();
    } else if (bytes.size() * 2 > reply.size()) {
        std::abort();
    }
    const int type = DecodeFlashType(reply);
    if (type < -1 || type >= FlashTypeCount)
        std::abort();
    if (type >= 0) {
        const QString section = MediaSectionName(type);
        if (section.isEmpty() || SectionCeiling(section) != FlashCapacityBytes(FlashTypes[type]))
            std::abort();
    }
}

inline void StartApplication()
{
    static int argc = 1;
    static char name[] = "fuzz_replies";
    static char* argv[] = { name, nullptr };
    static QCoreApplication application(argc, argv);
}

inline bool LoneEsc(const QByteArray& bytes) { return bytes.size() == 1 && bytes.at(0) == FrameStart; }

inline void CheckReply(const uint8_t* data, size_t size)
{
    StartApplication();
    if (size < 2)
        return;
    const int expected = ExpectedLengths[data[0] % std::size(ExpectedLengths)];
    const qsizetype piece = 1 + data[1] % 16;
    const int gap = PieceGaps[data[1] / 16];
    const QByteArray reply(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));

    auto ownClock = std::make_unique<TDrivenClock>();
    TDrivenClock& clock = *ownClock;
    auto ownPort = std::make_unique<TReplyPort>(clock, reply, piece, gap);
    const TReplyPort& port = *ownPort;
    const TDeviceTimings timings;
    TLink link(std::move(ownPort), std::move(ownClock), timings);
    const bool ok = link.WaitReply(timings.ReplyTimeoutMs, expected);
    const QByteArray& rx = link.RxBuffer();
    if (!reply.startsWith(rx))
        std::abort();
    if (ok && ((expected > 0 && rx.size() != expected) || (expected == 0 && rx.isEmpty()) || LoneEsc(rx)))
        std::abort();
    // The expected bytes, in whole pieces that come one at a time, all in
    // before the time-out: the wait must have taken them.
    const bool inTime = expected > 0 && gap > 0 && expected % piece == 0 && expected <= reply.size()
        && port.PieceTime(expected - 1) < timings.ReplyTimeoutMs;
    if (inTime && !ok && !LoneEsc(reply.left(expected)))
        std::abort();
    // A reply of any length that came whole at once is taken whole.
    const bool atOnce = expected == 0 && !reply.isEmpty() && (gap == 0 || reply.size() <= piece);
    if (atOnce && !LoneEsc(reply) && (!ok || rx != reply))
        std::abort();
    CheckDecoders(rx);

    if (!ok) {
        const TLink::TLateReply late = link.SettleLateReply(expected);
        const QByteArray& settled = link.RxBuffer();
        if (late == TLink::TLateReply::Whole
            && (settled.size() != expected || LoneEsc(settled) || !reply.startsWith(settled)))
            std::abort();
        CheckDecoders(settled);
    }
    CheckDecoders(reply);
}

} // namespace fuzzcheck
