// What the device-reply harnesses check: any bytes as a reply, delivered by a
// serial port in pieces while the link waits for a reply of some length
// (TLink::WaitReply), then decoded as the update decodes replies: hex pairs
// (HexToBytes, as a page read back) and the DataFlash status (DecodeFlashType).
//
// Input: byte 0 chooses the length the wait expects, byte 1 the size of the
// pieces, the rest is the reply. A wait that succeeds holds exactly what it
// expected (any reply for length 0), never a lone ESC, and only bytes the
// port delivered, in their order. Decoded hex gives back its text; a
// DataFlash type found is one of the table's, with its media section and a
// ceiling of its capacity.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>

#include "link/FlashTypes.h"
#include "link/HexCodec.h"
#include "link/TLink.h"
#include "platform/TSerialPort.h"
#include "update/PackagePreflight.h"

namespace fuzzcheck {

// Lengths the update waits for, and a few more around them.
constexpr int ExpectedLengths[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 16, 64, 1055, 1056, 2112, 2113, 1 };

// A port whose device answers with the reply, whatever was written to it, in
// pieces of the given size: all of them in one queued event, as a burst that
// arrives within one pass of the event loop, each piece announced on its own.
// One event rather than one per piece: every posted event wakes the event
// loop with a system call, which would cost more than the rest of the run.
class TReplyPort : public TSerialPort {
public:
    TReplyPort(QByteArray reply, qsizetype piece)
        : Reply(std::move(reply))
        , Piece(piece)
    {
        // Dropped should the port go first.
        QMetaObject::invokeMethod(this, [this] { Deliver(); }, Qt::QueuedConnection);
    }
    bool Open(const QString&, qint32) override { return Opened = true; }
    void Close() override
    {
        Opened = false;
        Arrived.clear();
    }
    bool IsOpen() const override { return Opened; }
    bool Write(const QByteArray&) override { return Opened; }
    QByteArray ReadAll() override
    {
        QByteArray bytes;
        bytes.swap(Arrived);
        return bytes;
    }
    QString ErrorString() const override { return QString(); }

private:
    void Deliver()
    {
        for (qsizetype at = 0; at < Reply.size() && Opened; at += Piece) {
            Arrived.append(Reply.constData() + at, std::min(Piece, Reply.size() - at));
            emit DataReceived();
        }
    }

    QByteArray Reply;
    qsizetype Piece;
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

// How the reply wait's time runs out.
enum class TReplyClock {
    // The reply timer's tick is an event queued behind the last piece: the
    // wait ends as soon as the pieces are in, with no time spent waiting.
    Driven,
    // The real reply timer, at a short interval.
    Real,
};

inline void CheckReply(const uint8_t* data, size_t size, TReplyClock clock)
{
    StartApplication();
    if (size < 2)
        return;
    const int expected = ExpectedLengths[data[0] % std::size(ExpectedLengths)];
    const qsizetype piece = 1 + data[1] % 16;
    const QByteArray reply(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));

    TLink link(std::make_unique<TReplyPort>(reply, piece));
    // A driven wait's real timer is far longer than any run: only the queued
    // tick can end it.
    const int waitMs = clock == TReplyClock::Driven ? 600000 : 1;
    if (clock == TReplyClock::Driven)
        QMetaObject::invokeMethod(&link, "TimeOutTimer", Qt::QueuedConnection);
    const bool ok = link.WaitReply(waitMs, expected);
    const QByteArray& rx = link.RxBuffer();
    if (ok && ((expected > 0 && rx.size() != expected) || (expected == 0 && rx.isEmpty())))
        std::abort();
    if (ok && rx.size() == 1 && rx.at(0) == FrameStart)
        std::abort();
    if (!reply.contains(rx))
        std::abort();

    CheckDecoders(rx);
    CheckDecoders(reply);
}

} // namespace fuzzcheck
