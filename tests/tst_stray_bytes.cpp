// Stray bytes that the line adds just before or just after the device's
// answer to one firmware block (the first, one in the middle, the last), one
// page write and one read-back, through the simulator's stray-byte fault,
// over a pseudo-terminal. A firmware block carries no address, so a block
// sent twice is stored twice: every row must end with the device exact, or
// with a failed update and its lines, never with a success and a wrong
// device.
#include <QtTest>

#include "SideBySide.h"
#include "TRigRecord.h"
#include "TSessionRig.h"

using namespace SessionText;

namespace {

constexpr int BlockCount = 6;
constexpr int MiddleBlock = 3;
constexpr int PageCount = 4;
constexpr int PageBytes = 528;
constexpr int StrayPage = 2; // the page (counted from 1) whose write or read-back the stray byte is beside

const TPackageContents& Package()
{
    static const TPackageContents contents = SamplePackage(0x2C, BlockCount * 69, PageCount * PageBytes, 5);
    return contents;
}
QByteArray Core() { return Package().Sections.at(0).second; }
QByteArray Media() { return Package().Sections.at(1).second; }

// The lines after the information query.
QStringList Written()
{
    return FirmwareHead() + QStringList { Loaded() } + MediaHead(0x2C) + QStringList { Loaded() } + Success();
}
QStringList BlocksFailed()
{
    return FirmwareHead() + QStringList { QStringLiteral("   ОШИБКА загрузки данных.") } + Failure();
}
QString FailureBox()
{
    return QStringLiteral("Обновление завершено с ошибками!\rРабота ЗЕЛТОРНа будет неправильной.\r"
                          "Повторите процесс обновления заново!");
}

TSimOptions StrayBeside(const QByteArray& command, int nth, const QByteArray& before, const QByteArray& after)
{
    TSimOptions options;
    options.Strays.push_back({ { command, nth }, before, after });
    return options;
}

// The device rejects block `nth` with its "?" and acts on nothing else
// about it; the line adds `after` behind that answer.
TSimOptions RejectedBlock(int nth, const QByteArray& after)
{
    TSimOptions options = after.isEmpty() ? TSimOptions() : StrayBeside("W", nth, QByteArray(), after);
    options.Nak.Command = "W";
    options.Nak.Nth = nth;
    return options;
}

// One row: the device's faults, and what the update must come to.
struct TStrayRow {
    QByteArray Tag;
    TSimOptions Options;
    bool Result;
    QStringList Tail; // the lines after the information query
    int BlockFrames; // "W" frames the device received
};
using TStrayRows = std::vector<TStrayRow>;

// The device took every frame: whatever the line adds beside the answer to
// each of `answers` (what, command, frame number), each block is stored once
// and every page is right.
TStrayRows StrayRows(const std::vector<std::tuple<const char*, QByteArray, int>>& answers)
{
    const std::vector<std::pair<const char*, QByteArray>> strays { { "\"?\"", "?" }, { "\"0\"", "0" },
        { "NUL", QByteArray(1, '\0') }, { "ESC", "\x1b" }, { "FF", "\xff" }, { "CR", "\r" } };
    TStrayRows rows;
    for (const auto& [what, command, nth] : answers) {
        for (const auto& [name, stray] : strays) {
            rows.push_back({ QByteArray(name) + " before " + what,
                StrayBeside(command, nth, stray, QByteArray()), true, Written(), BlockCount });
            rows.push_back({ QByteArray(name) + " after " + what,
                StrayBeside(command, nth, QByteArray(), stray), true, Written(), BlockCount });
        }
    }
    return rows;
}

TStrayRows MakeBlockRows()
{
    return StrayRows({ { "the first block", "W", 1 }, { "a middle block", "W", MiddleBlock },
        { "the last block", "W", BlockCount } });
}

const TStrayRows& BlockRows() { return MadeOnce<MakeBlockRows>(); }

TStrayRows MakePageRows()
{
    TStrayRows rows = StrayRows({ { "a page write", "w", StrayPage }, { "a read-back", "r", StrayPage } });
    // The read-back's first piece ends where a page's digits would: a hex
    // digit ahead of them makes a whole page of digits, shifted by one, in
    // its own wait. It is read again, not taken for the page.
    for (const auto& [name, stray] :
        std::vector<std::pair<const char*, QByteArray>> { { "\"0\"", "0" }, { "\"F\"", "F" } }) {
        TSimOptions options = StrayBeside("r", StrayPage, stray, QByteArray());
        options.ChunkSize = 2 * PageBytes;
        options.ChunkDelayMs = 5;
        rows.push_back({ QByteArray(name) + " before a read-back, its first piece a page long", options, true,
            Written(), BlockCount });
    }
    return rows;
}

const TStrayRows& PageRows() { return MadeOnce<MakePageRows>(); }

TStrayRows MakeRejectedRows()
{
    TStrayRows rows;
    // The device did not take a block: a lone rejection is sent again, as
    // is an answer that never came.
    rows.push_back(
        { "a block rejected", RejectedBlock(MiddleBlock, QByteArray()), true, Written(), BlockCount + 1 });
    TSimOptions lost;
    lost.Drop.Command = "W";
    lost.Drop.Nth = MiddleBlock;
    rows.push_back({ "a block never answered", lost, true, Written(), BlockCount + 1 });
    // A rejection with something beside it cannot be told from a stored
    // block with a stray byte beside it: nothing is sent again, the update
    // fails.
    rows.push_back({ "a block rejected, \"0\" after", RejectedBlock(MiddleBlock, "0"), false, BlocksFailed(),
        MiddleBlock });
    rows.push_back({ "a block rejected, ESC after", RejectedBlock(MiddleBlock, "\x1b"), false, BlocksFailed(),
        MiddleBlock });
    TSimOptions refusedTwice = StrayBeside("W", 1, QByteArray(), "\x1b");
    refusedTwice.RefuseCommand = "W";
    rows.push_back({ "the first block refused, ESC after", refusedTwice, false, BlocksFailed(), 1 });
    return rows;
}

const TStrayRows& RejectedRows() { return MadeOnce<MakeRejectedRows>(); }

// A full update of the package against a device with these faults, run on
// a thread of its own.
TRigRecord RunUpdate(const TStrayRow& row)
{
    TRigRecord record;
    TSessionRig rig(row.Options);
    record.Ready = rig.Started && rig.OpenPackage(Package());
    if (!record.Ready)
        return record;
    record.Result = rig.Session.FullUpdateCommand();
    record.Take(rig, { "W" });
    return record;
}

} // namespace

// Each function's rows run side by side, each against its own simulated
// device over its own pseudo-terminal; each row then checks its own run.
class TstStrayBytes : public QObject {
    Q_OBJECT
private slots:
    void Blocks_data() { AddRowIndexes(BlockRows()); }
    void Blocks() { Check(BlockRuns, BlockRows()); }
    void Pages_data() { AddRowIndexes(PageRows()); }
    void Pages() { Check(PageRuns, PageRows()); }
    void RejectedBlocks_data() { AddRowIndexes(RejectedRows()); }
    void RejectedBlocks() { Check(RejectedRuns, RejectedRows()); }

private:
    static void Check(TRowRecords<TRigRecord>& runs, const TStrayRows& rows);

    TRowRecords<TRigRecord> BlockRuns;
    TRowRecords<TRigRecord> PageRuns;
    TRowRecords<TRigRecord> RejectedRuns;
};

void TstStrayBytes::Check(TRowRecords<TRigRecord>& runs, const TStrayRows& rows)
{
    QFETCH(int, row);
    const TStrayRow& expected = rows.at(size_t(row));
    const TRigRecord& run = runs.Of(row, rows, RunUpdate);
    QVERIFY(run.Ready);

    QCOMPARE(run.Result, expected.Result);
    QCOMPARE(run.Lines, (QStringList { FullStart(), run.FoundLine } + InfoApplication() + expected.Tail));
    QCOMPARE(run.Frames.at("W"), expected.BlockFrames);
    if (!expected.Result) {
        QCOMPARE(run.Boxes, QStringList { FailureBox() });
        QVERIFY(run.Firmware != Core());
        return;
    }
    QVERIFY(run.Boxes.isEmpty());
    QCOMPARE(run.Firmware, Core());
    QByteArray media;
    for (const auto& [page, bytes] : run.Pages)
        media += bytes;
    QCOMPARE(media, Media());
}

QTEST_GUILESS_MAIN(TstStrayBytes)
#include "tst_stray_bytes.moc"
