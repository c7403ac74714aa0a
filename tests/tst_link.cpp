// The command/reply layer over a real pseudo-terminal, through QSerialPort:
// the reply rules, the wait's exits, the nested-wait guard, the transmit
// queue limit, payload framing and the handshake.
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "PtyPeer.h"
#include "SideBySide.h"
#include "TestSupport.h"
#include "TestTimings.h"
#include "link/TLink.h"
#include "platform/TQtSerialPort.h"

Q_DECLARE_METATYPE(std::vector<TPeerReply>)
Q_DECLARE_METATYPE(TPeerReply)

namespace {
const QByteArray Esc(1, FrameStart);
const QByteArray Cr(1, FrameEnd);

// A link whose port is open on a scripted peer.
struct TRig {
    explicit TRig(const TDeviceTimings& timings = QuickTimings())
    {
        Started = Peer.Start();
        auto port = std::make_unique<TQtSerialPort>();
        Serial = port.get();
        Link = std::make_unique<TLink>(std::move(port), timings);
        Opened = Started && Serial->Open(Peer.PortPath(), Link->BaudRate());
    }
    TPtyPeer Peer;
    TQtSerialPort* Serial = nullptr;
    std::unique_ptr<TLink> Link;
    bool Started = false;
    bool Opened = false;
};

#define OPEN_RIG_TIMED(rig, timings)                                                                         \
    TRig rig(timings);                                                                                       \
    QVERIFY(rig.Started);                                                                                    \
    QVERIFY2(rig.Opened, qPrintable(rig.Serial->ErrorString()))
#define OPEN_RIG(rig) OPEN_RIG_TIMED(rig, QuickTimings())

// Timings for a spoken reply: a quiet guard far longer than the peer's pauses
// between bytes, so that only a peer that really stopped is taken as done,
// and a time limit short enough to be reached soon.
TDeviceTimings SpokenTimings()
{
    TDeviceTimings timings = QuickTimings();
    timings.QuietGuardMs = 400;
    timings.SpokenReplyLimitMs = 1000;
    return timings;
}

// What a link did in one run against its scripted peer, taken on the thread
// that ran it, for the test's own thread to check.
struct TLinkRecord {
    bool Ready = false; // the peer started and the port opened
    bool Sent = false; // what SendCommand (or Handshake) returned
    qint64 ElapsedMs = 0; // how long it took
    int Settled = -1; // TLink::TLateReply after SendCommand, or 1 when SettleAnswer settled
    qint64 SettleElapsedMs = 0; // how long the settling took
    bool OpenAfterSettling = false; // the line still there once it ended
    int SettledAgain = -1; // a second settling of the same frame
    QByteArray Rx; // after the last call that ended a wait
    std::vector<QByteArray> Frames; // what the peer received
};

// Opens a link with these timings on a peer with this script and lets run
// act on it, on the caller's thread; then the frames the peer received.
TLinkRecord RunLink(const TDeviceTimings& timings, const std::vector<TPeerReply>& script,
    const std::function<void(TLink& link, TLinkRecord& record)>& run)
{
    TLinkRecord record;
    TRig rig(timings);
    record.Ready = rig.Started && rig.Opened;
    if (!record.Ready)
        return record;
    rig.Peer.Script(script);
    run(*rig.Link, record);
    record.Frames = rig.Peer.Frames();
    return record;
}

// SendCommand with the record of its result, its time and what it left.
void SendAndRecord(TLink& link, const QByteArray& command, int expected, TLinkRecord& record)
{
    QElapsedTimer clock;
    clock.start();
    record.Sent = link.SendCommand(command, expected);
    record.ElapsedMs = clock.elapsed();
    record.Rx = link.RxBuffer();
}
} // namespace

class TstLink : public QObject {
    Q_OBJECT
private slots:
    void ReplyRules_data();
    void ReplyRules();
    void NoWaitKeepsRxBuffer();
    void BytesOutsideAWaitAreDropped();
    void LateReply_data();
    void LateReply();
    void LateReplyNotTaken();
    void NoBarrierAfterAWholeWait_data();
    void NoBarrierAfterAWholeWait();
    void SettleAnswer_data();
    void SettleAnswer();
    void SettleAnswerAfterAStop();
    void SlowSpokenReply_data();
    void SlowSpokenReply();
    void EndlessSpokenReplyIsCut();
    void ClosedPortFailsAtOnce();
    void CloseDropsUnreadBytes();
    void OpenIsExclusive();
    void CompleteReplyWinsOverCancel();
    void Cancel_data();
    void Cancel();
    void NestedWaitIsRefused();
    void LostLineEndsWait();
    void TransmitQueueLimit_data();
    void TransmitQueueLimit();
    void PayloadFrames();
    void Handshake_data();
    void Handshake();

private:
    TRowRecords<TLinkRecord> ReplyRuns;
    TRowRecords<TLinkRecord> LateRuns;
    TRowRecords<TLinkRecord> SpokenRuns;
    TRowRecords<TLinkRecord> HandshakeRuns;
    TRowRecords<TLinkRecord> SettleRuns;
};

namespace {
struct TReplyRow {
    QByteArray Tag;
    int Expected;
    std::vector<TPeerReply> Script;
    bool Result;
    QByteArray Rx;
    bool TimedOut; // false: the wait ended before the time-out
};
using TReplyRows = std::vector<TReplyRow>;

// The time-out of a row's wait that must end before it: far longer than the
// peer's pauses, so that only the reply can end it.
constexpr int ReplyRowLongWaitMs = 60000;

TReplyRows MakeReplyRows()
{
    TReplyRows rows;
    rows.push_back({ "any length waits the full time-out", 0,
        std::vector<TPeerReply> { PeerReply("RZ_UNIT", 10) }, true, QByteArray("RZ_UNIT"), true });
    rows.push_back({ "any length, silence", 0, std::vector<TPeerReply> {}, false, QByteArray(), true });
    rows.push_back({ "exact length in two pieces ends early", 2,
        std::vector<TPeerReply> { { { { 0, "A" }, { 40, "C" } }, false } }, true, QByteArray("AC"), false });
    rows.push_back({ "two bytes never match one", 1, std::vector<TPeerReply> { PeerReply(Cr + "\x55") },
        false, QByteArray(Cr + "\x55"), true });
    rows.push_back({ "part of the reply", 3, std::vector<TPeerReply> { PeerReply("AB") }, false,
        QByteArray("AB"), true });
    rows.push_back(
        { "lone ESC refuses at once", 1, std::vector<TPeerReply> { PeerReply(Esc) }, false, Esc, false });
    rows.push_back(
        { "lone ESC refuses any length", 0, std::vector<TPeerReply> { PeerReply(Esc) }, false, Esc, true });
    rows.push_back({ "ESC with more is no refusal", 0, std::vector<TPeerReply> { PeerReply(Esc + "X") }, true,
        QByteArray(Esc + "X"), true });
    return rows;
}

const TReplyRows& ReplyRows() { return MadeOnce<MakeReplyRows>(); }

TLinkRecord RunReplyRow(const TReplyRow& row)
{
    // A wait that must end before its time-out gets a time-out far longer
    // than the peer's pauses, so that only the reply can end it.
    TDeviceTimings timings = QuickTimings();
    if (!row.TimedOut)
        timings.ReplyTimeoutMs = ReplyRowLongWaitMs;
    return RunLink(timings, row.Script,
        [&row](TLink& link, TLinkRecord& record) { SendAndRecord(link, "n", row.Expected, record); });
}
} // namespace

void TstLink::ReplyRules_data() { AddRowIndexes(ReplyRows()); }

// The rows run side by side, each on its own peer.
void TstLink::ReplyRules()
{
    QFETCH(int, row);
    const TReplyRow& expected = ReplyRows().at(size_t(row));
    const TLinkRecord& run = ReplyRuns.Of(row, ReplyRows(), RunReplyRow);
    QVERIFY(run.Ready);
    QCOMPARE(run.Sent, expected.Result);
    QCOMPARE(run.Rx, expected.Rx);
    // A wait that ran out took its whole time-out; one that ended before it
    // took less than its minute.
    if (expected.TimedOut)
        QVERIFY2(run.ElapsedMs >= 200, qPrintable(QString::number(run.ElapsedMs)));
    else
        QVERIFY2(run.ElapsedMs < ReplyRowLongWaitMs, qPrintable(QString::number(run.ElapsedMs)));
    QCOMPARE(run.Frames, std::vector<QByteArray> { "n" });
}

void TstLink::NoWaitKeepsRxBuffer()
{
    OPEN_RIG(rig);
    rig.Peer.Script({ PeerReply("OLD"), PeerReply("NEW") });
    QVERIFY(rig.Link->SendCommand("v", 3));
    QVERIFY(rig.Link->SendCommand("X", -1));
    QCOMPARE(rig.Link->RxBuffer(), QByteArray("OLD"));
    // The frame left before SendCommand returned, with nothing dispatched.
    QVERIFY(rig.Peer.WaitUntilReadable(5000));
    QCOMPARE(rig.Peer.Frames(), (std::vector<QByteArray> { "v", "X" }));
}

void TstLink::BytesOutsideAWaitAreDropped()
{
    // An answer to a frame sent without a wait lands between waits: the next
    // command's answer is judged alone.
    OPEN_RIG(rig);
    rig.Peer.Script({ PeerReply("JUNK"), PeerReply("AC") });
    QVERIFY(rig.Link->SendCommand("X", -1));
    QVERIFY(rig.Peer.WaitUntilReadable(5000));
    QVERIFY(rig.Link->SendCommand("c", 2));
    QCOMPARE(rig.Link->RxBuffer(), QByteArray("AC"));
}

namespace {
// The peer answers in order, as the device does: the frame's answer (if
// any), then the barrier's identity. A late answer is held until the
// barrier has come, which the link sends only once its wait has ended.
struct TLateRow {
    QByteArray Tag;
    std::vector<TPeerReply> Script;
    int Expected;
    int Settled; // TLink::TLateReply
    QByteArray Rx;
};
using TLateRows = std::vector<TLateRow>;

TLateRows MakeLateRows()
{
    TLateRows rows;
    const int whole = int(TLink::TLateReply::Whole), notWhole = int(TLink::TLateReply::NotWhole),
              unsettled = int(TLink::TLateReply::Unsettled);
    // Long after the barrier, yet well inside its bound.
    const int longAfterMs = QuickTimings().BarrierTimeoutMs - 500;
    rows.push_back({ "CR as the barrier comes",
        std::vector<TPeerReply> { LateAnswer(Cr), PeerReply("QLOADER") }, 1, whole, Cr });
    rows.push_back({ "CR 300 ms after the barrier",
        std::vector<TPeerReply> { LateAnswer(Cr, 300), PeerReply("QLOADER") }, 1, whole, Cr });
    rows.push_back({ "CR long after the barrier",
        std::vector<TPeerReply> { LateAnswer(Cr, longAfterMs), PeerReply("RZ_UNIT") }, 1, whole, Cr });
    rows.push_back({ "answer lost: the identity alone",
        std::vector<TPeerReply> { TPeerReply {}, PeerReply("RZ_UNIT") }, 1, notWhole, QByteArray() });
    rows.push_back({ "refusal after the wait",
        std::vector<TPeerReply> { LateAnswer(Esc), PeerReply("QLOADER") }, 1, notWhole, Esc });
    rows.push_back(
        { "two bytes for one", std::vector<TPeerReply> { LateAnswer(Cr + Cr), PeerReply("QLOADER") }, 1,
            notWhole, QByteArray(Cr + Cr) });
    // The part that came in time is kept; the rest completes it.
    rows.push_back({ "reply split across the time-out",
        std::vector<TPeerReply> {
            TPeerReply { { { 0, "A" }, { 0, "C", true } }, false }, PeerReply("RZ_UNIT") },
        2, whole, QByteArray("AC") });
    // The identity arriving in pieces is still one answer.
    rows.push_back({ "identity in pieces",
        std::vector<TPeerReply> {
            LateAnswer(Cr, 100), TPeerReply { { { 0, "QLO" }, { 60, "ADER" } }, false } },
        1, whole, Cr });
    rows.push_back(
        { "the barrier unanswered", std::vector<TPeerReply> { LateAnswer(Cr) }, 1, unsettled, Cr });
    return rows;
}

const TLateRows& LateRows() { return MadeOnce<MakeLateRows>(); }

TLinkRecord RunLateRow(const TLateRow& row)
{
    return RunLink(QuickTimings(), row.Script, [&row](TLink& link, TLinkRecord& record) {
        SendAndRecord(link, "w", row.Expected, record);
        QElapsedTimer clock;
        clock.start();
        record.Settled = int(link.SettleLateReply(row.Expected));
        record.SettleElapsedMs = clock.elapsed();
        record.OpenAfterSettling = link.Port().IsOpen();
        record.Rx = link.RxBuffer();
        record.SettledAgain = int(link.SettleLateReply(row.Expected));
    });
}
} // namespace

void TstLink::LateReply_data() { AddRowIndexes(LateRows()); }

// The rows run side by side, each on its own peer.
void TstLink::LateReply()
{
    QFETCH(int, row);
    const TLateRow& expected = LateRows().at(size_t(row));
    const TLinkRecord& run = LateRuns.Of(row, LateRows(), RunLateRow);
    QVERIFY(run.Ready);
    QVERIFY(!run.Sent);
    QCOMPARE(run.Settled, expected.Settled);
    QCOMPARE(run.Rx, expected.Rx);
    if (expected.Settled == int(TLink::TLateReply::Unsettled)) {
        // Ended by the barrier's own time-out, the line still there.
        QVERIFY(run.OpenAfterSettling);
        QVERIFY2(run.SettleElapsedMs >= QuickTimings().BarrierTimeoutMs - 50,
            qPrintable(QString::number(run.SettleElapsedMs)));
    }
    // Once per frame: a second call sends nothing.
    QCOMPARE(run.SettledAgain, int(TLink::TLateReply::NotWhole));
    // The wait ran out short of its answer: the barrier went out, once.
    QCOMPARE(run.Frames, (std::vector<QByteArray> { "w", "n" }));
}

void TstLink::LateReplyNotTaken()
{
    // A whole answer that came late is cleared off the line, but the caller
    // that asks again is told it is not whole; the next frame's answer is
    // judged alone.
    OPEN_RIG(rig);
    rig.Peer.Script({ LateAnswer("AB"), PeerReply("RZ_UNIT"), PeerReply("CD") });
    QVERIFY(!rig.Link->SendCommand("r", 2));
    QCOMPARE(rig.Link->SettleLateReply(2, false), TLink::TLateReply::NotWhole);
    QCOMPARE(rig.Link->RxBuffer(), QByteArray("AB"));
    QVERIFY(rig.Link->SendCommand("r", 2));
    QCOMPARE(rig.Link->RxBuffer(), QByteArray("CD"));
}

void TstLink::NoBarrierAfterAWholeWait_data()
{
    QTest::addColumn<std::vector<TPeerReply>>("script");
    QTest::addColumn<bool>("cancel");
    QTest::newRow("answer in time") << std::vector<TPeerReply> { PeerReply(Cr) } << false;
    QTest::newRow("refused at once") << std::vector<TPeerReply> { PeerReply(Esc) } << false;
    QTest::newRow("stopped") << std::vector<TPeerReply> {} << true;
}

void TstLink::NoBarrierAfterAWholeWait()
{
    // Only a wait that ran out short of its answer is settled; after a stop
    // request nothing but the release may go out.
    QFETCH(std::vector<TPeerReply>, script);
    QFETCH(bool, cancel);
    OPEN_RIG(rig);
    rig.Peer.Script(script);
    rig.Link->SetCancelRequested(cancel);
    rig.Link->SendCommand("W", 1);
    QVERIFY(rig.Link->SettleLateReply(1) != TLink::TLateReply::Whole);
    QCOMPARE(rig.Peer.FrameCount(), cancel ? 0 : 1);
}

namespace {
// The peer answers in order: the frame's answer as the line carried it,
// then the barrier's identity.
struct TSettleRow {
    QByteArray Tag;
    std::vector<TPeerReply> Script;
    bool Whole; // the frame's own wait ended with its length
    bool Settled;
    QByteArray Rx;
};
using TSettleRows = std::vector<TSettleRow>;

TSettleRows MakeSettleRows()
{
    TSettleRows rows;
    const TPeerReply identity = PeerReply("QLOADER");
    rows.push_back({ "a CR, then a stray byte in its wait",
        std::vector<TPeerReply> { TPeerReply { { { 0, Cr }, { 20, "?" } }, false }, identity }, true, true,
        QByteArray(Cr + "?") });
    rows.push_back({ "a stray byte, then the CR",
        std::vector<TPeerReply> { TPeerReply { { { 0, "0" }, { 20, Cr } }, false }, identity }, true, true,
        QByteArray("0" + Cr) });
    rows.push_back({ "a CR with a stray byte behind it, in one piece",
        std::vector<TPeerReply> { PeerReply(Cr + "\xff"), identity }, false, true, QByteArray(Cr + "\xff") });
    rows.push_back(
        { "a refusal alone", std::vector<TPeerReply> { PeerReply(Esc), identity }, false, true, Esc });
    rows.push_back({ "a refusal with a stray ESC after the wait",
        std::vector<TPeerReply> { TPeerReply { { { 0, Esc }, { 0, Esc, true } }, false }, identity }, false,
        true, QByteArray(Esc + Esc) });
    rows.push_back(
        { "no answer", std::vector<TPeerReply> { TPeerReply {}, identity }, false, true, QByteArray() });
    rows.push_back({ "the barrier unanswered", std::vector<TPeerReply> { PeerReply("?") }, true, false,
        QByteArray("?") });
    return rows;
}

const TSettleRows& SettleRows() { return MadeOnce<MakeSettleRows>(); }

TLinkRecord RunSettleRow(const TSettleRow& row)
{
    return RunLink(QuickTimings(), row.Script, [](TLink& link, TLinkRecord& record) {
        SendAndRecord(link, "W", 1, record);
        record.Settled = link.SettleAnswer() ? 1 : 0;
        record.Rx = link.RxBuffer();
    });
}
} // namespace

void TstLink::SettleAnswer_data() { AddRowIndexes(SettleRows()); }

// The rows run side by side, each on its own peer.
void TstLink::SettleAnswer()
{
    // Whatever the wait ended in, the barrier goes out, and every byte before
    // the identity is the frame's: none is left to be taken for the next
    // frame's answer.
    QFETCH(int, row);
    const TSettleRow& expected = SettleRows().at(size_t(row));
    const TLinkRecord& run = SettleRuns.Of(row, SettleRows(), RunSettleRow);
    QVERIFY(run.Ready);
    QCOMPARE(run.Sent, expected.Whole);
    QCOMPARE(run.Settled == 1, expected.Settled);
    QCOMPARE(run.Rx, expected.Rx);
    QCOMPARE(run.Frames, (std::vector<QByteArray> { "W", "n" }));
}

void TstLink::SettleAnswerAfterAStop()
{
    // After a stop request only the release may go out: no barrier.
    OPEN_RIG(rig);
    rig.Peer.Script({ PeerReply("?"), PeerReply("QLOADER") });
    QVERIFY(rig.Link->SendCommand("W", 1));
    rig.Link->SetCancelRequested(true);
    QVERIFY(!rig.Link->SettleAnswer());
    QCOMPARE(rig.Peer.FrameCount(), 1);
}

// Pieces of text, `gapMs` apart.
TPeerReply SlowText(const QByteArray& text, int pieceBytes, int gapMs)
{
    TPeerReply reply;
    for (int at = 0; at < text.size(); at += pieceBytes)
        reply.Pieces.push_back({ at == 0 ? 0 : gapMs, text.mid(at, pieceBytes) });
    return reply;
}

namespace {
struct TSpokenRow {
    QByteArray Tag;
    TPeerReply Reply;
    QByteArray Rx;
};
using TSpokenRows = std::vector<TSpokenRow>;

TSpokenRows MakeSpokenRows()
{
    TSpokenRows rows;
    const QByteArray version = "2.15-slow-build";
    const TDeviceTimings timings = SpokenTimings();
    rows.push_back({ "at once", PeerReply(version), version });
    // Still sending when the wait runs out: heard to its last byte.
    rows.push_back({ "a byte every 30 ms", SlowText(version, 1, 30), version });
    // Quiet since long before the time-out, for longer than the guard: what
    // came is the reply.
    rows.push_back({ "quiet before the time-out",
        TPeerReply {
            { { 0, "2.15" }, { timings.ReplyTimeoutMs + 2 * timings.QuietGuardMs, "-late" } }, false },
        QByteArray("2.15") });
    return rows;
}

const TSpokenRows& SpokenRows() { return MadeOnce<MakeSpokenRows>(); }

TLinkRecord RunSpokenRow(const TSpokenRow& row)
{
    return RunLink(SpokenTimings(), { row.Reply },
        [](TLink& link, TLinkRecord& record) { SendAndRecord(link, "v", 0, record); });
}
} // namespace

void TstLink::SlowSpokenReply_data() { AddRowIndexes(SpokenRows()); }

// The rows run side by side, each on its own peer.
void TstLink::SlowSpokenReply()
{
    QFETCH(int, row);
    const TSpokenRow& expected = SpokenRows().at(size_t(row));
    const TLinkRecord& run = SpokenRuns.Of(row, SpokenRows(), RunSpokenRow);
    QVERIFY(run.Ready);
    QVERIFY(run.Sent);
    QCOMPARE(run.Rx, expected.Rx);
}

void TstLink::EndlessSpokenReplyIsCut()
{
    // A device that never stops talking: the reply ends at its time limit,
    // long after the reply wait, while the text (a byte every 50 ms, twice
    // as long as the limit) still comes.
    const TDeviceTimings timings = SpokenTimings();
    OPEN_RIG_TIMED(rig, timings);
    QByteArray text;
    for (int i = 0; i < 2 * timings.SpokenReplyLimitMs / 50; ++i)
        text += char('A' + i % 26);
    rig.Peer.Script({ SlowText(text, 1, 50) });
    QElapsedTimer clock;
    clock.start();
    QVERIFY(rig.Link->SendCommand("v", 0));
    const qint64 elapsed = clock.elapsed();
    const QByteArray heard = rig.Link->RxBuffer();
    QVERIFY2(text.startsWith(heard) && !heard.isEmpty() && heard.size() < text.size(), heard.constData());
    QVERIFY2(elapsed >= timings.SpokenReplyLimitMs - 20, qPrintable(QString::number(elapsed)));
}

void TstLink::ClosedPortFailsAtOnce()
{
    OPEN_RIG(rig);
    rig.Peer.Script({ PeerReply("KEPT") });
    QVERIFY(rig.Link->SendCommand("v", 4));
    rig.Serial->Close();
    rig.Serial->Close(); // closing a closed port does nothing
    QVERIFY(!rig.Serial->IsOpen());
    QVERIFY(!rig.Link->SendCommand("v", 0));
    QVERIFY(!rig.Link->SendCommand("X", -1));
    // No wait was begun: a wait starts with an empty RxBuffer.
    QCOMPARE(rig.Link->RxBuffer(), QByteArray("KEPT"));
    QVERIFY(!rig.Link->Handshake("PFLASH"));
}

void TstLink::CloseDropsUnreadBytes()
{
    OPEN_RIG(rig);
    rig.Peer.Script({ PeerReply("LATE") });
    QVERIFY(rig.Link->SendCommand("X", -1));
    QVERIFY(rig.Peer.WaitUntilReadable(5000));
    QSignalSpy received(rig.Serial, &TSerialPort::DataReceived);
    rig.Serial->Close();
    DeliverDueEvents();
    QCOMPARE(received.count(), 0);
    QVERIFY(rig.Serial->ReadAll().isEmpty());
    QVERIFY(rig.Serial->Open(rig.Peer.PortPath(), rig.Link->BaudRate()));
    QVERIFY(!rig.Link->SendCommand("v", 0)); // the peer is silent now: nothing old comes back
    QVERIFY(rig.Link->RxBuffer().isEmpty());
}

void TstLink::OpenIsExclusive()
{
    OPEN_RIG(rig);
    TQtSerialPort second;
    QVERIFY(!second.Open(rig.Peer.PortPath(), rig.Link->BaudRate()));
    QVERIFY(!second.IsOpen());
    QVERIFY(!second.ErrorString().isEmpty());
    // In use, not forbidden: and the holder is this very process.
    QCOMPARE(int(second.Refusal().Kind), int(TPortRefusal::HeldElsewhere));
    QCOMPARE(second.Refusal().Holder.Pid, QCoreApplication::applicationPid());
    QCOMPARE(second.Refusal().SystemText, second.ErrorString());
    QVERIFY(!second.Write("X"));
    rig.Serial->Close();
    QVERIFY2(second.Open(rig.Peer.PortPath(), rig.Link->BaudRate()), qPrintable(second.ErrorString()));
    QVERIFY(!second.Open(QStringLiteral("/dev/talyn-absent"), rig.Link->BaudRate()));
    QVERIFY(!second.IsOpen());
}

void TstLink::CompleteReplyWinsOverCancel()
{
    // The reply is already on the line when the wait begins with a cancel
    // request standing: the first pass sees it complete.
    OPEN_RIG(rig);
    rig.Peer.Script({ PeerReply(Cr) });
    QVERIFY(rig.Link->SendCommand("w", -1));
    QVERIFY(rig.Peer.WaitUntilReadable(5000));
    rig.Link->SetCancelRequested(true);
    QVERIFY(rig.Link->WaitReply(rig.Link->Timings().ReplyTimeoutMs, 1));
    QCOMPARE(rig.Link->RxBuffer(), Cr);
    QVERIFY(rig.Link->CancelRequested()); // the wait does not clear it
}

void TstLink::Cancel_data()
{
    QTest::addColumn<int>("cancelAfterMs"); // negative: already set when the wait begins
    QTest::newRow("standing request") << -1;
    QTest::newRow("request during the wait") << 30;
}

void TstLink::Cancel()
{
    QFETCH(int, cancelAfterMs);
    // A reply wait far longer than the moment of the request: the request,
    // not the timer, ends it however slow the machine.
    TDeviceTimings timings = QuickTimings();
    timings.ReplyTimeoutMs = 60000;
    OPEN_RIG_TIMED(rig, timings);
    if (cancelAfterMs < 0)
        rig.Link->SetCancelRequested(true);
    else
        QTimer::singleShot(cancelAfterMs, rig.Link.get(), [&rig] { rig.Link->SetCancelRequested(true); });
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!rig.Link->SendCommand("n", 0));
    QVERIFY2(clock.elapsed() < timings.ReplyTimeoutMs, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(rig.Link->RxBuffer().isEmpty());
}

void TstLink::NestedWaitIsRefused()
{
    OPEN_RIG(rig);
    rig.Peer.Script({ PeerReply("RZ_UNIT") });
    bool ranInside = false, nestedSend = true, nestedWait = true, nestedHandshake = true;
    QTimer::singleShot(20, rig.Link.get(), [&] {
        ranInside = true;
        nestedSend = rig.Link->SendCommand("c", 2);
        nestedWait = rig.Link->WaitReply(rig.Link->Timings().ReplyTimeoutMs, 1);
        nestedHandshake = rig.Link->Handshake("PFLASH");
    });
    QVERIFY(rig.Link->SendCommand("n", 0));
    QVERIFY(ranInside);
    QVERIFY(!nestedSend);
    QVERIFY(!nestedWait);
    QVERIFY(!nestedHandshake);
    // The outer wait kept its reply, and the nested command never left: the
    // request ran inside the wait, not after it.
    QCOMPARE(rig.Link->RxBuffer(), QByteArray("RZ_UNIT"));
    QCOMPARE(rig.Peer.Frames(), std::vector<QByteArray> { "n" });
}

void TstLink::LostLineEndsWait()
{
    // A reply wait far longer than the peer takes to hang up: the lost line,
    // not the timer, ends it however slow the machine.
    TDeviceTimings timings = QuickTimings();
    timings.ReplyTimeoutMs = 60000;
    OPEN_RIG_TIMED(rig, timings);
    rig.Peer.Script({ TPeerReply { { { 0, "R" } }, true } });
    QSignalSpy lost(rig.Serial, &TSerialPort::Lost);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!rig.Link->SendCommand("n", 0));
    QVERIFY2(clock.elapsed() < timings.ReplyTimeoutMs, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!rig.Serial->IsOpen());
    QVERIFY(lost.count() == 1 || lost.wait(5000));
    QVERIFY(!rig.Link->SendCommand("n", 0));
    QVERIFY(!rig.Serial->Write("X"));
    DeliverDueEvents(); // the error flood, if any, has no one to reach
    QCOMPARE(lost.count(), 1);
}

void TstLink::TransmitQueueLimit_data()
{
    QTest::addColumn<int>("textSize");
    QTest::addColumn<bool>("fits");
    QTest::newRow("frame of the queue's size") << TSerialPort::OutBufSize - 2 << true;
    QTest::newRow("one byte more") << TSerialPort::OutBufSize - 1 << false;
}

void TstLink::TransmitQueueLimit()
{
    QFETCH(int, textSize);
    QFETCH(bool, fits);
    OPEN_RIG(rig);
    rig.Peer.Script({ PeerReply("PREV"), PeerReply(Cr) });
    QVERIFY(rig.Link->SendCommand("v", 4));
    const QByteArray text(textSize, 'A');
    QCOMPARE(rig.Link->SendCommand(text, 1), fits);
    if (!fits) {
        QCOMPARE(rig.Link->RxBuffer(), QByteArray("PREV"));
        QCOMPARE(rig.Peer.FrameCount(), 1);
    } else {
        QCOMPARE(rig.Peer.Frames().back(), text);
    }
}

void TstLink::PayloadFrames()
{
    OPEN_RIG(rig);
    rig.Peer.Script({ PeerReply(Cr), PeerReply(Cr), PeerReply("00FF") });
    const uint8_t abc[] = { 0x61, 0x62, 0x63 };
    const uint8_t header[] = { 0x00, 0x0F, 0xFF };
    QVERIFY(rig.Link->SendChecked("W", abc, 3, 1));
    QVERIFY(rig.Link->SendChecked("W", nullptr, 0, 1));
    QVERIFY(rig.Link->SendHex("r", header, 3, 4));
    QCOMPARE(rig.Link->RxBuffer(), QByteArray("00FF"));
    QCOMPARE(rig.Peer.Frames(), (std::vector<QByteArray> { "W61626330", "W56", "r000FFF" }));
}

namespace {
struct THandshakeRow {
    QByteArray Tag;
    std::vector<TPeerReply> Script;
    bool Result;
    int Frames;
};
using THandshakeRows = std::vector<THandshakeRow>;

THandshakeRows MakeHandshakeRows()
{
    THandshakeRows rows;

    rows.push_back({ "ESC answers", std::vector<TPeerReply> { PeerReply(Esc) }, true, 1 });
    rows.push_back({ "third try", std::vector<TPeerReply> { {}, {}, PeerReply(Cr) }, true, 3 });
    rows.push_back({ "two CRs at once, then one",
        std::vector<TPeerReply> { PeerReply(Cr + Cr), PeerReply(Cr) }, true, 2 });
    rows.push_back({ "silent device", std::vector<TPeerReply> {}, false, TDeviceTimings().HandshakeTries });
    return rows;
}

const THandshakeRows& HandshakeRows() { return MadeOnce<MakeHandshakeRows>(); }

TLinkRecord RunHandshakeRow(const THandshakeRow& row)
{
    return RunLink(TDeviceTimings(), row.Script, [](TLink& link, TLinkRecord& record) {
        QElapsedTimer clock;
        clock.start();
        record.Sent = link.Handshake("PFLASH");
        record.ElapsedMs = clock.elapsed();
    });
}
} // namespace

void TstLink::Handshake_data() { AddRowIndexes(HandshakeRows()); }

// The rows run side by side, each on its own peer.
void TstLink::Handshake()
{
    // The device's own timings: each unanswered try costs its reply wait and
    // the pause after it.
    QFETCH(int, row);
    const THandshakeRow& expected = HandshakeRows().at(size_t(row));
    const TLinkRecord& run = HandshakeRuns.Of(row, HandshakeRows(), RunHandshakeRow);
    QVERIFY(run.Ready);
    const TDeviceTimings timings;
    QCOMPARE(run.Sent, expected.Result);
    const int unanswered = expected.Result ? expected.Frames - 1 : expected.Frames;
    const qint64 atLeastMs = unanswered * (timings.ReplyTimeoutMs + timings.HandshakePauseMs) * 9 / 10;
    QVERIFY2(run.ElapsedMs >= atLeastMs, qPrintable(QString::number(run.ElapsedMs)));
    QCOMPARE(run.Frames, std::vector<QByteArray>(size_t(expected.Frames), "PFLASH"));
}

QTEST_GUILESS_MAIN(TstLink)
#include "tst_link.moc"
