// Why a run failed, everywhere it is told: for each cause a step can fail
// with, against simulated devices on pseudo-terminals, the report's failure
// field and the lines of -q from the real program on one device, and the
// recorded cause and the summary line of a run on two such devices. Then the
// stop during verify, and the port hints of a run on several devices.

#include <algorithm>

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

}  // namespace

class TFailureCausesTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void eachCause_data();
    void eachCause();
    void stopDuringVerify_data();
    void stopDuringVerify();
    void portHintOfEachDevice_data();
    void portHintOfEachDevice();

private:
    // A package of two firmware blocks and four FLASH2C pages; with a
    // damaged media image when asked. The line of its damage in *damage.
    QString WriteSample(bool damaged, QString* damage = nullptr);

    std::unique_ptr<QTemporaryDir> Dir;
};

void TFailureCausesTest::init() { Dir = std::make_unique<QTemporaryDir>(); }

QString TFailureCausesTest::WriteSample(bool damaged, QString* damage)
{
    const TPackageContents contents = SamplePackage(0x2C, 2 * 69, 4 * 528, 5);
    const QString path = Dir->filePath(QStringLiteral("pkg.fwp"));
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

void TFailureCausesTest::eachCause_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<TSimOptions>("device");
    QTest::addColumn<QString>("setup");  // "absent": no device behind the port; "damaged": the media image
    QTest::addColumn<TFailureCause>("cause");
    QTest::addColumn<QString>("failure");  // the report's field; "%1" the damaged line
    QTest::addColumn<QStringList>("quiet");  // all that -q prints

    const auto with = [](const std::function<void(TSimOptions&)>& set) {
        TSimOptions options;
        set(options);
        return options;
    };
    const QString bootLoaderEntry = QStringLiteral("   ОШИБКА! Не могу войти в режим загрузчика.");

    QTest::newRow("nothing behind the port") << "update" << TSimOptions() << "absent" << TFailureCause::PortMissing
                                             << NotConnected << QStringList{NotConnected};
    QTest::newRow("an identity of no device")
        << "info" << with([](TSimOptions& o) { o.StartInBootLoader = true; o.IdentityAfterBoot = "NOBODY"; }) << ""
        << TFailureCause::NoDevice << NotConnected << QStringList{NotConnected};
    QTest::newRow("a chip of no known type, found by the search")
        << "info" << with([](TSimOptions& o) { o.ChipStatus = 0x00; }) << "" << TFailureCause::DataFlashType
        << "Ошибка DATA FLASH!" << QStringList{QStringLiteral("Ошибка DATA FLASH!"), NotConnected};
    QTest::newRow("the query fails") << "info" << with([](TSimOptions& o) { o.Drop.Command = "v"; o.Drop.Nth = 1; }) << ""
                                     << TFailureCause::DeviceExchange << Exchange << QStringList{Exchange};
    QTest::newRow("a damaged media image")
        << "update" << TSimOptions() << "damaged" << TFailureCause::Package << "%1"
        << QStringList{QStringLiteral("%1"), QStringLiteral("   ОШИБКА! Не могу загрузить данные."), UpdateUnchanged};
    QTest::newRow("no boot loader") << "update" << with([](TSimOptions& o) { o.IdentityAfterBoot = "NOBODY"; }) << ""
                                    << TFailureCause::BootLoaderEntry << bootLoaderEntry
                                    << QStringList{bootLoaderEntry, UpdateUnchanged};
    QTest::newRow("a failed query, then no boot loader")
        << "update" << with([](TSimOptions& o) { o.Drop.Command = "v"; o.Drop.Nth = 1; o.IdentityAfterBoot = "NOBODY"; }) << ""
        << TFailureCause::BootLoaderEntry << bootLoaderEntry << QStringList{Exchange, bootLoaderEntry, UpdateUnchanged};
    QTest::newRow("fuse and lock bits not told")
        << "firmware" << with([](TSimOptions& o) { o.FuseLockBytes = 2; }) << "" << TFailureCause::FuseLock
        << "   ОШИБКА! Ошибка при работе с контроллером."
        << QStringList{QStringLiteral("   ОШИБКА! Ошибка при работе с контроллером."), UpdateUnchanged};
    QTest::newRow("a block refused")
        << "firmware" << with([](TSimOptions& o) { o.Nak.Command = "W"; o.Nak.Nth = 2; o.Nak.Count = 3; }) << ""
        << TFailureCause::BlockRefused << "   ОШИБКА загрузки данных."
        << QStringList{QStringLiteral("   ОШИБКА загрузки данных."), UpdateFailed};
    QTest::newRow("no programming mode")
        << "update" << with([](TSimOptions& o) { o.IgnoreLeave = true; }) << "" << TFailureCause::ProgrammingMode
        << "   ОШИБКА! Не могу войти в режим программирования."
        << QStringList{QStringLiteral("   ОШИБКА! Не могу войти в режим программирования."), UpdateFailed};
    QTest::newRow("a chip of no known type, told in the media step")
        << "update" << with([](TSimOptions& o) { o.StartInBootLoader = true; o.ChipStatus = 0x00; }) << ""
        << TFailureCause::DataFlashType << "   Ошибка DATA FLASH!"
        << QStringList{QStringLiteral("   Ошибка DATA FLASH!"), Exchange, UpdateFailed};
    QTest::newRow("a page refused")
        << "update" << with([](TSimOptions& o) { o.Nak.Command = "w"; o.Nak.Nth = 2; o.Nak.Count = 3; }) << ""
        << TFailureCause::PageWrite << Exchange << QStringList{Exchange, UpdateFailed};
    QTest::newRow("a page read back different")
        << "update" << with([](TSimOptions& o) { o.CorruptPage = 1; o.CorruptAlways = true; }) << ""
        << TFailureCause::ReadBackDiffers << "   ОШИБКА! Ошибка записи данных."
        << QStringList{QStringLiteral("   ОШИБКА! Ошибка записи данных."), QStringLiteral("   ОШИБКА загрузки данных."),
                       UpdateFailed};
    QTest::newRow("unplugged in the pages")
        << "update" << with([](TSimOptions& o) { o.HangUpAfterFrames = FramesBeforePages + 2; }) << ""
        << TFailureCause::Unplugged << Exchange << QStringList{Exchange, UpdateFailed};
    const QString differ = QStringLiteral("   ОШИБКА! Отличаются страниц: 4 из 4; первые: 0, 1, 2, 3.");
    QTest::newRow("media that differ") << "verify" << TSimOptions() << "" << TFailureCause::MediaDiffers << differ
                                       << QStringList{differ, VerifyFailed};
    const QString inBootLoader = QStringLiteral(
        "   ОШИБКА! ЗЕЛТОРН в режиме загрузчика: микропрограмма может быть записана не полностью, нужно ОБНОВЛЕНИЕ.");
    QTest::newRow("verify in the boot loader")
        << "verify" << with([](TSimOptions& o) { o.StartInBootLoader = true; }) << "" << TFailureCause::InBootLoader
        << inBootLoader << QStringList{inBootLoader, VerifyFailed};
}

// Each cause: the line the report keeps, what -q prints, the cause each
// device recorded, and the summary of a run on two devices failing alike.
void TFailureCausesTest::eachCause()
{
    QFETCH(QString, command);
    QFETCH(TSimOptions, device);
    QFETCH(QString, setup);
    QFETCH(TFailureCause, cause);
    QFETCH(QString, failure);
    QFETCH(QStringList, quiet);

    QString damage;
    const QString package = WriteSample(setup == QLatin1String("damaged"), &damage);
    failure = failure.arg(damage);
    for (QString& line : quiet) line = line.arg(damage);
    // A device for the program, two for the run.
    TDeviceSimulator alone(device), first(device), second(device);
    QVERIFY(alone.Start() && first.Start() && second.Start());
    QStringList ports{alone.PortPath(), first.PortPath(), second.PortPath()};
    if (setup == QLatin1String("absent"))
        for (int i = 0; i < ports.size(); ++i) ports[i] = Dir->filePath(QStringLiteral("ttyNothing%1").arg(i));

    // One device, the real program; and at the same time two devices, one
    // run in this process.
    const QString report = Dir->filePath(QStringLiteral("report.jsonl"));
    QStringList arguments{command};
    if (command != QLatin1String("info")) arguments << package;
    QProcess program;
    StartTalyn(program, arguments + QStringList{QStringLiteral("-q"), QStringLiteral("--report"), report,
                                                QStringLiteral("--port"), ports.at(0)});

    TDeviceJob job;
    job.Command = *CommandNamed(command);
    TLineView unshown;
    if (command != QLatin1String("info")) QVERIFY(OpenPackage(package, job.Package, unshown));
    ports.removeFirst();
    TFleetRun fleet(job, ports);
    fleet.Start();
    fleet.WaitForAll();
    const std::vector<TDeviceOutcome> outcomes = fleet.Outcomes();

    const TRun run = FinishTalyn(program);
    QCOMPARE(run.Status, 1);
    QCOMPARE(run.Out, quiet);
    QString bad;
    const QJsonObject record = OnlyRecord(report, &bad);
    QVERIFY2(bad.isEmpty(), qPrintable(bad));
    QCOMPARE(record.value(QStringLiteral("result")).toString(), QStringLiteral("failed"));
    QCOMPARE(record.value(QStringLiteral("failure")).toString(), failure);

    for (const TDeviceOutcome& outcome : outcomes) {
        QVERIFY(!outcome.Ok);
        QCOMPARE(outcome.Facts.Failure.Cause, cause);
        QCOMPARE(outcome.Facts.Failure.Line, failure);
    }
    QCOMPARE(SummaryLine(*CommandNamed(command), outcomes), QStringLiteral("0 of 2 devices %1; failed: %2 — %4; %3 — %4")
                                                 .arg(QLatin1String(CommandEntry(*CommandNamed(command)).DoneVerb), ports.at(0), ports.at(1), failure.trimmed()));
}

void TFailureCausesTest::stopDuringVerify_data()
{
    QTest::addColumn<int>("answered");  // frames the device answers, then no more
    QTest::addColumn<QByteArray>("stopAt");  // the stop is asked for once this frame has come
    QTest::addColumn<int>("count");          // ... this many times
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

    const QString package = WriteSample(false);
    TSimOptions options;
    options.SilentAfterFrames = answered;
    TDeviceSimulator sim(options);
    QVERIFY(sim.Start());
    const QString report = Dir->filePath(QStringLiteral("report.jsonl"));
    QProcess process;
    StartTalyn(process, {QStringLiteral("verify"), package, QStringLiteral("--port"), sim.PortPath(),
                         QStringLiteral("--report"), report});
    QVERIFY(process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(sim.FrameCount(stopAt) >= count, TalynRunTimeoutMs);
    QCOMPARE(SignalProgram(process, SIGINT), 0);
    const TRun run = FinishTalyn(process);

    QCOMPARE(run.Status, 1);
    const QString log = run.Out.join(QLatin1Char('\n'));
    const int stopped = int(run.Out.indexOf(Interrupted));
    QVERIFY2(stopped > 0, qPrintable(log));
    for (const QString& line : run.Out.mid(stopped + 1)) QVERIFY2(!line.contains(QStringLiteral("ОШИБКА")), qPrintable(log));
    QCOMPARE(run.Out.mid(run.Out.size() - 2), QStringList({VerifyFailed, QString()}));
    QCOMPARE(run.Err, QStringLiteral("talyn: stopping; press Ctrl+C again to quit at once.\n"));
    QString bad;
    const QJsonObject record = OnlyRecord(report, &bad);
    QVERIFY2(bad.isEmpty(), qPrintable(bad));
    QCOMPARE(record.value(QStringLiteral("result")).toString(), QStringLiteral("stopped"));
    QCOMPARE(record.value(QStringLiteral("failure")).toString(), Interrupted);
    QTRY_VERIFY_WITH_TIMEOUT(sim.Trace().back().Text == "X", 10000);  // released
}

void TFailureCausesTest::portHintOfEachDevice_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("hint");  // what the line for the first port says after its path
    QTest::newRow("missing") << "missing" << " does not exist: check the port name";
    QTest::newRow("in use") << "busy"
                            << QStringLiteral(" is held by another program, %1: close the port there")
                                   .arg(HolderTextOfThisProcess());
    QTest::newRow("permission denied") << "denied" << ": no permission to open ";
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
            if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(99);
        };
        bothDenied = true;
    } else {
        QVERIFY(::chmod(QFile::encodeName(port).constData(), 0) == 0);
    }
    const TRun run = RunTalyn({QStringLiteral("info"), QStringLiteral("--port"), port, QStringLiteral("--port"),
                               free.PortPath()},
                              childSetup);

    QCOMPARE(run.Status, 1);
    const QStringList notes = run.Err.split(QLatin1Char('\n'), Qt::SkipEmptyParts).filter(QRegularExpression("^talyn: "));
    QCOMPARE(notes.size(), bothDenied ? 2 : 1);
    QVERIFY2(std::any_of(notes.begin(), notes.end(),
                         [&](const QString& note) { return note.contains(port) && note.contains(hint); }),
             qPrintable(run.Err));
    const QString failed = QStringLiteral("%1 — ").arg(port) + NotConnected;
    QCOMPARE(run.Out.last(), bothDenied ? QStringLiteral("0 of 2 devices read; failed: %1; %2 — %3")
                                              .arg(failed, free.PortPath(), NotConnected)
                                        : QStringLiteral("1 of 2 devices read; failed: ") + failed);
    QVERIFY(blocked.Trace().empty());
}

QTEST_GUILESS_MAIN(TFailureCausesTest)
#include "tst_failure_causes.moc"
