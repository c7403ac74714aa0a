// Why a run failed, everywhere it is told: for each cause a step can fail
// with, against simulated devices on pseudo-terminals, the report's failure
// field and the lines of -q from the real program on one device, and the
// recorded cause and the summary line of a run on two such devices. Then the
// stop during verify, and the port hints of a run on several devices.

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include "PackageWriter.h"
#include "SideBySide.h"
#include "SignalProgram.h"
#include "TDeviceSimulator.h"
#include "TalynProcess.h"
#include "TestSupport.h"
#include "fleet/FleetSummary.h"
#include "fleet/TFleetRun.h"
#include "package/Package.h"
#include "view/TLineView.h"

Q_DECLARE_METATYPE(TSimOptions)
Q_DECLARE_METATYPE(TFailureCause)

namespace {

const QString NotConnected = QStringLiteral("ОШИБКА! ЗЕЛТОРН не подключен к компьютеру.");
const QString UpdateFailed = QStringLiteral("Обновление завершено с ошибками!");
// The last line of a failed update that sent no block and no page.
const QString UpdateUnchanged = QStringLiteral("ЗЕЛТОРН не изменён: в него ничего не записано.");
const QString VerifyFailed = QStringLiteral("ПРОВЕРКА завершена с ошибками!");
const QString Exchange = QStringLiteral("   ОШИБКА при работе с контроллером!");
const QString Interrupted = QStringLiteral("Прервано пользователем!");

// The frames a device answers before its first media page in an update of
// two firmware blocks: search 3, information 3, firmware 4 + 2 blocks + "X",
// media 4.
constexpr int FramesBeforePages = 17;

QJsonObject OnlyRecord(const QString& path, QString* bad)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *bad = QStringLiteral("no report");
        return {};
    }
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.size() != 2 || !lines.last().isEmpty()) {
        *bad = QStringLiteral("not one line: ") + QString::fromUtf8(lines.join('\n'));
        return {};
    }
    return QJsonDocument::fromJson(lines.first()).object();
}

// A package of two firmware blocks and four FLASH2C pages in dir; with a
// damaged media image when asked. The line of its damage in *damage.
QString WriteSample(const QString& dir, bool damaged, QString* damage = nullptr)
{
    const TPackageContents contents = SamplePackage(0x2C, 2 * 69, 4 * 528, 5);
    const QString path = QDir(dir).filePath(QStringLiteral("pkg.fwp"));
    QByteArray text = PackageText(contents);
    if (damaged) {
        // The checksum of the media section's first record.
        const int record = text.indexOf("\r\n:", text.indexOf("[FLASH2C]"));
        const int end = text.indexOf("\r\n", record + 2);
        text[end - 1] = text[end - 1] == '0' ? '1' : '0';
        *damage = QStringLiteral("  Ошибка CRC в строке %1").arg(text.left(record + 2).count("\r\n") + 1);
    }
    WriteFile(path, text);
    return path;
}

// One cause: the command, the devices' fault, and what every place tells.
struct TCauseRow {
    QByteArray Tag;
    QString Command;
    TSimOptions Device;
    QString Setup; // "absent": no device behind the port; "damaged": the media image
    TFailureCause Cause;
    QString Failure; // the report's field; "%1" the damaged line
    QStringList Quiet; // all that -q prints
};
using TCauseRows = std::vector<TCauseRow>;

// What one row's runs came to.
struct TCauseRecord {
    bool Started = false; // the three simulated devices
    bool PackageOpened = false; // for the run in this process
    QString Damage; // the line of the package's damage
    TRun Run; // the real program's
    QString Report; // its report's path
    QJsonObject Record; // its report's only record
    QString Bad; // what was wrong with the report, if anything
    QStringList FleetPorts; // the two devices' ports
    std::vector<TDeviceOutcome> Outcomes; // theirs, in that order
};

TCauseRows MakeCauseRows()
{
    const auto with = [](const std::function<void(TSimOptions&)>& set) {
        TSimOptions options;
        set(options);
        return options;
    };
    const QString bootLoaderEntry = QStringLiteral("   ОШИБКА! Не могу войти в режим загрузчика.");

    TCauseRows rows;
    rows.push_back({ "nothing behind the port", "update", TSimOptions(), "absent", TFailureCause::PortMissing,
        NotConnected, QStringList { NotConnected } });
    rows.push_back({ "an identity of no device", "info", with([](TSimOptions& o) {
                        o.StartInBootLoader = true;
                        o.IdentityAfterBoot = "NOBODY";
                    }),
        "", TFailureCause::NoDevice, NotConnected, QStringList { NotConnected } });
    rows.push_back({ "a chip of no known type, found by the search", "info",
        with([](TSimOptions& o) { o.ChipStatus = 0x00; }), "", TFailureCause::DataFlashType,
        "Ошибка DATA FLASH!", QStringList { QStringLiteral("Ошибка DATA FLASH!"), NotConnected } });
    rows.push_back({ "the query fails", "info", with([](TSimOptions& o) {
                        o.Drop.Command = "v";
                        o.Drop.Nth = 1;
                    }),
        "", TFailureCause::DeviceExchange, Exchange, QStringList { Exchange } });
    rows.push_back(
        { "a damaged media image", "update", TSimOptions(), "damaged", TFailureCause::Package, "%1",
            QStringList { QStringLiteral("%1"), QStringLiteral("   ОШИБКА! Не могу загрузить данные."),
                UpdateUnchanged } });
    rows.push_back({ "no boot loader", "update", with([](TSimOptions& o) { o.IdentityAfterBoot = "NOBODY"; }),
        "", TFailureCause::BootLoaderEntry, bootLoaderEntry,
        QStringList { bootLoaderEntry, UpdateUnchanged } });
    rows.push_back({ "a failed query, then no boot loader", "update", with([](TSimOptions& o) {
                        o.Drop.Command = "v";
                        o.Drop.Nth = 1;
                        o.IdentityAfterBoot = "NOBODY";
                    }),
        "", TFailureCause::BootLoaderEntry, bootLoaderEntry,
        QStringList { Exchange, bootLoaderEntry, UpdateUnchanged } });
    rows.push_back({ "fuse and lock bits not told", "firmware",
        with([](TSimOptions& o) { o.FuseLockBytes = 2; }), "", TFailureCause::FuseLock,
        "   ОШИБКА! Ошибка при работе с контроллером.",
        QStringList { QStringLiteral("   ОШИБКА! Ошибка при работе с контроллером."), UpdateUnchanged } });
    rows.push_back({ "a block refused", "firmware", with([](TSimOptions& o) {
                        o.Nak.Command = "W";
                        o.Nak.Nth = 2;
                        o.Nak.Count = 3;
                    }),
        "", TFailureCause::BlockRefused, "   ОШИБКА загрузки данных.",
        QStringList { QStringLiteral("   ОШИБКА загрузки данных."), UpdateFailed } });
    rows.push_back({ "no programming mode", "update", with([](TSimOptions& o) { o.IgnoreLeave = true; }), "",
        TFailureCause::ProgrammingMode, "   ОШИБКА! Не могу войти в режим программирования.",
        QStringList { QStringLiteral("   ОШИБКА! Не могу войти в режим программирования."), UpdateFailed } });
    rows.push_back({ "a chip of no known type, told in the media step", "update", with([](TSimOptions& o) {
                        o.StartInBootLoader = true;
                        o.ChipStatus = 0x00;
                    }),
        "", TFailureCause::DataFlashType, "   Ошибка DATA FLASH!",
        QStringList { QStringLiteral("   Ошибка DATA FLASH!"), Exchange, UpdateFailed } });
    rows.push_back({ "a page refused", "update", with([](TSimOptions& o) {
                        o.Nak.Command = "w";
                        o.Nak.Nth = 2;
                        o.Nak.Count = 3;
                    }),
        "", TFailureCause::PageWrite, Exchange, QStringList { Exchange, UpdateFailed } });
    rows.push_back({ "a page read back different", "update", with([](TSimOptions& o) {
                        o.CorruptPage = 1;
                        o.CorruptAlways = true;
                    }),
        "", TFailureCause::ReadBackDiffers, "   ОШИБКА! Ошибка записи данных.",
        QStringList { QStringLiteral("   ОШИБКА! Ошибка записи данных."),
            QStringLiteral("   ОШИБКА загрузки данных."), UpdateFailed } });
    rows.push_back({ "unplugged in the pages", "update",
        with([](TSimOptions& o) { o.HangUpAfterFrames = FramesBeforePages + 2; }), "",
        TFailureCause::Unplugged, Exchange, QStringList { Exchange, UpdateFailed } });
    const QString differ = QStringLiteral("   ОШИБКА! Отличаются страниц: 4 из 4; первые: 0, 1, 2, 3.");
    rows.push_back({ "media that differ", "verify", TSimOptions(), "", TFailureCause::MediaDiffers, differ,
        QStringList { differ, VerifyFailed } });
    const QString inBootLoader = QStringLiteral("   ОШИБКА! ЗЕЛТОРН в режиме загрузчика: микропрограмма "
                                                "может быть записана не полностью, нужно ОБНОВЛЕНИЕ.");
    rows.push_back(
        { "verify in the boot loader", "verify", with([](TSimOptions& o) { o.StartInBootLoader = true; }), "",
            TFailureCause::InBootLoader, inBootLoader, QStringList { inBootLoader, VerifyFailed } });
    return rows;
}

const TCauseRows& CauseRows() { return MadeOnce<MakeCauseRows>(); }

// One row's runs while they go: its files, its three devices, the real
// program on the first and the run in this process on the other two.
struct TCauseRun {
    explicit TCauseRun(const TCauseRow& row)
        : Alone(row.Device)
        , First(row.Device)
        , Second(row.Device)
    {
    }

    QTemporaryDir Dir;
    TDeviceSimulator Alone, First, Second;
    QProcess Program;
    std::unique_ptr<TFleetRun> Fleet;
};

// Every row at once, all on this thread (a run in this process is made,
// waited for and ended on the thread that made it): each row's program and
// two-device run start, then all are waited for, then each row's record is
// made.
std::vector<TCauseRecord> RunEveryCause(const TCauseRows& rows)
{
    std::vector<TCauseRecord> records(rows.size());
    std::vector<std::unique_ptr<TCauseRun>> runs;
    for (size_t i = 0; i < rows.size(); ++i) {
        const TCauseRow& row = rows[i];
        TCauseRecord& record = records[i];
        runs.push_back(std::make_unique<TCauseRun>(row));
        TCauseRun& run = *runs.back();
        const QString package
            = WriteSample(run.Dir.path(), row.Setup == QLatin1String("damaged"), &record.Damage);
        // A device for the program, two for the run.
        record.Started = run.Alone.Start() && run.First.Start() && run.Second.Start();
        if (!record.Started)
            continue;
        QStringList ports { run.Alone.PortPath(), run.First.PortPath(), run.Second.PortPath() };
        if (row.Setup == QLatin1String("absent"))
            for (int p = 0; p < ports.size(); ++p)
                ports[p] = run.Dir.filePath(QStringLiteral("ttyNothing%1").arg(p));

        // One device, the real program; and at the same time two devices, one
        // run in this process.
        record.Report = run.Dir.filePath(QStringLiteral("report.jsonl"));
        QStringList arguments { row.Command };
        if (row.Command != QLatin1String("info"))
            arguments << package;
        StartTalyn(run.Program,
            arguments
                + QStringList { QStringLiteral("-q"), QStringLiteral("--report"), record.Report,
                    QStringLiteral("--port"), ports.at(0) });

        TDeviceJob job;
        job.Command = *CommandNamed(row.Command);
        TLineView unshown;
        record.PackageOpened
            = row.Command == QLatin1String("info") || OpenPackage(package, job.Package, unshown);
        if (!record.PackageOpened)
            continue;
        ports.removeFirst();
        record.FleetPorts = ports;
        run.Fleet = std::make_unique<TFleetRun>(job, ports);
        run.Fleet->Start();
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        TCauseRecord& record = records[i];
        TCauseRun& run = *runs[i];
        if (run.Fleet) {
            run.Fleet->WaitForAll();
            record.Outcomes = run.Fleet->Outcomes();
        }
        if (!record.Started)
            continue;
        record.Run = FinishTalyn(run.Program);
        record.Record = OnlyRecord(record.Report, &record.Bad);
    }
    return records;
}

} // namespace

class TFailureCausesTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void eachCause_data() { AddRowIndexes(CauseRows()); }
    void eachCause();
    void stopDuringVerify_data();
    void stopDuringVerify();
    void portHintOfEachDevice_data();
    void portHintOfEachDevice();

private:
    std::unique_ptr<QTemporaryDir> Dir;
    TRowRecords<TCauseRecord> CauseRuns;
};

void TFailureCausesTest::init() { Dir = std::make_unique<QTemporaryDir>(); }

// Each cause: the line the report keeps, what -q prints, the cause each
// device recorded, and the summary of a run on two devices failing alike.
// Every row runs at once, each with its own devices and files.
void TFailureCausesTest::eachCause()
{
    QFETCH(int, row);
    const TCauseRow& expected = CauseRows().at(size_t(row));
    const TCauseRecord& run = CauseRuns.OfRunHere(row, CauseRows(), RunEveryCause);
    QVERIFY(run.Started);
    QVERIFY(run.PackageOpened);

    const QString failure = expected.Failure.arg(run.Damage);
    QStringList quiet = expected.Quiet;
    for (QString& line : quiet)
        line = line.arg(run.Damage);
    QCOMPARE(run.Run.Status, 1);
    QCOMPARE(run.Run.Out, quiet);
    QVERIFY2(run.Bad.isEmpty(), qPrintable(run.Bad));
    QCOMPARE(run.Record.value(QStringLiteral("result")).toString(), QStringLiteral("failed"));
    QCOMPARE(run.Record.value(QStringLiteral("failure")).toString(), failure);

    for (const TDeviceOutcome& outcome : run.Outcomes) {
        QVERIFY(!outcome.Ok);
        QCOMPARE(outcome.Facts.Failure.Cause, expected.Cause);
        QCOMPARE(outcome.Facts.Failure.Line, failure);
    }
    const TCommand command = *CommandNamed(expected.Command);
    QCOMPARE(SummaryLine(command, run.Outcomes),
        QStringLiteral("0 of 2 devices %1; failed: %2 — %4; %3 — %4")
            .arg(QLatin1String(CommandEntry(command).DoneVerb), run.FleetPorts.at(0), run.FleetPorts.at(1),
                failure.trimmed()));
}

void TFailureCausesTest::stopDuringVerify_data()
{
    QTest::addColumn<int>("answered"); // frames the device answers, then no more
    QTest::addColumn<QByteArray>("stopAt"); // the stop is asked for once this frame has come
    QTest::addColumn<int>("count"); // ... this many times
    // Search: "PFLASH", "n", "c"; query: "n", "v", "d"; comparison: "X", "PFLASH", ...
    QTest::newRow("in the query") << 4 << QByteArray("v") << 1;
    QTest::newRow("entering the programming mode") << 6 << QByteArray("PFLASH") << 2;
}

// Ctrl+C during verify ends it as the operator's stop: the stop's line, no
// error line after it, and the report calls the run stopped.
void TFailureCausesTest::stopDuringVerify()
{
    QFETCH(int, answered);
    QFETCH(QByteArray, stopAt);
    QFETCH(int, count);

    const QString package = WriteSample(Dir->path(), false);
    TSimOptions options;
    options.SilentAfterFrames = answered;
    TDeviceSimulator sim(options);
    QVERIFY(sim.Start());
    const QString report = Dir->filePath(QStringLiteral("report.jsonl"));
    QProcess process;
    StartTalyn(process,
        { QStringLiteral("verify"), package, QStringLiteral("--port"), sim.PortPath(),
            QStringLiteral("--report"), report });
    QVERIFY(process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(sim.FrameCount(stopAt) >= count, TalynRunTimeoutMs);
    QCOMPARE(SignalProgram(process, SIGINT), 0);
    const TRun run = FinishTalyn(process);

    QCOMPARE(run.Status, 1);
    const QString log = run.Out.join(QLatin1Char('\n'));
    const int stopped = int(run.Out.indexOf(Interrupted));
    QVERIFY2(stopped > 0, qPrintable(log));
    for (const QString& line : run.Out.mid(stopped + 1))
        QVERIFY2(!line.contains(QStringLiteral("ОШИБКА")), qPrintable(log));
    QCOMPARE(run.Out.mid(run.Out.size() - 2), QStringList({ VerifyFailed, QString() }));
    QCOMPARE(run.Err, QStringLiteral("talyn: stopping; press Ctrl+C again to quit at once.\n"));
    QString bad;
    const QJsonObject record = OnlyRecord(report, &bad);
    QVERIFY2(bad.isEmpty(), qPrintable(bad));
    QCOMPARE(record.value(QStringLiteral("result")).toString(), QStringLiteral("stopped"));
    QCOMPARE(record.value(QStringLiteral("failure")).toString(), Interrupted);
    QTRY_VERIFY_WITH_TIMEOUT(sim.Trace().back().Text == "X", 10000); // released
}

void TFailureCausesTest::portHintOfEachDevice_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("hint"); // what the line for the first port says after its path
    QTest::newRow("missing") << "missing"
                             << " does not exist: check the port name";
    QTest::newRow("in use") << "busy"
                            << QStringLiteral(" is held by another program, %1: close the port there")
                                   .arg(HolderTextOfThisProcess());
    QTest::newRow("permission denied") << "denied"
                                       << ": no permission to open ";
}

// Several devices, one of them behind a port that is not there, held by
// another program or not allowed: that device's line says what to do about
// its port, as it would on its own; the other device is read.
void TFailureCausesTest::portHintOfEachDevice()
{
    QFETCH(QString, obstacle);
    QFETCH(QString, hint);

    TDeviceSimulator blocked, free;
    QVERIFY(blocked.Start() && free.Start());
    QString port = blocked.PortPath();
    QSerialPort holder;
    std::function<void()> childSetup;
    bool bothDenied = false;
    if (obstacle == QLatin1String("missing")) {
        port = Dir->filePath(QStringLiteral("ttyNothing"));
    } else if (obstacle == QLatin1String("busy")) {
        holder.setPortName(port);
        QVERIFY(holder.open(QIODevice::ReadWrite));
    } else if (geteuid() == 0) {
        // Root opens anything: run the program as nobody, who may open neither terminal.
        childSetup = [] {
            if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
                _exit(99);
        };
        bothDenied = true;
    } else {
        QVERIFY(::chmod(QFile::encodeName(port).constData(), 0) == 0);
    }
    const TRun run = RunTalyn(
        { QStringLiteral("info"), QStringLiteral("--port"), port, QStringLiteral("--port"), free.PortPath() },
        childSetup);

    QCOMPARE(run.Status, 1);
    const QStringList notes
        = run.Err.split(QLatin1Char('\n'), Qt::SkipEmptyParts).filter(QRegularExpression("^talyn: "));
    QCOMPARE(notes.size(), bothDenied ? 2 : 1);
    QVERIFY2(std::any_of(notes.begin(), notes.end(),
                 [&](const QString& note) { return note.contains(port) && note.contains(hint); }),
        qPrintable(run.Err));
    const QString failed = QStringLiteral("%1 — ").arg(port) + NotConnected;
    QCOMPARE(run.Out.last(),
        bothDenied ? QStringLiteral("0 of 2 devices read; failed: %1; %2 — %3")
                         .arg(failed, free.PortPath(), NotConnected)
                   : QStringLiteral("1 of 2 devices read; failed: ") + failed);
    QVERIFY(blocked.Trace().empty());
}

QTEST_GUILESS_MAIN(TFailureCausesTest)
#include "tst_failure_causes.moc"
