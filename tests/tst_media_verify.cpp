// Reading the media back: `verify` compares the device's pages with the
// package and writes nothing; the update with --skip-unchanged writes only the
// pages that differ. Against the simulated device over a pseudo-terminal.

#include <QTemporaryDir>
#include <QtTest>
#include <numeric>
#include <set>

#include "PackageWriter.h"
#include "TSessionRig.h"
#include "TalynProcess.h"

namespace {

const QString VerifyStart = QStringLiteral("ПРОВЕРКА начата, ожидайте...");
const QString FirmwareNotRead = QStringLiteral("   Микропрограмма не проверяется: загрузчик не даёт прочитать её обратно.");
const QString VerifiedLine = QStringLiteral("ПРОВЕРКА завершена: медиа данные ЗЕЛТОРНа совпадают с пакетом.");
const QString VerifyFailedLine = QStringLiteral("ПРОВЕРКА завершена с ошибками!");

// The page numbers of the frames of a command ("w" or "r"), in order.
std::vector<int> PagesOf(const std::vector<TSimFrame>& trace, char command)
{
    std::vector<int> pages;
    for (const TSimFrame& frame : trace)
        if (frame.Text.size() > 5 && frame.Text.at(0) == command) pages.push_back(frame.Text.mid(1, 4).toInt(nullptr, 16));
    return pages;
}

// The device's DataFlash: the image with the listed pages changed.
QByteArray WithPagesChanged(QByteArray image, const QList<int>& pages, int pageSize)
{
    for (int page : pages) {
        const int at = page * pageSize + 7;
        image[at] = char(image.at(at) ^ 0x5A);
    }
    return image;
}

QByteArray Concatenated(const std::map<int, QByteArray>& pages)
{
    QByteArray bytes;
    for (const auto& page : pages) bytes += page.second;
    return bytes;
}

}  // namespace

class TMediaVerifyTest : public QObject {
    Q_OBJECT

private slots:
    void init();

    void verify_data();
    void verify();
    void verifyStopsWithoutAnotherRead();
    void verifyLeavesABootLoaderAlone_data();
    void verifyLeavesABootLoaderAlone();
    void verifyCommandLine_data();
    void verifyCommandLine();

    void skipUnchanged_data();
    void skipUnchanged();

private:
    QString WriteSample(int density, int mediaBytes);

    std::unique_ptr<QTemporaryDir> Dir;
    QByteArray Media;  // the media image of the last package written
    QByteArray Core;
};

void TMediaVerifyTest::init() { Dir = std::make_unique<QTemporaryDir>(); }

QString TMediaVerifyTest::WriteSample(int density, int mediaBytes)
{
    const TPackageContents contents = SamplePackage(density, 3 * 69, mediaBytes, 5);
    Core = contents.Sections.at(0).second;
    Media = contents.Sections.at(1).second;
    const QString path = Dir->filePath(QStringLiteral("pkg.fwp"));
    if (!WritePackage(path, contents)) qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TMediaVerifyTest::verify_data()
{
    QTest::addColumn<int>("density");
    QTest::addColumn<int>("mediaBytes");
    QTest::addColumn<QString>("device");  // what the DataFlash holds: "package", "changed", "erased", "zero tail"
    QTest::addColumn<QList<int>>("changed");  // pages changed on the device
    QTest::addColumn<int>("differing");
    QTest::addColumn<QString>("result");  // the line after the pages

    QTest::newRow("equal") << 0x2C << 12 * 528 << "package" << QList<int>() << 0
                           << "   Все страницы совпадают с пакетом: 12 из 12.";
    QTest::newRow("one differing page") << 0x2C << 12 * 528 << "package" << QList<int>{7} << 1
                                        << "   ОШИБКА! Отличаются страниц: 1 из 12; первые: 7.";
    QTest::newRow("nothing written yet: the first ten named")
        << 0x2C << 12 * 528 << "erased" << QList<int>() << 12
        << "   ОШИБКА! Отличаются страниц: 12 из 12; первые: 0, 1, 2, 3, 4, 5, 6, 7, 8, 9.";
    // The last page is half the image's: the rest must read as FF.
    QTest::newRow("image ends mid-page") << 0x2C << 5 * 528 / 2 << "package" << QList<int>() << 0
                                         << "   Все страницы совпадают с пакетом: 3 из 3.";
    QTest::newRow("image ends mid-page, zeros after it on the device")
        << 0x2C << 5 * 528 / 2 << "zero tail" << QList<int>() << 1
        << "   ОШИБКА! Отличаются страниц: 1 из 3; первые: 2.";
    QTest::newRow("1056-byte pages") << 0x3C << 4 * 1056 << "package" << QList<int>{1, 3} << 2
                                     << "   ОШИБКА! Отличаются страниц: 2 из 4; первые: 1, 3.";
}

// verify reads every page of the image and compares it; nothing is written,
// and the firmware is said not to be checked.
void TMediaVerifyTest::verify()
{
    QFETCH(int, density);
    QFETCH(int, mediaBytes);
    QFETCH(QString, device);
    QFETCH(QList<int>, changed);
    QFETCH(int, differing);
    QFETCH(QString, result);

    const QString package = WriteSample(density, mediaBytes);
    const int pageSize = density == 0x3C ? 1056 : 528;
    const int pages = (mediaBytes + pageSize - 1) / pageSize;
    TSimOptions options;
    options.ChipStatus = uint8_t(0x80 | density);
    if (device == QLatin1String("package")) options.FlashContents = WithPagesChanged(Media, changed, pageSize);
    if (device == QLatin1String("zero tail")) options.FlashContents = Media + QByteArray(pageSize, '\0');
    TSessionRig rig(options);
    QVERIFY(rig.Started);
    QVERIFY(rig.OpenPackage(package));
    rig.View.ClearLog();

    const bool same = rig.Session.VerifyCommand();
    QCOMPARE(same, differing == 0);
    const QStringList info = SessionText::InfoApplication();
    const QString capacity = density == 0x3C ? QStringLiteral("131 кадр") : QStringLiteral("32 кадра");
    QStringList expected = QStringList{VerifyStart, rig.FoundLine()} + info;
    expected << QStringLiteral("Определяю тип FLASH ...") << QStringLiteral("   OK - %1 памяти.").arg(capacity)
             << QStringLiteral("Загружаю файл медиа данных ...") << QStringLiteral("   Файл загружен успешно.")
             << QStringLiteral("Сверяю медиа данные с пакетом...") << result << FirmwareNotRead
             << (same ? VerifiedLine : VerifyFailedLine) << QString();
    QCOMPARE(rig.View.Lines, expected);
    QCOMPARE(rig.View.Boxes, QStringList());

    // Nothing written: no block, no page, no boot loader entered.
    for (const char* command : {"w", "W", "B"}) QCOMPARE(rig.Sim.FrameCount(command), 0);
    std::vector<int> read(static_cast<size_t>(pages));
    std::iota(read.begin(), read.end(), 0);
    QCOMPARE(PagesOf(rig.Sim.Trace(), 'r'), read);
    QTRY_VERIFY_WITH_TIMEOUT(rig.Sim.Trace().back().Text == "X", 5000);  // released

    const std::vector<TCompareFacts>& compared = rig.Session.Facts().Compared;
    QCOMPARE(compared.size(), size_t(1));
    QCOMPARE(compared[0].Section, QStringLiteral("FLASH%1").arg(density, 2, 16).toUpper());
    QCOMPARE(compared[0].Pages, pages);
    QCOMPARE(compared[0].Read, pages);
    QCOMPARE(compared[0].Differing, differing);
}

// A stop asked for between two pages: the next page is not read, the device
// is released, and the log says the operator stopped it.
void TMediaVerifyTest::verifyStopsWithoutAnotherRead()
{
    const QString package = WriteSample(0x2C, 10 * 528);
    TSimOptions options;
    options.FlashContents = Media;
    TSessionRig rig(options);
    QVERIFY(rig.Started);
    QVERIFY(rig.OpenPackage(package));
    rig.View.OnStep = [&](const QString& unit, int position) {
        if (unit == QLatin1String("pages") && position == 3) rig.Session.RequestCancel();
    };

    QVERIFY(!rig.Session.VerifyCommand());
    QVERIFY2(rig.View.Lines.contains(QStringLiteral("Прервано пользователем!")), qPrintable(rig.View.Lines.join('\n')));
    QCOMPARE(rig.View.Lines.mid(rig.View.Lines.size() - 2), QStringList({VerifyFailedLine, QString()}));
    QTRY_VERIFY_WITH_TIMEOUT(rig.Sim.Trace().back().Text == "X", 5000);
    const std::vector<TSimFrame> trace = rig.Sim.Trace();
    QCOMPARE(PagesOf(trace, 'r'), std::vector<int>({0, 1, 2}));
    QCOMPARE(trace.at(trace.size() - 2).Text.left(1), QByteArray("r"));
}

void TMediaVerifyTest::verifyLeavesABootLoaderAlone_data()
{
    QTest::addColumn<bool>("commandLine");
    QTest::newRow("session") << false;
    QTest::newRow("talyn verify") << true;
}

// A device found in its boot loader (an update cut off during the blocks)
// may hold a third of a firmware: verify fails at once, reads no page, and
// sends no "X", which would start that firmware; the device is still in its
// boot loader afterwards. The update of such a device still ends exact.
void TMediaVerifyTest::verifyLeavesABootLoaderAlone()
{
    QFETCH(bool, commandLine);
    const QString package = WriteSample(0x2C, 4 * 528);
    TSimOptions options;
    options.StartInBootLoader = true;
    options.FlashContents = Media;
    TSessionRig rig(options);
    QVERIFY(rig.Started);
    const QString refused =
        QStringLiteral("   ОШИБКА! ЗЕЛТОРН в режиме загрузчика: микропрограмма может быть записана не полностью, "
                       "нужно ОБНОВЛЕНИЕ.");
    const QStringList tail{refused, VerifyFailedLine, QString()};
    if (commandLine) {
        const TRun run = RunTalyn({QStringLiteral("verify"), package, QStringLiteral("--port"), rig.Sim.PortPath()});
        QCOMPARE(run.Status, 1);
        QVERIFY2(run.Out.size() > tail.size(), qPrintable(run.Out.join('\n')));
        QCOMPARE(run.Out.mid(run.Out.size() - tail.size()), tail);
    } else {
        QVERIFY(rig.OpenPackage(package));
        rig.View.ClearLog();
        QVERIFY(!rig.Session.VerifyCommand());
        QCOMPARE(rig.View.Lines, (QStringList{VerifyStart, rig.FoundLine()} + SessionText::InfoBootLoader() + tail));
        QVERIFY(!rig.Session.Link().Port().IsOpen());
        QVERIFY(rig.Session.Facts().Compared.empty());
    }
    // Only the probe's handshake and the questions "n" and "L" reached it.
    for (const auto& [command, count] : TSessionRig::ParseCounts(QStringLiteral("PFLASH=1 n=2 L=1 X=0 B=0 W=0 w=0 r=0")))
        QCOMPARE(rig.Sim.FrameCount(command), count);
    QVERIFY(rig.Sim.InBootLoader());

    if (commandLine) return;
    // The update brings it back whole.
    rig.View.ClearLog();
    QVERIFY(rig.Session.FullUpdateCommand());
    QCOMPARE(rig.Sim.Firmware(), Core);
    QCOMPARE(Concatenated(rig.Sim.Pages()), Media);
    QVERIFY(!rig.Sim.InBootLoader());
}

void TMediaVerifyTest::verifyCommandLine_data()
{
    QTest::addColumn<QString>("device");  // "package", "changed", "none"
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("tail");

    QTest::newRow("equal") << "package" << 0 << QStringList{FirmwareNotRead, VerifiedLine, QString()};
    QTest::newRow("one differing page")
        << "changed" << 1
        << QStringList{QStringLiteral("   ОШИБКА! Отличаются страниц: 1 из 6; первые: 4."), FirmwareNotRead,
                       VerifyFailedLine, QString()};
    QTest::newRow("no device") << "none" << 1
                               << QStringList{VerifyStart, QStringLiteral("ОШИБКА! ЗЕЛТОРН не подключен к компьютеру."),
                                              QString()};
}

// `talyn verify PACKAGE --port P`: the same lines on standard output, and the
// status tells whether the device holds the package.
void TMediaVerifyTest::verifyCommandLine()
{
    QFETCH(QString, device);
    QFETCH(int, status);
    QFETCH(QStringList, tail);

    const QString package = WriteSample(0x2C, 6 * 528);
    TSimOptions options;
    options.FlashContents = WithPagesChanged(Media, device == QLatin1String("changed") ? QList<int>{4} : QList<int>(), 528);
    TDeviceSimulator sim(options);
    QVERIFY(sim.Start());
    const QString port = device == QLatin1String("none") ? Dir->filePath(QStringLiteral("ttyNothing")) : sim.PortPath();

    const TRun run = RunTalyn({QStringLiteral("verify"), package, QStringLiteral("--port"), port});
    QCOMPARE(run.Status, status);
    QVERIFY2(run.Out.size() > tail.size(), qPrintable(run.Out.join('\n')));
    QCOMPARE(run.Out.mid(run.Out.size() - tail.size()), tail);
    QCOMPARE(sim.FrameCount("w"), 0);
    if (device == QLatin1String("none")) QVERIFY(sim.Trace().empty());
}

void TMediaVerifyTest::skipUnchanged_data()
{
    QTest::addColumn<QString>("device");  // "package", "erased"
    QTest::addColumn<QList<int>>("changed");
    QTest::addColumn<int>("corruptPage");  // a page whose read-back is always wrong, -1 for none
    QTest::addColumn<QStringList>("ending");  // the lines after "Обновление медиа данных..."

    const QString loaded = QStringLiteral("   Данные успешно загружены в ЗЕЛТОРН.");
    const QString success = QStringLiteral("ОБНОВЛЕНИЕ завершено успешно!");
    QTest::newRow("equal device: no page written")
        << "package" << QList<int>() << -1
        << QStringList{loaded, QStringLiteral("   Страниц записано: 0, уже были верны: 8."), success, QString()};
    QTest::newRow("two pages differ: those two written")
        << "package" << QList<int>{2, 5} << -1
        << QStringList{loaded, QStringLiteral("   Страниц записано: 2, уже были верны: 6."), success, QString()};
    QTest::newRow("nothing written yet: every page written")
        << "erased" << QList<int>() << -1
        << QStringList{loaded, QStringLiteral("   Страниц записано: 8, уже были верны: 0."), success, QString()};
    // The read-back after a write still fails the update.
    QTest::newRow("a written page reads back wrong")
        << "package" << QList<int>{3} << 3
        << QStringList{QStringLiteral("   ОШИБКА! Ошибка записи данных."), QStringLiteral("   ОШИБКА загрузки данных."),
                       QString(), QStringLiteral("Обновление завершено с ошибками!"), QString()};
}

// The full update with skipped pages: each page read first; only the pages
// that differ are written, each read back after its write; the firmware is
// written as always; the Parts' lines stay, and one more tells the counts.
void TMediaVerifyTest::skipUnchanged()
{
    QFETCH(QString, device);
    QFETCH(QList<int>, changed);
    QFETCH(int, corruptPage);
    QFETCH(QStringList, ending);

    const int pages = 8;
    const QString package = WriteSample(0x2C, pages * 528);
    TSimOptions options;
    if (device == QLatin1String("package")) options.FlashContents = WithPagesChanged(Media, changed, 528);
    options.CorruptPage = corruptPage;
    options.CorruptAlways = true;
    TSessionRig rig(options);
    QVERIFY(rig.Started);
    QVERIFY(rig.OpenPackage(package));
    rig.View.ClearLog();
    rig.Session.SetSkipUnchanged(true);

    const bool ok = rig.Session.FullUpdateCommand();
    QCOMPARE(ok, corruptPage < 0);
    const int media = int(rig.View.Lines.indexOf(QStringLiteral("Обновление медиа данных...")));
    QVERIFY2(media > 0, qPrintable(rig.View.Lines.join('\n')));
    QCOMPARE(rig.View.Lines.mid(media + 1), ending);
    QCOMPARE(rig.View.Lines.mid(media - 4, 4),
             QStringList({QStringLiteral("Определяю тип FLASH ..."), QStringLiteral("   OK - 32 кадра памяти."),
                          QStringLiteral("Загружаю файл медиа данных ..."), QStringLiteral("   Файл загружен успешно.")}));
    QCOMPARE(rig.Sim.Firmware(), Core);  // firmware cannot be read back: always written

    std::vector<int> written;
    if (device == QLatin1String("erased"))
        for (int p = 0; p < pages; ++p) written.push_back(p);
    else
        written.assign(changed.begin(), changed.end());
    QCOMPARE(PagesOf(rig.Sim.Trace(), 'w'), written);
    // Every page read once before, and each written page once more after.
    const std::vector<int> read = PagesOf(rig.Sim.Trace(), 'r');
    if (ok) {
        QCOMPARE(int(read.size()), pages + int(written.size()));
        QCOMPARE(Concatenated(rig.Sim.Pages()), Media);
        QCOMPARE(std::set<int>(read.begin(), read.end()).size(), size_t(pages));
        const TImageFacts& facts = rig.Session.Facts().Images.at(1);
        QCOMPARE(facts.Section, QStringLiteral("FLASH2C"));
        QCOMPARE(facts.Written, int(written.size()));
        QCOMPARE(facts.Unchanged, pages - int(written.size()));
        QCOMPARE(facts.Retries, 0);
    }
}

QTEST_GUILESS_MAIN(TMediaVerifyTest)
#include "tst_media_verify.moc"
