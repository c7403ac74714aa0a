// Stray bytes that the line adds just before or just after the device's
// answer to one firmware block (the first, one in the middle, the last), one
// page write and one read-back, through the simulator's stray-byte fault,
// over a pseudo-terminal. A firmware block carries no address, so a block
// sent twice is stored twice: every row must end with the device exact, or
// with a failed update and its lines, never with a success and a wrong
// device.
#include <QtTest>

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

} // namespace

class TstStrayBytes : public QObject {
    Q_OBJECT
private slots:
    void Blocks_data()
    {
        StrayRows({ { "the first block", "W", 1 }, { "a middle block", "W", MiddleBlock },
            { "the last block", "W", BlockCount } });
    }
    void Blocks() { Update(); }
    void Pages_data();
    void Pages() { Update(); }
    void RejectedBlocks_data();
    void RejectedBlocks() { Update(); }

private:
    static void Columns();
    static void StrayRows(const std::vector<std::tuple<const char*, QByteArray, int>>& answers);
    static void Update();
};

void TstStrayBytes::Columns()
{
    QTest::addColumn<TSimOptions>("options");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("tail"); // the lines after the information query
    QTest::addColumn<int>("blockFrames"); // "W" frames the device received
}

// The device took every frame: whatever the line adds beside the answer to
// each of `answers` (what, command, frame number), each block is stored once
// and every page is right.
void TstStrayBytes::StrayRows(const std::vector<std::tuple<const char*, QByteArray, int>>& answers)
{
    Columns();
    const std::vector<std::pair<const char*, QByteArray>> strays { { "\"?\"", "?" }, { "\"0\"", "0" },
        { "NUL", QByteArray(1, '\0') }, { "ESC", "\x1b" }, { "FF", "\xff" }, { "CR", "\r" } };
    for (const auto& [what, command, nth] : answers) {
        for (const auto& [name, stray] : strays) {
            QTest::addRow("%s before %s", name, what)
                << StrayBeside(command, nth, stray, QByteArray()) << true << Written() << BlockCount;
            QTest::addRow("%s after %s", name, what)
                << StrayBeside(command, nth, QByteArray(), stray) << true << Written() << BlockCount;
        }
    }
}

void TstStrayBytes::Pages_data()
{
    StrayRows({ { "a page write", "w", StrayPage }, { "a read-back", "r", StrayPage } });
    // The read-back's first piece ends where a page's digits would: a hex
    // digit ahead of them makes a whole page of digits, shifted by one, in
    // its own wait. It is read again, not taken for the page.
    for (const auto& [name, stray] :
        std::vector<std::pair<const char*, QByteArray>> { { "\"0\"", "0" }, { "\"F\"", "F" } }) {
        TSimOptions options = StrayBeside("r", StrayPage, stray, QByteArray());
        options.ChunkSize = 2 * PageBytes;
        options.ChunkDelayMs = 5;
        QTest::addRow("%s before a read-back, its first piece a page long", name)
            << options << true << Written() << BlockCount;
    }
}

void TstStrayBytes::RejectedBlocks_data()
{
    Columns();
    // The device did not take a block: a lone rejection is sent again, as
    // is an answer that never came.
    QTest::newRow("a block rejected")
        << RejectedBlock(MiddleBlock, QByteArray()) << true << Written() << BlockCount + 1;
    TSimOptions lost;
    lost.Drop.Command = "W";
    lost.Drop.Nth = MiddleBlock;
    QTest::newRow("a block never answered") << lost << true << Written() << BlockCount + 1;
    // A rejection with something beside it cannot be told from a stored
    // block with a stray byte beside it: nothing is sent again, the update
    // fails.
    QTest::newRow("a block rejected, \"0\" after")
        << RejectedBlock(MiddleBlock, "0") << false << BlocksFailed() << MiddleBlock;
    QTest::newRow("a block rejected, ESC after")
        << RejectedBlock(MiddleBlock, "\x1b") << false << BlocksFailed() << MiddleBlock;
    TSimOptions refusedTwice = StrayBeside("W", 1, QByteArray(), "\x1b");
    refusedTwice.RefuseCommand = "W";
    QTest::newRow("the first block refused, ESC after") << refusedTwice << false << BlocksFailed() << 1;
}

void TstStrayBytes::Update()
{
    QFETCH(TSimOptions, options);
    QFETCH(bool, result);
    QFETCH(QStringList, tail);
    QFETCH(int, blockFrames);

    TSessionRig rig(options);
    QVERIFY(rig.Started);
    QVERIFY(rig.OpenPackage(Package()));

    QCOMPARE(rig.Session.FullUpdateCommand(), result);
    QCOMPARE(rig.View.Lines, (QStringList { FullStart(), rig.FoundLine() } + InfoApplication() + tail));
    QCOMPARE(rig.Sim.FrameCount("W"), blockFrames);
    if (!result) {
        QCOMPARE(rig.View.Boxes, QStringList { FailureBox() });
        QVERIFY(rig.Sim.Firmware() != Core());
        return;
    }
    QVERIFY(rig.View.Boxes.isEmpty());
    QCOMPARE(rig.Sim.Firmware(), Core());
    QByteArray media;
    for (const auto& [page, bytes] : rig.Sim.Pages())
        media += bytes;
    QCOMPARE(media, Media());
}

QTEST_GUILESS_MAIN(TstStrayBytes)
#include "tst_stray_bytes.moc"
