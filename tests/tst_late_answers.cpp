// Answers that come late, by 600 ms, 1 s and 1.5 s, to a firmware block, a
// page write and a read-back, in every command that sends them; and answers
// that never come. The session runs with the quick timings: every answer here
// comes well inside the barrier's bound of 2 s, or well after it. Against the simulated device over a
// pseudo-terminal: the device must end exact (or verify must name exactly the pages that differ), no frame
// may go out more often than the device needed, and success is told only
// when it is true.
#include <QtTest>

#include "PackageWriter.h"
#include "SideBySide.h"
#include "TRigRecord.h"
#include "TSessionRig.h"

using namespace SessionText;

namespace {

enum TMode { Update, Firmware, Verify, SkipUnchanged };

constexpr int Blocks = 4;
constexpr int Pages = 4;
constexpr int PageBytes = 528;
constexpr int ChangedPage = 3; // the page a device that differs holds wrong

// What the device holds before the run.
enum TStart { Erased, Equal, Differs };

const TPackageContents& Package()
{
    static const TPackageContents contents = SamplePackage(0x2C, Blocks * 69, Pages * PageBytes, 3);
    return contents;
}
QByteArray Core() { return Package().Sections.at(0).second; }
QByteArray Media() { return Package().Sections.at(1).second; }

QByteArray MediaHolding(TStart start)
{
    if (start == Erased)
        return QByteArray();
    QByteArray media = Media();
    if (start == Differs)
        media[ChangedPage * PageBytes + 11] = char(media.at(ChangedPage * PageBytes + 11) ^ 0x5A);
    return media;
}

// A device whose answers to the nth frame of command come late by ms.
TSimOptions Late(const QByteArray& command, int nth, int ms, TStart start = Erased)
{
    TSimOptions options;
    options.Late.Command = command;
    options.Late.Nth = nth;
    options.LateMs = ms;
    options.FlashContents = MediaHolding(start);
    return options;
}

const QString VerifyHeading = QStringLiteral("Сверяю медиа данные с пакетом...");
const QString FirmwareNotRead
    = QStringLiteral("   Микропрограмма не проверяется: загрузчик не даёт прочитать её обратно.");

// The lines after the information query.
QStringList Written(TMode mode, const QString& skipCounts = QString())
{
    const QStringList firmware = FirmwareHead() + QStringList { Loaded() };
    if (mode == Firmware)
        return firmware + Success();
    QStringList media = MediaHead(0x2C) + QStringList { Loaded() };
    if (mode == SkipUnchanged)
        media << skipCounts;
    return firmware + media + Success();
}
QStringList Verified(const QString& result, bool same)
{
    return MediaHead(0x2C, VerifyHeading)
        + QStringList { result, FirmwareNotRead,
              same ? QStringLiteral("ПРОВЕРКА завершена: медиа данные ЗЕЛТОРНа совпадают с пакетом.")
                   : QStringLiteral("ПРОВЕРКА завершена с ошибками!"),
              QString() };
}
QString AllSame() { return QStringLiteral("   Все страницы совпадают с пакетом: 4 из 4."); }
QString ChangedNamed() { return QStringLiteral("   ОШИБКА! Отличаются страниц: 1 из 4; первые: 3."); }
QString SkipCounts(int written)
{
    return QStringLiteral("   Страниц записано: %1, уже были верны: %2.").arg(written).arg(Pages - written);
}

QString StartLine(TMode mode)
{
    return mode == Verify  ? QStringLiteral("ПРОВЕРКА начата, ожидайте...")
        : mode == Firmware ? FirmwareStart()
                           : FullStart();
}

// One run of a command against a device that answers late, and what it must
// come to.
struct TLateRow {
    QByteArray Tag;
    TMode Mode;
    TSimOptions Options;
    bool Result;
    QStringList Tail; // the lines after the information query
    QString Frames; // frames of these commands the device received; "n" counts the barriers
};
using TLateRows = std::vector<TLateRow>;

TLateRows MakeLateRows()
{
    TLateRows rows;
    // "n" without a barrier: the search and the information query, then the
    // boot loader's and the programming mode's own.
    // A late "done" keeps its block or page: nothing is sent again.
    rows.push_back({ "update, a block 600 ms late", Update, Late("W", 2, 600), true, Written(Update),
        "W=4 w=4 r=4 n=5" });
    rows.push_back({ "update, a page write 1 s late", Update, Late("w", 2, 1000), true, Written(Update),
        "W=4 w=4 r=4 n=5" });
    // A late read-back is read once more, and compared only then.
    rows.push_back({ "update, a read-back 1.5 s late", Update, Late("r", 2, 1500), true, Written(Update),
        "W=4 w=4 r=5 n=5" });
    rows.push_back({ "firmware, a block 1.5 s late", Firmware, Late("W", 3, 1500), true, Written(Firmware),
        "W=4 w=0 n=4 X=2" });
    rows.push_back({ "firmware, the last block 1 s late", Firmware, Late("W", Blocks, 1000), true,
        Written(Firmware), "W=4 w=0 n=4 X=2" });

    // The read of the page before the differing one comes late: the pages
    // after it are each compared with their own answer. A page that differs
    // is believed only once a barrier has found nothing more on the line:
    // one "n" more for each.
    rows.push_back({ "verify, the read before the differing page 600 ms late", Verify,
        Late("r", ChangedPage, 600, Differs), false, Verified(ChangedNamed(), false), "r=5 w=0 W=0 n=5" });
    rows.push_back({ "verify, an equal device, a read-back 1 s late", Verify, Late("r", 2, 1000, Equal), true,
        Verified(AllSame(), true), "r=5 w=0 W=0 n=4" });
    rows.push_back({ "verify, the first read-back 1.5 s late", Verify, Late("r", 1, 1500, Differs), false,
        Verified(ChangedNamed(), false), "r=5 w=0 W=0 n=5" });

    // Only the differing page is written, whatever comes late.
    rows.push_back({ "skip, the read before the differing page 600 ms late", SkipUnchanged,
        Late("r", ChangedPage, 600, Differs), true, Written(SkipUnchanged, SkipCounts(1)),
        "W=4 w=1 r=6 n=5" });
    rows.push_back({ "skip, the write of the differing page 1.5 s late", SkipUnchanged,
        Late("w", 1, 1500, Differs), true, Written(SkipUnchanged, SkipCounts(1)), "W=4 w=1 r=5 n=5" });
    rows.push_back({ "skip, an equal device, the last read 1 s late", SkipUnchanged,
        Late("r", Pages, 1000, Equal), true, Written(SkipUnchanged, SkipCounts(0)), "W=4 w=0 r=5 n=5" });

    // An answer that never comes: the barrier goes unanswered too, nothing
    // more is sent, and the step fails with its own line.
    TSimOptions silentInBlocks;
    silentInBlocks.SilentAfterFrames = 3 + 3 + 4 + 2; // probe, information, boot loader, two blocks
    rows.push_back({ "update, a block and the barrier never answered", Update, silentInBlocks, false,
        FirmwareHead() + QStringList { QStringLiteral("   ОШИБКА загрузки данных.") } + Failure(),
        "W=3 w=0 n=4 X=1" });
    // Later than the barrier waits is as good as never: no success.
    rows.push_back({ "verify, a read-back later than the barrier waits", Verify,
        Late("r", 2, QuickTimings().BarrierTimeoutMs + 1000, Equal), false,
        MediaHead(0x2C, VerifyHeading)
            + QStringList { ControllerError(), FirmwareNotRead,
                QStringLiteral("ПРОВЕРКА завершена с ошибками!"), QString() },
        "r=2 n=4" });
    return rows;
}
const TLateRows& LateRows() { return MadeOnce<MakeLateRows>(); }

// Runs the row's command on the calling thread, and records what the view,
// the line and the device were left with: the frames once the device has
// counted them (it counts a frame once it has read it), or 5 s after the
// command returned.
TRigRecord RunLateRow(const TLateRow& row)
{
    TRigRecord record;
    // The device's own reply wait, on a clock that lets a wait run out only
    // once the device has done all it does at once: an answer that is not
    // made late always lands inside its wait, and one made late inside the
    // barrier's bound inside the barrier's, however loaded the machine. So
    // the frame counts hold. Each row's clock serves the event loop of the
    // thread that runs the row.
    TSessionRig rig(row.Options, QuickTimings(), TRigClock::CaughtUp);
    record.Ready = rig.Started && rig.OpenPackage(Package());
    if (!record.Ready)
        return record;
    rig.Session.SetSkipUnchanged(row.Mode == SkipUnchanged);

    record.Result = row.Mode == Verify ? rig.Session.VerifyCommand()
        : row.Mode == Firmware         ? rig.Session.FirmwareUpdateCommand()
                                       : rig.Session.FullUpdateCommand();
    record.TakeCounted(rig, row.Frames, 5000);
    return record;
}

} // namespace

class TstLateAnswers : public QObject {
    Q_OBJECT
private slots:
    void Matrix_data();
    void Matrix();

private:
    TRowRecords<TRigRecord> Runs;
};

void TstLateAnswers::Matrix_data() { AddRowIndexes(LateRows()); }

// The rows run side by side, each against its own simulated device over its
// own pseudo-terminal, on its own thread and its own clock; each row then
// checks its own run.
void TstLateAnswers::Matrix()
{
    QFETCH(int, row);
    const TLateRow& expected = LateRows().at(size_t(row));
    const TRigRecord& run = Runs.Of(row, LateRows(), RunLateRow);
    QVERIFY(run.Ready);
    const TMode mode = expected.Mode;
    const bool result = expected.Result;
    const QByteArray before = expected.Options.FlashContents;

    QCOMPARE(run.Result, result);
    QCOMPARE(run.Lines, (QStringList { StartLine(mode), run.FoundLine } + InfoApplication() + expected.Tail));
    // Counted once the device had the counts, or 5 s after the command returned.
    for (const auto& [command, count] : TSessionRig::ParseCounts(expected.Frames))
        QCOMPARE(run.Frames.at(command), count);

    // What the device holds afterwards.
    QByteArray media;
    for (const auto& [page, bytes] : run.Pages)
        media += bytes;
    if (mode == Verify) {
        QCOMPARE(media, before); // nothing written
        return;
    }
    if (!result)
        return;
    QCOMPARE(run.Firmware, Core());
    QCOMPARE(media, mode == Firmware ? before : Media());
}

QTEST_GUILESS_MAIN(TstLateAnswers)
#include "tst_late_answers.moc"
