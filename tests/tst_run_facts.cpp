// What a command learned from the device and did to it, as the steps report
// it: the device's identity, texts, fuse answer and chip, and each image's
// frames taken and sent again, when answers come late, get lost, or are not
// what the device should have sent.

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "PackageWriter.h"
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

class TRunFactsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { Dir = std::make_unique<QTemporaryDir>(); }
    void facts_data();
    void facts();

private:
    std::unique_ptr<QTemporaryDir> Dir;
};

void TRunFactsTest::facts_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<TSimOptions>("device");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("identity");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QByteArray>("fuseLock"); // as hex
    QTest::addColumn<int>("chip"); // density code; 0 when not told
    QTest::addColumn<QString>("images");

    const auto with = [](const std::function<void(TSimOptions&)>& change) {
        TSimOptions options;
        change(options);
        return options;
    };
    const QString whole = QStringLiteral("CORE 3+0 FLASH2C 4+0");
    QTest::newRow("update") << "update" << TSimOptions() << true << QByteArray("RZ_UNIT") << "2.15"
                            << QByteArray("D100FC") << 0x2C << whole;
    QTest::newRow("info") << "info" << TSimOptions() << true << QByteArray("RZ_UNIT") << "2.15"
                          << QByteArray() << 0x2C << QString();
    QTest::newRow("firmware, found in the boot loader")
        << "firmware" << with([](TSimOptions& o) { o.StartInBootLoader = true; }) << true
        << QByteArray("QLOADER") << QString() << QByteArray("D100FC") << 0 << "CORE 3+0";
    QTest::newRow("update, found in the boot loader: the media step tells the chip")
        << "update" << with([](TSimOptions& o) { o.StartInBootLoader = true; }) << true
        << QByteArray("QLOADER") << QString() << QByteArray("D100FC") << 0x2C << whole;
    QTest::newRow("a block's answer late, taken") << "update" << with([](TSimOptions& o) {
        o.Late.Command = "W";
        o.Late.Nth = 2;
    }) << true << QByteArray("RZ_UNIT") << "2.15" << QByteArray("D100FC")
                                                  << 0x2C << whole;
    QTest::newRow("a block refused once") << "update" << with([](TSimOptions& o) {
        o.Nak.Command = "W";
        o.Nak.Nth = 2;
    }) << true << QByteArray("RZ_UNIT") << "2.15"
                                          << QByteArray("D100FC") << 0x2C << "CORE 3+1 FLASH2C 4+0";
    QTest::newRow("a page's answer lost") << "update" << with([](TSimOptions& o) {
        o.LostAnswer.Command = "w";
        o.LostAnswer.Nth = 2;
    }) << true << QByteArray("RZ_UNIT") << "2.15"
                                          << QByteArray("D100FC") << 0x2C << "CORE 3+0 FLASH2C 4+1";
    QTest::newRow("a read-back not hex, read again")
        << "update" << with([](TSimOptions& o) { o.CorruptHexPage = 1; }) << true << QByteArray("RZ_UNIT")
        << "2.15" << QByteArray("D100FC") << 0x2C << "CORE 3+0 FLASH2C 4+1";
    QTest::newRow("a read-back late, read again") << "update" << with([](TSimOptions& o) {
        o.Late.Command = "r";
        o.Late.Nth = 3;
    }) << true << QByteArray("RZ_UNIT") << "2.15" << QByteArray("D100FC")
                                                  << 0x2C << "CORE 3+0 FLASH2C 4+1";
    QTest::newRow("every write of a block refused") << "firmware" << with([](TSimOptions& o) {
        o.Nak.Command = "W";
        o.Nak.Nth = 2;
        o.Nak.Count = 3;
    }) << false << QByteArray("RZ_UNIT") << "2.15" << QByteArray("D100FC")
                                                    << 0x2C << "CORE 1+3";
    // Bytes beside an answer: the barrier settles it, and the frame counts
    // as taken once, or as sent again when it was read again.
    const auto stray
        = [](const QByteArray& command, int nth, const QByteArray& before, const QByteArray& after) {
              TSimOptions options;
              options.Strays.push_back({ { command, nth }, before, after });
              return options;
          };
    QTest::newRow("a CR behind a block's answer, taken once")
        << "update" << stray("W", 2, QByteArray(), "\r") << true << QByteArray("RZ_UNIT") << "2.15"
        << QByteArray("D100FC") << 0x2C << whole;
    QTest::newRow("a stray byte ahead of a page write's answer, taken once")
        << "update" << stray("w", 2, "?", QByteArray()) << true << QByteArray("RZ_UNIT") << "2.15"
        << QByteArray("D100FC") << 0x2C << whole;
    TSimOptions shifted = stray("r", 2, "0", QByteArray());
    shifted.ChunkSize = 2 * PageBytes; // the first piece ends where a page's digits would
    shifted.ChunkDelayMs = 5;
    QTest::newRow("a digit ahead of a read-back a page long, read again")
        << "update" << shifted << true << QByteArray("RZ_UNIT") << "2.15" << QByteArray("D100FC") << 0x2C
        << "CORE 3+0 FLASH2C 4+1";
    TSimOptions rejected = stray("W", 2, QByteArray(), "0");
    rejected.Nak.Command = "W";
    rejected.Nak.Nth = 2;
    QTest::newRow("a block rejected with a byte behind, never sent again")
        << "firmware" << rejected << false << QByteArray("RZ_UNIT") << "2.15" << QByteArray("D100FC") << 0x2C
        << "CORE 1+1";
    // The search passes the port over, but the device named itself first.
    QTest::newRow("a chip not in the table")
        << "info" << with([](TSimOptions& o) { o.ChipStatus = 0x00; }) << false << QByteArray("RZ_UNIT")
        << QString() << QByteArray() << 0 << QString();
}

void TRunFactsTest::facts()
{
    QFETCH(QString, command);
    QFETCH(TSimOptions, device);
    QFETCH(bool, ok);
    QFETCH(QByteArray, identity);
    QFETCH(QString, version);
    QFETCH(QByteArray, fuseLock);
    QFETCH(int, chip);
    QFETCH(QString, images);

    const QString path = Dir->filePath(QStringLiteral("pkg.fwp"));
    QVERIFY(WritePackage(path, SamplePackage(0x2C, Blocks * 69, Pages * PageBytes, 5)));
    TSessionRig rig(device);
    QVERIFY(rig.Started);
    FWP_TYPE package;
    TLineView unshown;
    QVERIFY(OpenPackage(path, package, unshown));
    rig.Session.UsePackage(package);

    QCOMPARE(RunCommandOn(rig.Session, *CommandNamed(command)), ok);
    const TRunFacts& facts = rig.Session.Facts();
    QCOMPARE(facts.Command, *CommandNamed(command));
    QCOMPARE(facts.Device.Identity, identity);
    QCOMPARE(facts.Device.Version, version);
    QCOMPARE(facts.Device.Date, version.isEmpty() ? QString() : QStringLiteral("12.11.2026"));
    QCOMPARE(facts.Device.FuseLock.toHex().toUpper(), fuseLock);
    QCOMPARE(facts.Device.FlashType >= 0 ? FlashTypes[facts.Device.FlashType].DensityCode : 0, chip);
    QCOMPARE(ImagesLine(facts), images);
}

QTEST_GUILESS_MAIN(TRunFactsTest)
#include "tst_run_facts.moc"
