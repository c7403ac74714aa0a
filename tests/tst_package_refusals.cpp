// A package that cannot serve the command never reaches a device, and a
// device found in its boot loader is left there: the real `talyn` against the
// simulated device over a pseudo-terminal, with the lines it prints, its box,
// its exit status and every frame the device saw.
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "PackageWriter.h"
#include "SideBySide.h"
#include "SimFiles.h"
#include "TDeviceSimulator.h"
#include "TSimProgram.h"
#include "TalynProcess.h"
#include "TestSupport.h"

namespace {

constexpr int WaitMs = 120000; // generous: a slow, shared machine under ASan

QString Fixture(const QString& name) { return QStringLiteral(TALYN_TEST_DATA "/") + name; }

// What the package's open prints, for the fixtures of this suite.
QStringList OpenLines(const QString& path)
{
    return { QStringLiteral("Открываю файл: ") + path, QStringLiteral("  Имя: Пакет для проверки"),
        QStringLiteral("  Версия: 1.00 от 01.01.2027"), QStringLiteral("  Производство: ООО «Орвекс»"),
        QStringLiteral("  Назначение: Проверочный пакет"), QStringLiteral("Файл загружен успешно."),
        QString() };
}

const QString Port = QStringLiteral("@port"); // where the device was found
const QString Failed = QStringLiteral("Обновление завершено с ошибками!");
const QString Unchanged = QStringLiteral("ЗЕЛТОРН не изменён: в него ничего не записано.");
const QString UnchangedBox = Failed + QStringLiteral("\n") + Unchanged + QStringLiteral("\n");
const QString WrongBox = Failed
    + QStringLiteral("\nРабота ЗЕЛТОРНа будет неправильной.\n"
                     "Повторите процесс обновления заново!\n");
const QString LeftInBootLoader
    = QStringLiteral("   ЗЕЛТОРН оставлен в режиме загрузчика: микропрограмма может быть "
                     "записана не полностью, нужно ОБНОВЛЕНИЕ.");
const QStringList CannotLoad { QStringLiteral("   ОШИБКА! Не могу загрузить данные."), QString(), QString() };
const QStringList FoundAndInfo { QStringLiteral("ЗЕЛТОРН Lite Version обнаружен на порту @port"),
    QStringLiteral("Считываю информацию о контроллере..."),
    QStringLiteral("   Версия программного обеспечения: 2.15"),
    QStringLiteral("   Дата создания: 12.11.2026") };

// The frames a device saw, by their command: "PFLASH n c X", a block "W".
QString FramesSeen(const TDeviceSimulator& sim)
{
    QStringList frames;
    for (const TSimFrame& frame : sim.Trace()) {
        const bool carriesData
            = frame.Text.startsWith('W') || frame.Text.startsWith('w') || frame.Text.startsWith('r');
        frames << QString::fromLatin1(carriesData ? frame.Text.left(1) : frame.Text);
    }
    return frames.join(QLatin1Char(' '));
}

// A refusal: the command on a fixture, against this many devices alike, and
// what it must print and what each device must see.
struct TRefusalRow {
    QByteArray Tag;
    QString Command;
    QString Fixture;
    TSimOptions Device;
    int Devices = 1;
    QStringList Lines; // after the open lines
    QString Box; // standard error
    QString Frames; // what each device saw
};

// Fills a new row of the table field by field, in the order the table lists them.
class TRefusalRowFiller {
public:
    TRefusalRowFiller(std::vector<TRefusalRow>& rows, const char* tag)
        : Row((rows.emplace_back(), rows.back()))
    {
        Row.Tag = tag;
    }
    TRefusalRowFiller& operator<<(const QString& text)
    {
        QString* const texts[] = { &Row.Command, &Row.Fixture, &Row.Box, &Row.Frames };
        *texts[Texts++] = text;
        return *this;
    }
    TRefusalRowFiller& operator<<(const char* text) { return *this << QString::fromUtf8(text); }
    TRefusalRowFiller& operator<<(const TSimOptions& device)
    {
        Row.Device = device;
        return *this;
    }
    TRefusalRowFiller& operator<<(int devices)
    {
        Row.Devices = devices;
        return *this;
    }
    TRefusalRowFiller& operator<<(const QStringList& lines)
    {
        Row.Lines = lines;
        return *this;
    }

private:
    TRefusalRow& Row;
    int Texts = 0;
};

std::vector<TRefusalRow> MakeRefusalRows()
{
    std::vector<TRefusalRow> rows;

    const TSimOptions plain;
    const QString update = QStringLiteral("ОБНОВЛЕНИЕ начато, ожидайте...");
    const QString loadingFirmware = QStringLiteral("Загружаю файл прошивки ...");
    const QString notFound = QStringLiteral("  ОШИБКА! Файл FLASH не найден!");
    const QStringList failedUnchanged { Failed, Unchanged, QString() };

    // Refused before the search: the package serves the command on no chip.
    TRefusalRowFiller(rows, "CORE broken")
        << "update"
        << "update_core_bad_checksum.fwp" << plain << 1
        << QStringList { update, loadingFirmware, QStringLiteral("  Ошибка CRC в строке 12") } + CannotLoad
            + failedUnchanged
        << UnchangedBox << "";
    TRefusalRowFiller(rows, "CORE broken, firmware only")
        << "firmware"
        << "update_core_bad_checksum.fwp" << plain << 1
        << QStringList { QStringLiteral("ОБНОВЛЕНИЕ микропрограммы начато, ожидайте..."), loadingFirmware,
               QStringLiteral("  Ошибка CRC в строке 12") }
            + CannotLoad + failedUnchanged
        << UnchangedBox << "";
    TRefusalRowFiller(rows, "CORE missing")
        << "update"
        << "update_core_missing.fwp" << plain << 1
        << QStringList { update, loadingFirmware, notFound,
               QStringLiteral("  В пакете нет раздела [CORE]; в нём есть: FLASH2C, FLASH3C.") }
            + CannotLoad + failedUnchanged
        << UnchangedBox << "";
    TRefusalRowFiller(rows, "every media section broken")
        << "update"
        << "update_every_media_broken.fwp" << plain << 1
        << QStringList { update, loadingFirmware, QStringLiteral("  Ошибка CRC в строке 20") } + CannotLoad
            + failedUnchanged
        << UnchangedBox << "";
    TRefusalRowFiller(rows, "every media section broken, verify")
        << "verify"
        << "update_every_media_broken.fwp" << plain << 1
        << QStringList { QStringLiteral("ПРОВЕРКА начата, ожидайте..."),
               QStringLiteral("Загружаю файл медиа данных ..."), QStringLiteral("  Ошибка CRC в строке 20"),
               QStringLiteral("   ОШИБКА! Не могу загрузить данные."), QString(),
               QStringLiteral("   Микропрограмма не проверяется: загрузчик не даёт прочитать её обратно."),
               QStringLiteral("ПРОВЕРКА завершена с ошибками!"), QString() }
        << ""
        << "";
    // Several devices: the package is read once, and none of them is touched.
    TRefusalRowFiller(rows, "CORE broken, two devices")
        << "update"
        << "update_core_bad_checksum.fwp" << plain << 2
        << QStringList { QStringLiteral("  Ошибка CRC в строке 12") }
        << "talyn: the package's CORE image does not load; no device was touched.\n"
        << "";

    // Judged once the chip is known, before the boot loader is entered.
    TRefusalRowFiller(rows, "no media section for the chip found") << "update"
                                                                   << "update_no_media_for_2c_chip.fwp"
                                                                   << plain << 1
                                                                   << QStringList { update } + FoundAndInfo
            + QStringList { loadingFirmware, notFound,
                  QStringLiteral("  В пакете нет раздела [FLASH2C]; в нём есть: CORE, FLASH3C.") }
            + CannotLoad + failedUnchanged << UnchangedBox << "PFLASH n c n v d X";

    // The same package serves a chip of 1056-byte pages.
    TSimOptions chip3C;
    chip3C.ChipStatus = 0xBC;
    TSimOptions notEntered = chip3C;
    notEntered.IdentityAfterBoot = "RZ_UNIT";
    const QStringList firmwareHead { loadingFirmware, QStringLiteral("   Файл загружен успешно."),
        QStringLiteral("Обновление микропрограммы...") };
    TRefusalRowFiller(rows, "boot loader not entered") << "update"
                                                       << "update_no_media_for_2c_chip.fwp" << notEntered << 1
                                                       << QStringList { update } + FoundAndInfo + firmwareHead
            + QStringList { QStringLiteral("   ОШИБКА! Не могу войти в режим загрузчика."), QString() }
            + failedUnchanged << UnchangedBox << "PFLASH n c n v d PFLASH B n X";

    // Once a block went out, the box is the one of a device that may be left
    // half written. Each refusal is settled by the identity query before the
    // block goes out again.
    TSimOptions refused = chip3C;
    refused.Nak.Command = "W";
    refused.Nak.Nth = 1;
    refused.Nak.Count = 3;
    TRefusalRowFiller(rows, "first block refused")
        << "update"
        << "update_no_media_for_2c_chip.fwp" << refused << 1
        << QStringList { update } + FoundAndInfo + firmwareHead
            + QStringList { QStringLiteral("   ОШИБКА загрузки данных."), QString(), Failed, QString() }
        << WrongBox << "PFLASH n c n v d PFLASH B n L W n W n W n X";
    return rows;
}

const std::vector<TRefusalRow>& RefusalRows() { return MadeOnce<MakeRefusalRows>(); }

// What one refusal did: the run, the port of the first device, and what each device saw.
struct TRefusalRecord {
    bool Started = false; // every device's simulator started
    TRun Run;
    QString FirstPort;
    QStringList Frames; // what each device saw, once it had seen the row's frames or the wait ended
    QList<bool> Untouched; // each device's firmware and pages still empty
};

// Runs one refusal on the calling thread, with devices of its own.
TRefusalRecord RunRefusalRow(const TRefusalRow& row)
{
    TRefusalRecord record;
    std::vector<std::unique_ptr<TDeviceSimulator>> sims;
    QStringList arguments { row.Command, Fixture(row.Fixture) };
    for (int i = 0; i < row.Devices; ++i) {
        sims.push_back(std::make_unique<TDeviceSimulator>(row.Device));
        if (!sims.back()->Start())
            return record;
        arguments << QStringLiteral("--port") << sims.back()->PortPath();
    }
    record.Started = true;
    record.Run = RunTalyn(arguments);
    record.FirstPort = sims.front()->PortPath();
    for (const auto& sim : sims) {
        // The device may still be reading the last frames the program sent.
        QDeadlineTimer deadline(WaitMs);
        while (FramesSeen(*sim) != row.Frames && !deadline.hasExpired())
            QTest::qWait(10);
        record.Frames << FramesSeen(*sim);
        record.Untouched << (sim->Firmware().isEmpty() && sim->Pages().empty());
    }
    return record;
}

} // namespace

class TPackageRefusalsTest : public QObject {
    Q_OBJECT

private slots:
    void refusals_data() { AddRowIndexes(RefusalRows()); }
    void refusals();
    void infoLeavesTheBootLoaderAlone();
    void infoOnEveryPortLeavesTheBootLoaderAlone();
    void fileThatMayNotBeRead();

private:
    TRowRecords<TRefusalRecord> RefusalRuns;
};

void TPackageRefusalsTest::refusals()
{
    QFETCH(int, row);
    const TRefusalRow& expected = RefusalRows().at(size_t(row));
    const TRefusalRecord& seen = RefusalRuns.Of(row, RefusalRows(), RunRefusalRow);

    QVERIFY2(seen.Started, "every device's simulator starts");
    QCOMPARE(seen.Run.Status, 1);
    QStringList lines = expected.Lines;
    lines.replaceInStrings(Port, seen.FirstPort);
    QCOMPARE(seen.Run.Out, OpenLines(Fixture(expected.Fixture)) + lines);
    QCOMPARE(seen.Run.Err, expected.Box);
    QCOMPARE(seen.Frames.size(), expected.Devices);
    for (const QString& frames : seen.Frames)
        QCOMPARE(frames, expected.Frames);
    for (const bool untouched : seen.Untouched)
        QVERIFY2(untouched, "the device's firmware and pages stay empty");
}

// An update cut in the firmware blocks leaves the device in its boot loader.
// Info there tells so and sends no "X", which would start the firmware half
// written: the device is still in its boot loader afterwards.
void TPackageRefusalsTest::infoLeavesTheBootLoaderAlone()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString state = dir.filePath(QStringLiteral("device.state"));
    const QString trace = dir.filePath(QStringLiteral("trace.txt"));
    const QString package = dir.filePath(QStringLiteral("pkg.fwp"));
    QVERIFY(WritePackage(package, SamplePackage(0x2C, 4 * 69, 2 * 528, 3)));
    {
        TSimProgram sim;
        QVERIFY(sim.Start(
            { QStringLiteral("--power-cut"), QStringLiteral("W:2"), QStringLiteral("--state"), state }));
        QCOMPARE(
            RunTalyn({ QStringLiteral("update"), package, QStringLiteral("--port"), sim.Port }).Status, 1);
        QVERIFY(sim.Ended());
    }

    {
        TSimProgram sim;
        QVERIFY(sim.Start({ QStringLiteral("--state"), state, QStringLiteral("--trace-out"), trace }));
        const TRun run = RunTalyn({ QStringLiteral("info"), QStringLiteral("--port"), sim.Port });
        QVERIFY(sim.Stop());
        QCOMPARE(run.Status, 0);
        QCOMPARE(run.Out,
            (QStringList { QStringLiteral("ЗЕЛТОРН Lite Version обнаружен на порту ") + sim.Port,
                QStringLiteral("Считываю информацию о контроллере..."),
                QStringLiteral("   ЗЕЛТОРН в режиме загрузчика!"),
                QStringLiteral("   Дополнительная информация недоступна."), LeftInBootLoader, QString() }));
        QCOMPARE(run.Err, QString());
    }
    QFile traced(trace);
    QVERIFY(traced.open(QIODevice::ReadOnly));
    QStringList seen;
    for (const QByteArray& line : traced.readAll().split('\n'))
        if (!line.isEmpty())
            seen << QString::fromLatin1(line.mid(line.indexOf(' ') + 1));
    QCOMPARE(seen,
        (QStringList {
            QStringLiteral("PFLASH"), QStringLiteral("n"), QStringLiteral("n"), QStringLiteral("L") }));

    // Started again from what it kept: still in its boot loader, its firmware not whole.
    QFile kept(state);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    TSimState held;
    QVERIFY(ParseSimState(kept.readAll(), held));
    QVERIFY(!held.FirmwareWhole);
    TSimProgram again;
    QVERIFY(again.Start({ QStringLiteral("--state"), state }));
    QVERIFY(again.Stop());
    const QByteArray told = again.Process.readAllStandardError();
    QVERIFY2(told.contains("boot loader"), told.constData());
}

// `info --all` first asks every port who answers, then reads each device:
// neither the search nor the information sends "X" to a device in its boot
// loader, while the one in its application firmware is released as ever.
void TPackageRefusalsTest::infoOnEveryPortLeavesTheBootLoaderAlone()
{
    TSimOptions bootLoader;
    bootLoader.StartInBootLoader = true;
    TDeviceSimulator application, inBootLoader(bootLoader);
    QVERIFY(application.Start() && inBootLoader.Start());
    const QStringList system { application.PortPath(), inBootLoader.PortPath() };
    const TRun run
        = RunFleetInProcess({ QStringLiteral("info"), QStringLiteral("--all") }, [&] { return system; });
    QCOMPARE(run.Status, 0);
    QVERIFY(run.Out.contains(LeftInBootLoader));

    QCOMPARE(inBootLoader.FrameCount("X"), 0);
    QVERIFY(inBootLoader.InBootLoader());
    QCOMPARE(FramesSeen(inBootLoader),
        QStringLiteral("PFLASH n PFLASH n n L")); // the search, then the information
    QTRY_COMPARE(application.FrameCount("X"), 2); // released after the search and after the information
}

// A package file there but not to be read says so, and nothing else follows.
void TPackageRefusalsTest::fileThatMayNotBeRead()
{
    RUN_AS_A_USER_WHEN_ROOT();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = WriteFile(dir.filePath(QStringLiteral("locked.fwp")), "[COMMON]\r\nVERS=1\r\n");
    QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));

    const TRun run = RunTalyn({ QStringLiteral("check"), path });

    QCOMPARE(run.Status, 1);
    QCOMPARE(run.Out,
        (QStringList { QStringLiteral("Открываю файл: ") + path,
            QStringLiteral("   Ошибка при чтении файла!"), QStringLiteral("   Нет доступа к файлу."),
            QString() }));
}

QTEST_GUILESS_MAIN(TPackageRefusalsTest)
#include "tst_package_refusals.moc"
