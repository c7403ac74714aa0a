// Reading the media back: `verify` compares the device's pages with the
// package and writes nothing; the update with --skip-unchanged writes only the
// pages that differ. Against the simulated device over a pseudo-terminal.

#include <QTemporaryDir>
#include <QtTest>
#include <numeric>
#include <set>

#include "PackageWriter.h"
#include "SideBySide.h"
#include "TRigRecord.h"
#include "TSessionRig.h"
#include "TalynProcess.h"

namespace {

const QString VerifyStart = QStringLiteral("ПРОВЕРКА начата, ожидайте...");
const QString FirmwareNotRead
    = QStringLiteral("   Микропрограмма не проверяется: загрузчик не даёт прочитать её обратно.");
const QString VerifiedLine = QStringLiteral("ПРОВЕРКА завершена: медиа данные ЗЕЛТОРНа совпадают с пакетом.");
const QString VerifyFailedLine = QStringLiteral("ПРОВЕРКА завершена с ошибками!");

// The page numbers of the frames of a command ("w" or "r"), in order.
std::vector<int> PagesOf(const std::vector<TSimFrame>& trace, char command)
{
    std::vector<int> pages;
    for (const TSimFrame& frame : trace)
        if (frame.Text.size() > 5 && frame.Text.at(0) == command)
            pages.push_back(frame.Text.mid(1, 4).toInt(nullptr, 16));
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
    for (const auto& page : pages)
        bytes += page.second;
    return bytes;
}

// The package of a run: firmware of three blocks, and mediaBytes of media.
TPackageContents SampleOf(int density, int mediaBytes)
{
    return SamplePackage(density, 3 * 69, mediaBytes, 5);
}
QByteArray CoreOf(const TPackageContents& contents) { return contents.Sections.at(0).second; }
QByteArray MediaOf(const TPackageContents& contents) { return contents.Sections.at(1).second; }

// What a session's run left behind, with the facts it learned.
struct TMediaRecord {
    TRigRecord Rig;
    TRunFacts Facts;
    bool Released = false; // the device received "X" last, within 5 s of the command's end
};

// Records the rig's run once the device has been released (its last frame
// "X"), or 5 s after the command returned.
void TakeReleased(TMediaRecord& record, TSessionRig& rig)
{
    record.Released = AwaitDevice(
        rig,
        [](const TDeviceSimulator& sim) { return !sim.Trace().empty() && sim.Trace().back().Text == "X"; },
        5000);
    record.Rig.Take(rig, { "w", "W", "B" });
    record.Facts = rig.Session.Facts();
}

// One verify of a device against a package.
struct TVerifyRow {
    QByteArray Tag;
    int Density;
    int MediaBytes;
    QString Device; // what the DataFlash holds: "package", "erased", "zero tail"
    QList<int> Changed; // pages changed on the device
    int Differing;
    QString Result; // the line after the pages
};
using TVerifyRows = std::vector<TVerifyRow>;

TVerifyRows MakeVerifyRows()
{
    return {
        { "equal", 0x2C, 12 * 528, "package", {}, 0, "   Все страницы совпадают с пакетом: 12 из 12." },
        { "one differing page", 0x2C, 12 * 528, "package", { 7 }, 1,
            "   ОШИБКА! Отличаются страниц: 1 из 12; первые: 7." },
        { "nothing written yet: the first ten named", 0x2C, 12 * 528, "erased", {}, 12,
            "   ОШИБКА! Отличаются страниц: 12 из 12; первые: 0, 1, 2, 3, 4, 5, 6, 7, 8, 9." },
        // The last page is half the image's: the rest must read as FF.
        { "image ends mid-page", 0x2C, 5 * 528 / 2, "package", {}, 0,
            "   Все страницы совпадают с пакетом: 3 из 3." },
        { "image ends mid-page, zeros after it on the device", 0x2C, 5 * 528 / 2, "zero tail", {}, 1,
            "   ОШИБКА! Отличаются страниц: 1 из 3; первые: 2." },
        { "1056-byte pages", 0x3C, 4 * 1056, "package", { 1, 3 }, 2,
            "   ОШИБКА! Отличаются страниц: 2 из 4; первые: 1, 3." },
    };
}
const TVerifyRows& VerifyRows() { return MadeOnce<MakeVerifyRows>(); }
int PageSizeOf(int density) { return density == 0x3C ? 1056 : 528; }

TMediaRecord RunVerifyRow(const TVerifyRow& row)
{
    TMediaRecord record;
    const TPackageContents contents = SampleOf(row.Density, row.MediaBytes);
    const QByteArray media = MediaOf(contents);
    const int pageSize = PageSizeOf(row.Density);
    TSimOptions options;
    options.ChipStatus = uint8_t(0x80 | row.Density);
    if (row.Device == QLatin1String("package"))
        options.FlashContents = WithPagesChanged(media, row.Changed, pageSize);
    if (row.Device == QLatin1String("zero tail"))
        options.FlashContents = media + QByteArray(pageSize, '\0');
    TSessionRig rig(options);
    record.Rig.Ready = rig.Started && rig.OpenPackage(contents);
    if (!record.Rig.Ready)
        return record;
    record.Rig.Result = rig.Session.VerifyCommand();
    TakeReleased(record, rig);
    return record;
}

// One full update that skips the pages the device already holds.
struct TSkipRow {
    QByteArray Tag;
    QString Device; // "package", "erased"
    QList<int> Changed;
    int CorruptPage; // a page whose read-back is always wrong, -1 for none
    QStringList Ending; // the lines after "Обновление медиа данных..."
};
using TSkipRows = std::vector<TSkipRow>;
constexpr int SkipPages = 8;

TSkipRows MakeSkipRows()
{
    const QString loaded = QStringLiteral("   Данные успешно загружены в ЗЕЛТОРН.");
    const QString success = QStringLiteral("ОБНОВЛЕНИЕ завершено успешно!");
    return {
        { "equal device: no page written", "package", {}, -1,
            { loaded, QStringLiteral("   Страниц записано: 0, уже были верны: 8."), success, QString() } },
        { "two pages differ: those two written", "package", { 2, 5 }, -1,
            { loaded, QStringLiteral("   Страниц записано: 2, уже были верны: 6."), success, QString() } },
        { "nothing written yet: every page written", "erased", {}, -1,
            { loaded, QStringLiteral("   Страниц записано: 8, уже были верны: 0."), success, QString() } },
        // The read-back after a write still fails the update.
        { "a written page reads back wrong", "package", { 3 }, 3,
            { QStringLiteral("   ОШИБКА! Ошибка записи данных."),
                QStringLiteral("   ОШИБКА загрузки данных."), QString(),
                QStringLiteral("Обновление завершено с ошибками!"), QString() } },
    };
}
const TSkipRows& SkipRows() { return MadeOnce<MakeSkipRows>(); }

TMediaRecord RunSkipRow(const TSkipRow& row)
{
    TMediaRecord record;
    const TPackageContents contents = SampleOf(0x2C, SkipPages * 528);
    TSimOptions options;
    if (row.Device == QLatin1String("package"))
        options.FlashContents = WithPagesChanged(MediaOf(contents), row.Changed, 528);
    options.CorruptPage = row.CorruptPage;
    options.CorruptAlways = true;
    TSessionRig rig(options);
    record.Rig.Ready = rig.Started && rig.OpenPackage(contents);
    if (!record.Rig.Ready)
        return record;
    rig.Session.SetSkipUnchanged(true);
    record.Rig.Result = rig.Session.FullUpdateCommand();
    record.Rig.Take(rig, { "w" });
    record.Facts = rig.Session.Facts();
    return record;
}

// The frames that reach a device found in its boot loader while verify runs:
// only the probe's handshake and the questions "n" and "L".
const QString BootLoaderFrames = QStringLiteral("PFLASH=1 n=2 L=1 X=0 B=0 W=0 w=0 r=0");

// One verify of a device found in its boot loader: by the session, or by
// `talyn verify`.
struct TBootLoaderRow {
    QByteArray Tag;
    bool CommandLine;
};
using TBootLoaderRows = std::vector<TBootLoaderRow>;
TBootLoaderRows MakeBootLoaderRows() { return { { "session", false }, { "talyn verify", true } }; }
const TBootLoaderRows& BootLoaderRows() { return MadeOnce<MakeBootLoaderRows>(); }

struct TBootLoaderRecord {
    bool Ready = false; // the simulator started and the package was written
    TRun Run; // talyn verify's
    TMediaRecord Verified; // the session's verify, or the device after talyn verify
    TRigRecord Updated; // the session's update after its verify
};

TBootLoaderRecord RunBootLoaderRow(const TBootLoaderRow& row)
{
    TBootLoaderRecord record;
    const TPackageContents contents = SampleOf(0x2C, 4 * 528);
    TSimOptions options;
    options.StartInBootLoader = true;
    options.FlashContents = MediaOf(contents);
    TSessionRig rig(options);
    std::vector<QByteArray> commands;
    for (const auto& [command, count] : TSessionRig::ParseCounts(BootLoaderFrames))
        commands.push_back(command);
    if (row.CommandLine) {
        const QString package = rig.PackageDir.filePath(QStringLiteral("pkg.fwp"));
        record.Ready = rig.Started && rig.PackageDir.isValid() && WritePackage(package, contents);
        if (!record.Ready)
            return record;
        record.Run
            = RunTalyn({ QStringLiteral("verify"), package, QStringLiteral("--port"), rig.Sim.PortPath() });
        record.Verified.Rig.Take(rig, commands);
        return record;
    }
    record.Ready = rig.Started && rig.OpenPackage(contents);
    if (!record.Ready)
        return record;
    record.Verified.Rig.Result = rig.Session.VerifyCommand();
    record.Verified.Rig.Take(rig, commands);
    record.Verified.Facts = rig.Session.Facts();
    // The update brings it back whole.
    rig.View.ClearLog();
    record.Updated.Result = rig.Session.FullUpdateCommand();
    record.Updated.Take(rig, {});
    return record;
}

// One `talyn verify` of a device, or of a port where none is.
struct TCommandLineRow {
    QByteArray Tag;
    QString Device; // "package", "changed", "none"
    int Status;
    QStringList Tail;
};
using TCommandLineRows = std::vector<TCommandLineRow>;

TCommandLineRows MakeCommandLineRows()
{
    return {
        { "equal", "package", 0, { FirmwareNotRead, VerifiedLine, QString() } },
        { "one differing page", "changed", 1,
            { QStringLiteral("   ОШИБКА! Отличаются страниц: 1 из 6; первые: 4."), FirmwareNotRead,
                VerifyFailedLine, QString() } },
        { "no device", "none", 1,
            { VerifyStart, QStringLiteral("ОШИБКА! ЗЕЛТОРН не подключен к компьютеру."), QString() } },
    };
}
const TCommandLineRows& CommandLineRows() { return MadeOnce<MakeCommandLineRows>(); }

struct TCommandLineRecord {
    bool Ready = false; // the package written and the simulator started
    TRun Run;
    int PageWrites = 0;
    bool Untouched = false; // the device saw no frame
};

TCommandLineRecord RunCommandLineRow(const TCommandLineRow& row)
{
    TCommandLineRecord record;
    QTemporaryDir dir;
    const TPackageContents contents = SampleOf(0x2C, 6 * 528);
    const QString package = dir.filePath(QStringLiteral("pkg.fwp"));
    TSimOptions options;
    options.FlashContents = WithPagesChanged(
        MediaOf(contents), row.Device == QLatin1String("changed") ? QList<int> { 4 } : QList<int>(), 528);
    TDeviceSimulator sim(options);
    record.Ready = dir.isValid() && WritePackage(package, contents) && sim.Start();
    if (!record.Ready)
        return record;
    const QString port
        = row.Device == QLatin1String("none") ? dir.filePath(QStringLiteral("ttyNothing")) : sim.PortPath();
    record.Run = RunTalyn({ QStringLiteral("verify"), package, QStringLiteral("--port"), port });
    record.PageWrites = sim.FrameCount("w");
    record.Untouched = sim.Trace().empty();
    return record;
}

} // namespace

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

    TRowRecords<TMediaRecord> VerifyRuns;
    TRowRecords<TMediaRecord> SkipRuns;
    TRowRecords<TBootLoaderRecord> BootLoaderRuns;
    TRowRecords<TCommandLineRecord> CommandLineRuns;

    std::unique_ptr<QTemporaryDir> Dir;
    QByteArray Media; // the media image of the last package written
};

void TMediaVerifyTest::init() { Dir = std::make_unique<QTemporaryDir>(); }

QString TMediaVerifyTest::WriteSample(int density, int mediaBytes)
{
    const TPackageContents contents = SampleOf(density, mediaBytes);
    Media = MediaOf(contents);
    const QString path = Dir->filePath(QStringLiteral("pkg.fwp"));
    if (!WritePackage(path, contents))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TMediaVerifyTest::verify_data() { AddRowIndexes(VerifyRows()); }

// verify reads every page of the image and compares it; nothing is written,
// and the firmware is said not to be checked. The rows run side by side,
// each against its own simulated device; each row then checks its own run.
void TMediaVerifyTest::verify()
{
    QFETCH(int, row);
    const TVerifyRow& expected = VerifyRows().at(size_t(row));
    const TMediaRecord& run = VerifyRuns.Of(row, VerifyRows(), RunVerifyRow);
    QVERIFY(run.Rig.Ready);
    const int density = expected.Density;
    const int differing = expected.Differing;
    const int pageSize = PageSizeOf(density);
    const int pages = (expected.MediaBytes + pageSize - 1) / pageSize;

    const bool same = run.Rig.Result;
    QCOMPARE(same, differing == 0);
    const QStringList info = SessionText::InfoApplication();
    const QString capacity = density == 0x3C ? QStringLiteral("131 кадр") : QStringLiteral("32 кадра");
    QStringList lines = QStringList { VerifyStart, run.Rig.FoundLine } + info;
    lines << QStringLiteral("Определяю тип FLASH ...") << QStringLiteral("   OK - %1 памяти.").arg(capacity)
          << QStringLiteral("Загружаю файл медиа данных ...") << QStringLiteral("   Файл загружен успешно.")
          << QStringLiteral("Сверяю медиа данные с пакетом...") << expected.Result << FirmwareNotRead
          << (same ? VerifiedLine : VerifyFailedLine) << QString();
    QCOMPARE(run.Rig.Lines, lines);
    QCOMPARE(run.Rig.Boxes, QStringList());

    // Nothing written: no block, no page, no boot loader entered.
    for (const char* command : { "w", "W", "B" })
        QCOMPARE(run.Rig.Frames.at(command), 0);
    std::vector<int> read(static_cast<size_t>(pages));
    std::iota(read.begin(), read.end(), 0);
    QCOMPARE(PagesOf(run.Rig.Trace, 'r'), read);
    QVERIFY2(run.Released, "the device did not receive \"X\" last within 5 s"); // released

    const std::vector<TCompareFacts>& compared = run.Facts.Compared;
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
        if (unit == QLatin1String("pages") && position == 3)
            rig.Session.RequestCancel();
    };

    QVERIFY(!rig.Session.VerifyCommand());
    QVERIFY2(rig.View.Lines.contains(QStringLiteral("Прервано пользователем!")),
        qPrintable(rig.View.Lines.join('\n')));
    QCOMPARE(rig.View.Lines.mid(rig.View.Lines.size() - 2), QStringList({ VerifyFailedLine, QString() }));
    QTRY_VERIFY_WITH_TIMEOUT(rig.Sim.Trace().back().Text == "X", 5000);
    const std::vector<TSimFrame> trace = rig.Sim.Trace();
    QCOMPARE(PagesOf(trace, 'r'), std::vector<int>({ 0, 1, 2 }));
    QCOMPARE(trace.at(trace.size() - 2).Text.left(1), QByteArray("r"));
}

void TMediaVerifyTest::verifyLeavesABootLoaderAlone_data() { AddRowIndexes(BootLoaderRows()); }

// A device found in its boot loader (an update cut off during the blocks)
// may hold a third of a firmware: verify fails at once, reads no page, and
// sends no "X", which would start that firmware; the device is still in its
// boot loader afterwards. The update of such a device still ends exact. The
// rows run side by side, each against its own simulated device.
void TMediaVerifyTest::verifyLeavesABootLoaderAlone()
{
    QFETCH(int, row);
    const bool commandLine = BootLoaderRows().at(size_t(row)).CommandLine;
    const TBootLoaderRecord& record = BootLoaderRuns.Of(row, BootLoaderRows(), RunBootLoaderRow);
    QVERIFY(record.Ready);
    const TRigRecord& verified = record.Verified.Rig;
    const QString refused = QStringLiteral(
        "   ОШИБКА! ЗЕЛТОРН в режиме загрузчика: микропрограмма может быть записана не полностью, "
        "нужно ОБНОВЛЕНИЕ.");
    const QStringList tail { refused, VerifyFailedLine, QString() };
    if (commandLine) {
        const TRun& run = record.Run;
        QCOMPARE(run.Status, 1);
        QVERIFY2(run.Out.size() > tail.size(), qPrintable(run.Out.join('\n')));
        QCOMPARE(run.Out.mid(run.Out.size() - tail.size()), tail);
    } else {
        QVERIFY(!verified.Result);
        QCOMPARE(verified.Lines,
            (QStringList { VerifyStart, verified.FoundLine } + SessionText::InfoBootLoader() + tail));
        QVERIFY(!verified.PortOpen);
        QVERIFY(record.Verified.Facts.Compared.empty());
    }
    // Only the probe's handshake and the questions "n" and "L" reached it.
    for (const auto& [command, count] : TSessionRig::ParseCounts(BootLoaderFrames))
        QCOMPARE(verified.Frames.at(command), count);
    QVERIFY(verified.InBootLoader);

    if (commandLine)
        return;
    // The update brings it back whole.
    const TRigRecord& updated = record.Updated;
    const TPackageContents contents = SampleOf(0x2C, 4 * 528);
    QVERIFY(updated.Result);
    QCOMPARE(updated.Firmware, CoreOf(contents));
    QCOMPARE(Concatenated(updated.Pages), MediaOf(contents));
    QVERIFY(!updated.InBootLoader);
}

void TMediaVerifyTest::verifyCommandLine_data() { AddRowIndexes(CommandLineRows()); }

// `talyn verify PACKAGE --port P`: the same lines on standard output, and the
// status tells whether the device holds the package. The rows' programs run
// side by side, each with its own simulated device and package.
void TMediaVerifyTest::verifyCommandLine()
{
    QFETCH(int, row);
    const TCommandLineRow& expected = CommandLineRows().at(size_t(row));
    const TCommandLineRecord& record = CommandLineRuns.Of(row, CommandLineRows(), RunCommandLineRow);
    QVERIFY(record.Ready);
    const QStringList& tail = expected.Tail;

    const TRun& run = record.Run;
    QCOMPARE(run.Status, expected.Status);
    QVERIFY2(run.Out.size() > tail.size(), qPrintable(run.Out.join('\n')));
    QCOMPARE(run.Out.mid(run.Out.size() - tail.size()), tail);
    QCOMPARE(record.PageWrites, 0);
    if (expected.Device == QLatin1String("none"))
        QVERIFY(record.Untouched);
}

void TMediaVerifyTest::skipUnchanged_data() { AddRowIndexes(SkipRows()); }

// The full update with skipped pages: each page read first; only the pages
// that differ are written, each read back after its write; the firmware is
// written as always; the Parts' lines stay, and one more tells the counts.
// The rows run side by side, each against its own simulated device.
void TMediaVerifyTest::skipUnchanged()
{
    QFETCH(int, row);
    const TSkipRow& expected = SkipRows().at(size_t(row));
    const TMediaRecord& run = SkipRuns.Of(row, SkipRows(), RunSkipRow);
    QVERIFY(run.Rig.Ready);
    const QList<int>& changed = expected.Changed;
    const int pages = SkipPages;
    const TPackageContents contents = SampleOf(0x2C, pages * 528);

    const bool ok = run.Rig.Result;
    QCOMPARE(ok, expected.CorruptPage < 0);
    const QStringList& lines = run.Rig.Lines;
    const int media = int(lines.indexOf(QStringLiteral("Обновление медиа данных...")));
    QVERIFY2(media > 0, qPrintable(lines.join('\n')));
    QCOMPARE(lines.mid(media + 1), expected.Ending);
    QCOMPARE(lines.mid(media - 4, 4),
        QStringList({ QStringLiteral("Определяю тип FLASH ..."), QStringLiteral("   OK - 32 кадра памяти."),
            QStringLiteral("Загружаю файл медиа данных ..."), QStringLiteral("   Файл загружен успешно.") }));
    QCOMPARE(run.Rig.Firmware, CoreOf(contents)); // firmware cannot be read back: always written

    std::vector<int> written;
    if (expected.Device == QLatin1String("erased"))
        for (int p = 0; p < pages; ++p)
            written.push_back(p);
    else
        written.assign(changed.begin(), changed.end());
    QCOMPARE(PagesOf(run.Rig.Trace, 'w'), written);
    // Every page read once before, and each written page once more after.
    const std::vector<int> read = PagesOf(run.Rig.Trace, 'r');
    if (ok) {
        QCOMPARE(int(read.size()), pages + int(written.size()));
        QCOMPARE(Concatenated(run.Rig.Pages), MediaOf(contents));
        QCOMPARE(std::set<int>(read.begin(), read.end()).size(), size_t(pages));
        const TImageFacts& facts = run.Facts.Images.at(1);
        QCOMPARE(facts.Section, QStringLiteral("FLASH2C"));
        QCOMPARE(facts.Written, int(written.size()));
        QCOMPARE(facts.Unchanged, pages - int(written.size()));
        QCOMPARE(facts.Retries, 0);
    }
}

QTEST_GUILESS_MAIN(TMediaVerifyTest)
#include "tst_media_verify.moc"
