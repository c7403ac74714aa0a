// What a command learned from the device and did to it, as the steps report
// it: the device's identity, texts, fuse answer and chip, and each image's
// frames taken and sent again, when answers come late, get lost, or are not
// what the device should have sent.

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "PackageWriter.h"
#include "SideBySide.h"
#include "TSessionRig.h"
#include "link/FlashTypes.h"
#include "package/Package.h"
#include "view/TLineView.h"

namespace {

constexpr int Blocks = 3;
constexpr int Pages = 4;
constexpr int PageBytes = 528;

// The images of the facts in a line: "CORE 3+0 FLASH2C 4+1", taken + sent again.
QString ImagesLine(const TRunFacts& facts)
{
    QStringList parts;
    for (const TImageFacts& image : facts.Images)
        parts << QStringLiteral("%1 %2+%3").arg(image.Section).arg(image.Written).arg(image.Retries);
    return parts.join(QLatin1Char(' '));
}

} // namespace

namespace {
// One command against a device, and the facts it must end with.
struct TFactsRow {
    QByteArray Tag;
    QString Command;
    TSimOptions Device;
    bool Ok;
    QByteArray Identity;
    QString Version;
    QByteArray FuseLock; // as hex
    int Chip; // density code; 0 when not told
    QString Images;
};
using TFactsRows = std::vector<TFactsRow>;

TFactsRows MakeFactsRows()
{
    TFactsRows rows;
    const auto with = [](const std::function<void(TSimOptions&)>& change) {
        TSimOptions options;
        change(options);
        return options;
    };
    const QString whole = QStringLiteral("CORE 3+0 FLASH2C 4+0");
    rows.push_back({ "update", "update", TSimOptions(), true, QByteArray("RZ_UNIT"), "2.15",
        QByteArray("D100FC"), 0x2C, whole });
    rows.push_back({ "info", "info", TSimOptions(), true, QByteArray("RZ_UNIT"), "2.15", QByteArray(), 0x2C,
        QString() });
    rows.push_back({ "firmware, found in the boot loader", "firmware",
        with([](TSimOptions& o) { o.StartInBootLoader = true; }), true, QByteArray("QLOADER"), QString(),
        QByteArray("D100FC"), 0, "CORE 3+0" });
    rows.push_back({ "update, found in the boot loader: the media step tells the chip", "update",
        with([](TSimOptions& o) { o.StartInBootLoader = true; }), true, QByteArray("QLOADER"), QString(),
        QByteArray("D100FC"), 0x2C, whole });
    rows.push_back({ "a block's answer late, taken", "update", with([](TSimOptions& o) {
                        o.Late.Command = "W";
                        o.Late.Nth = 2;
                    }),
        true, QByteArray("RZ_UNIT"), "2.15", QByteArray("D100FC"), 0x2C, whole });
    rows.push_back({ "a block refused once", "update", with([](TSimOptions& o) {
                        o.Nak.Command = "W";
                        o.Nak.Nth = 2;
                    }),
        true, QByteArray("RZ_UNIT"), "2.15", QByteArray("D100FC"), 0x2C, "CORE 3+1 FLASH2C 4+0" });
    rows.push_back({ "a page's answer lost", "update", with([](TSimOptions& o) {
                        o.LostAnswer.Command = "w";
                        o.LostAnswer.Nth = 2;
                    }),
        true, QByteArray("RZ_UNIT"), "2.15", QByteArray("D100FC"), 0x2C, "CORE 3+0 FLASH2C 4+1" });
    rows.push_back(
        { "a read-back not hex, read again", "update", with([](TSimOptions& o) { o.CorruptHexPage = 1; }),
            true, QByteArray("RZ_UNIT"), "2.15", QByteArray("D100FC"), 0x2C, "CORE 3+0 FLASH2C 4+1" });
    rows.push_back({ "a read-back late, read again", "update", with([](TSimOptions& o) {
                        o.Late.Command = "r";
                        o.Late.Nth = 3;
                    }),
        true, QByteArray("RZ_UNIT"), "2.15", QByteArray("D100FC"), 0x2C, "CORE 3+0 FLASH2C 4+1" });
    rows.push_back({ "every write of a block refused", "firmware", with([](TSimOptions& o) {
                        o.Nak.Command = "W";
                        o.Nak.Nth = 2;
                        o.Nak.Count = 3;
                    }),
        false, QByteArray("RZ_UNIT"), "2.15", QByteArray("D100FC"), 0x2C, "CORE 1+3" });
    // Bytes beside an answer: the barrier settles it, and the frame counts
    // as taken once, or as sent again when it was read again.
    const auto stray
        = [](const QByteArray& command, int nth, const QByteArray& before, const QByteArray& after) {
              TSimOptions options;
              options.Strays.push_back({ { command, nth }, before, after });
              return options;
          };
    rows.push_back({ "a CR behind a block's answer, taken once", "update", stray("W", 2, QByteArray(), "\r"),
        true, QByteArray("RZ_UNIT"), "2.15", QByteArray("D100FC"), 0x2C, whole });
    rows.push_back({ "a stray byte ahead of a page write's answer, taken once", "update",
        stray("w", 2, "?", QByteArray()), true, QByteArray("RZ_UNIT"), "2.15", QByteArray("D100FC"), 0x2C,
        whole });
    TSimOptions shifted = stray("r", 2, "0", QByteArray());
    shifted.ChunkSize = 2 * PageBytes; // the first piece ends where a page's digits would
    shifted.ChunkDelayMs = 5;
    rows.push_back({ "a digit ahead of a read-back a page long, read again", "update", shifted, true,
        QByteArray("RZ_UNIT"), "2.15", QByteArray("D100FC"), 0x2C, "CORE 3+0 FLASH2C 4+1" });
    TSimOptions rejected = stray("W", 2, QByteArray(), "0");
    rejected.Nak.Command = "W";
    rejected.Nak.Nth = 2;
    rows.push_back({ "a block rejected with a byte behind, never sent again", "firmware", rejected, false,
        QByteArray("RZ_UNIT"), "2.15", QByteArray("D100FC"), 0x2C, "CORE 1+1" });
    // The search passes the port over, but the device named itself first.
    rows.push_back({ "a chip not in the table", "info", with([](TSimOptions& o) { o.ChipStatus = 0x00; }),
        false, QByteArray("RZ_UNIT"), QString(), QByteArray(), 0, QString() });
    return rows;
}

const TFactsRows& FactsRows() { return MadeOnce<MakeFactsRows>(); }

// What one row's command returned and the facts it left.
struct TFactsRecord {
    bool Ready = false; // the simulator started and the package opened: the command ran
    bool Ok = false;
    TRunFacts Facts;
};

// Runs one row's command against its own device, on a thread of its own.
TFactsRecord RunFactsRow(const TFactsRow& row)
{
    TFactsRecord record;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pkg.fwp"));
    TSessionRig rig(row.Device);
    FWP_TYPE package;
    TLineView unshown;
    record.Ready = dir.isValid() && WritePackage(path, SamplePackage(0x2C, Blocks * 69, Pages * PageBytes, 5))
        && rig.Started && OpenPackage(path, package, unshown);
    if (!record.Ready)
        return record;
    rig.Session.UsePackage(package);
    record.Ok = RunCommandOn(rig.Session, *CommandNamed(row.Command));
    record.Facts = rig.Session.Facts();
    return record;
}

} // namespace

class TRunFactsTest : public QObject {
    Q_OBJECT
private slots:
    void facts_data();
    void facts();

private:
    TRowRecords<TFactsRecord> Runs;
};

void TRunFactsTest::facts_data() { AddRowIndexes(FactsRows()); }

// The rows run side by side, each against its own simulated device over its
// own pseudo-terminal; each row then checks its own run.
void TRunFactsTest::facts()
{
    QFETCH(int, row);
    const TFactsRow& expected = FactsRows().at(size_t(row));
    const TFactsRecord& run = Runs.Of(row, FactsRows(), RunFactsRow);
    QVERIFY(run.Ready);

    QCOMPARE(run.Ok, expected.Ok);
    const TRunFacts& facts = run.Facts;
    QCOMPARE(facts.Command, *CommandNamed(expected.Command));
    QCOMPARE(facts.Device.Identity, expected.Identity);
    QCOMPARE(facts.Device.Version, expected.Version);
    QCOMPARE(facts.Device.Date, expected.Version.isEmpty() ? QString() : QStringLiteral("12.11.2026"));
    QCOMPARE(facts.Device.FuseLock.toHex().toUpper(), expected.FuseLock);
    QCOMPARE(facts.Device.FlashType >= 0 ? FlashTypes[facts.Device.FlashType].DensityCode : 0, expected.Chip);
    QCOMPARE(ImagesLine(facts), expected.Images);
}

QTEST_GUILESS_MAIN(TRunFactsTest)
#include "tst_run_facts.moc"
