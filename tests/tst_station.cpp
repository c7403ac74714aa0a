// The station against real talyn-sim programs that appear and disappear at
// slot paths (--link): a device is plugged by starting a simulator and pulled
// by ending it. Every scenario runs the real `talyn station` with --events
// and an SQLite ledger; the test waits for the events it needs, never for a
// time. Also: one cycle per device however it is reached (two paths, two
// stations, a link retargeted), the paths among the slots that are no
// device, the fitting of live lines to a short terminal, the slot patterns
// and the totals.

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "PackageWriter.h"
#include "SideBySide.h"
#include "SignalProgram.h"
#include "TPostgresServer.h"
#include "TTerminalCapture.h"
#include "TalynProcess.h"
#include "TestSupport.h"
#include "fleet/TLiveBlock.h"
#include "ledger/LedgerTarget.h"
#include "ledger/TLedgerSink.h"
#include "station/TRecentCycles.h"
#include "station/TSlotWatcher.h"
#include "station/TStationScreen.h"

namespace {

constexpr int WaitMs = 120000; // generous: a slow, shared machine under ASan
const QString Interrupted = QStringLiteral("Прервано пользователем!");

bool HasLineStarting(const QStringList& lines, const QString& start)
{
    for (const QString& line : lines)
        if (line.startsWith(start))
            return true;
    return false;
}

// One simulated device at a slot path.
struct TPlugged {
    std::unique_ptr<QProcess> Process;
    QString FlashOut, FirmwareOut, TraceOut;
};

// What a station told over a slot folder: its events and its standard error.
struct TStationTold {
    QString SlotDir;
    QString Err; // the station's standard error so far
    QList<QJsonObject> Events;
    bool BadLine = false;

    QString Slot(const QString& name) const { return SlotDir + QLatin1Char('/') + name; }

    QList<QJsonObject> EventsOf(const QString& name, const QString& kind = {}) const
    {
        QList<QJsonObject> found;
        for (const QJsonObject& event : Events)
            if (event.value(QStringLiteral("slot")).toString() == Slot(name)
                && (kind.isEmpty() || event.value(QStringLiteral("event")).toString() == kind))
                found << event;
        return found;
    }

    int Count(const QString& name, const QString& kind) const { return int(EventsOf(name, kind).size()); }

    // The end of what the station said, for a failure's message.
    QByteArray Said(const QString& what) const
    {
        return (what + QStringLiteral("\nthe station said:\n") + Err.right(700)).toLocal8Bit();
    }

    // A progress event of the media pages past the first few.
    bool InPages(const QString& name) const
    {
        for (const QJsonObject& event : EventsOf(name, QStringLiteral("progress")))
            if (event.value(QStringLiteral("unit")).toString() == QLatin1String("pages")
                && event.value(QStringLiteral("done")).toInt() >= 2)
                return true;
        return false;
    }
};

// What became of a plugged device by the end of a run.
struct TDeviceEnd {
    bool Ended = false; // its simulator ended normally
    bool Exact = false; // it holds exactly the package, by the simulator's own compare
    bool TraceRead = false;
    QByteArray Trace; // the frames it got, as its simulator wrote them
};

// The record of a run of the station, made on the thread that ran it, for
// the test's own thread to check: what the station told, how it ended, the
// ledger's records and the devices. Failure names the step of the run that
// did not come about (the run ended there), with what the station said.
struct TStationRecord : TStationTold {
    QByteArray Failure;
    TRun Run; // when the run waited for the station's end with FinishTalyn
    QProcess::ExitStatus ExitStatus = QProcess::CrashExit;
    int ExitCode = -1;
    QList<QJsonObject> Ledger;
    QString LedgerWhy;
    std::map<QString, TDeviceEnd> Devices;

    TDeviceEnd Device(const QString& name) const
    {
        const auto found = Devices.find(name);
        return found == Devices.end() ? TDeviceEnd {} : found->second;
    }
};

// Records a step of a run: false when it did not come about (the first such
// step is the record's failure), and the run ends there.
bool Came(TStationRecord& record, bool happened, const QByteArray& what)
{
    if (!happened && record.Failure.isEmpty())
        record.Failure = what;
    return happened;
}

// A run whose output is not taken: the station's run, and what its output
// held at the end.
struct TOutputRecord : TStationRecord {
    qint64 EndedAfterMs = -1; // from SIGTERM to the station's end
    QByteArray Terminal; // what the stopped terminal got
    int PipeSize = 0; // the FIFO's
    int FifoAsked = -1; // how the question of what waits in the FIFO ended
    int FifoWaiting = 0; // the bytes that wait in it, never read
};

// A descriptor, closed with its holder.
struct TDescriptor {
    int Fd = -1;
    ~TDescriptor()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
};

// The run of the first station, with the devices, and of the other.
struct TTwoStationsRecord : TStationRecord {
    TStationRecord Other;
};

// A station over a slot folder, and the devices plugged into it.
class TStationRig : public TStationTold {
public:
    explicit TStationRig(int pages, int firmwareBytes)
    {
        SlotDir = Dir.filePath(QStringLiteral("slots"));
        QDir().mkpath(SlotDir);
        Package = Dir.filePath(QStringLiteral("line.fwp"));
        Ledger = QStringLiteral("sqlite:") + Dir.filePath(QStringLiteral("ledger.db"));
        Written = WritePackage(Package, SamplePackage(0x2C, firmwareBytes, pages * 528, 7));
    }

    bool Written = false;
    QTemporaryDir Dir;
    QString Package, Ledger;
    QProcess Station;
    QByteArray Partial;
    std::map<QString, TPlugged> Devices;
    int Plugs = 0;

    void Start(const QStringList& extra)
    {
        Run(QStringList { QStringLiteral("station"), Package, QStringLiteral("--slots"),
                SlotDir + QStringLiteral("/*"), QStringLiteral("--events"), QStringLiteral("--report"),
                Ledger }
            + extra);
    }

    // A station file beside the package: its [Station] lines after the
    // package's, and a socket per label at slots/LABEL in lower case.
    void StartFile(const QByteArray& station, const QStringList& labels, const QStringList& extra)
    {
        QByteArray text = "[Station]\nPackage=line.fwp\n" + station + "\n[Sockets]\n";
        for (const QString& label : labels)
            text += (label + QStringLiteral("=slots/") + label.toLower()).toUtf8() + '\n';
        StationFile = WriteFile(Dir.filePath(QStringLiteral("line.station")), text);
        Run(QStringList { QStringLiteral("station"), QStringLiteral("--config"), StationFile,
                QStringLiteral("--events") }
            + extra);
    }
    QString StationFile;

    // Takes the device of the slot off its adapter (false) or puts it back
    // (true); the slot's path stays.
    bool Seat(const QString& name, bool on)
    {
        return SignalProgram(*Devices[name].Process, on ? SIGUSR2 : SIGUSR1) == 0;
    }

    void Run(const QStringList& arguments)
    {
        QObject::connect(&Station, &QProcess::readyReadStandardOutput, [this] {
            Partial += Station.readAllStandardOutput();
            int end;
            while ((end = int(Partial.indexOf('\n'))) >= 0) {
                QJsonParseError error {};
                const QJsonDocument line = QJsonDocument::fromJson(Partial.left(end), &error);
                if (error.error != QJsonParseError::NoError || !line.isObject())
                    BadLine = true;
                Events << line.object();
                Partial.remove(0, end + 1);
            }
        });
        QObject::connect(&Station, &QProcess::readyReadStandardError,
            [this] { Err += QString::fromUtf8(Station.readAllStandardError()); });
        StartTalyn(Station, arguments);
    }

    // Starts a simulator that links itself into the slot; true once the link is there.
    bool Plug(const QString& name, const QStringList& simArguments)
    {
        TPlugged& device = Devices[name];
        const int n = ++Plugs;
        device.FlashOut = Dir.filePath(QStringLiteral("flash-%1").arg(n));
        device.FirmwareOut = Dir.filePath(QStringLiteral("firmware-%1").arg(n));
        device.TraceOut = Dir.filePath(QStringLiteral("trace-%1").arg(n));
        device.Process = std::make_unique<QProcess>();
        device.Process->setProgram(QStringLiteral(TALYN_SIM_PATH));
        device.Process->setArguments(
            QStringList { QStringLiteral("--link"), Slot(name), QStringLiteral("--flash-out"),
                device.FlashOut, QStringLiteral("--firmware-out"), device.FirmwareOut,
                QStringLiteral("--trace-out"), device.TraceOut }
            + simArguments);
        device.Process->start();
        // The first line (the port) comes once the link is made.
        return device.Process->waitForReadyRead(WaitMs) && QFileInfo(Slot(name)).isSymLink();
    }

    // Ends the simulator: its link goes, then its line.
    bool Pull(const QString& name)
    {
        QProcess& process = *Devices[name].Process;
        SignalProgram(process, SIGTERM);
        return process.waitForFinished(WaitMs) && process.exitCode() == 0 && !QFileInfo::exists(Slot(name))
            && !QFileInfo(Slot(name)).isSymLink();
    }

    // Ends the simulator if it still runs, so that it writes what it holds.
    bool End(const QString& name)
    {
        QProcess& process = *Devices[name].Process;
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(WaitMs))
                return false;
        }
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    // Whether the device holds exactly the package, by the simulator's own compare.
    bool Exact(const QString& name)
    {
        const TPlugged& device = Devices[name];
        return QProcess::execute(QStringLiteral(TALYN_SIM_PATH),
                   { QStringLiteral("compare"), Package, QStringLiteral("--firmware"), device.FirmwareOut,
                       QStringLiteral("--flash"), device.FlashOut })
            == 0;
    }

    // Waits until done() holds, the station has ended, or WaitMs have gone
    // by. Not QTRY: after its time-out it waits twice as long again to tell
    // when the condition came true, which outlasts the test's watchdog and
    // leaves a hang where a failure with the station's words should be.
    bool WaitUntil(const std::function<bool()>& done)
    {
        QDeadlineTimer deadline(WaitMs);
        while (!done() && !deadline.hasExpired() && Station.state() != QProcess::NotRunning)
            QTest::qWait(20);
        return done();
    }
    int LedgerRows() const
    {
        QString why;
        return int(LedgerRecords(&why).size());
    }

    QList<QJsonObject> LedgerRecords(QString* why) const
    {
        QList<QJsonObject> records;
        const std::unique_ptr<TLedgerSink> sink = MakeLedgerSink(Ledger, why);
        if (sink)
            sink->Read({}, &records, why);
        return records;
    }

    // Waits for the station's end (FinishTalyn: the rest of what it said
    // goes to the run), then records the run.
    void Finish(TStationRecord* record)
    {
        record->Run = FinishTalyn(Station);
        record->Run.Err = Err + record->Run.Err;
        Close(record);
    }

    // Ends every device and records, with what the station told and how it
    // ended (once it has), the devices and the ledger: the run's record.
    void Close(TStationRecord* record)
    {
        for (const auto& [name, device] : Devices) {
            TDeviceEnd& end = record->Devices[name];
            end.Ended = End(name);
            end.Exact = Exact(name);
            QFile trace(device.TraceOut);
            end.TraceRead = trace.open(QIODevice::ReadOnly);
            end.Trace = trace.readAll();
        }
        if (Station.state() == QProcess::NotRunning) {
            Err += QString::fromUtf8(Station.readAllStandardError());
            record->ExitStatus = Station.exitStatus();
            record->ExitCode = Station.exitCode();
        }
        static_cast<TStationTold&>(*record) = *this;
        record->Ledger = LedgerRecords(&record->LedgerWhy);
    }

    ~TStationRig()
    {
        for (auto& [name, device] : Devices)
            End(name);
        if (Station.state() != QProcess::NotRunning) {
            Station.kill();
            Station.waitForFinished(WaitMs);
        }
    }
};

} // namespace

class TStationTest : public QObject {
    Q_OBJECT

private slots:
    void cycles_data();
    void cycles();
    void usageErrors_data();
    void usageErrors();
    void slotPatterns_data();
    void slotPatterns();
    void fitLiveLines_data();
    void fitLiveLines();
    void liveDisplayFitsTheTerminal();
    void outputNotTaken_data();
    void outputNotTaken();
    void eventsRefused_data();
    void eventsRefused();
    void twoPathsToOneDevice_data();
    void twoPathsToOneDevice();
    void twoStationsOnTheSameSlots_data();
    void twoStationsOnTheSameSlots();
    void retargetedLinkIsANewDevice_data();
    void retargetedLinkIsANewDevice();
    void pathsThatAreNoDevice();
    void totals_data();
    void totals();
    void devicesInTheLastHour_data();
    void devicesInTheLastHour();
    void silentLedgerNeverStopsTheLine();
    void doubleInterruptKeepsRunningCycles();
    void stationFileLabelsTheSockets();
    void pinnedPackageRefused();
    void presenceByAnswer();

private:
    // The slots of the records in the station's ledger and in the fallback
    // file of a PostgreSQL ledger, sorted.
    static QStringList KeptSlots(TStationRig& rig);

    TRowRecords<TStationRecord> CycleRuns;
    TRowRecords<TOutputRecord> OutputRuns;
    TRowRecords<TStationRecord> RefusalRuns;
    TRowRecords<TStationRecord> PathsRuns;
    TRowRecords<TTwoStationsRecord> TwoStationsRuns;
    TRowRecords<TStationRecord> RetargetRuns;
};

namespace {

// A scenario is a list of steps:
//   plug NAME [SIM OPTIONS...]   start a simulator linked at the slot NAME
//   pull NAME                    end it
//   wait EVENT NAME              until the station told EVENT of that slot
//                                (one more than before the step before it
//                                was counted: "wait finished a" twice waits
//                                for two cycles)
//   wait pages NAME              until the media pages of NAME are under way
//   interrupt                    SIGINT to the station
// then the results each slot's cycles ended with, in order, and the exit status.
struct TCycleRow {
    QByteArray Tag;
    QStringList Extra;
    int Pages;
    QStringList Steps;
    QStringList Results; // "a passed", "b failed: <reason start>"
    int Status;
};

std::vector<TCycleRow> CycleRows()
{
    const QString slow = QStringLiteral("--line-rate 100000");
    return {
        { "one after another", { "--count", "2" }, 8,
            { "plug a", "wait finished a", "pull a", "wait removed a", "plug b", "wait finished b" },
            { "a passed", "b passed" }, 0 },
        { "several at once", { "--count", "3" }, 8,
            { "plug a", "plug b", "plug c", "wait finished a", "wait finished b", "wait finished c" },
            { "a passed", "b passed", "c passed" }, 0 },
        // a stays plugged through b's whole cycle and is never updated again.
        { "left plugged", { "--count", "2" }, 8, { "plug a", "wait finished a", "plug b", "wait finished b" },
            { "a passed", "b passed" }, 0 },
        { "pulled and plugged again", { "--count", "2" }, 8,
            { "plug a", "wait finished a", "pull a", "wait removed a", "plug a", "wait finished a" },
            { "a passed", "a passed" }, 0 },
        { "pulled during the pages", { "--count", "1" }, 400,
            { "plug a " + slow, "wait pages a", "pull a", "wait finished a", "wait removed a" },
            { "a failed: unplugged during the update" }, 1 },
        { "never answers", { "--count", "1", "--timeout", "1" }, 8,
            { "plug a --silent-after 0", "wait finished a" }, { "a failed: no device answered" }, 1 },
        { "a faulty device among good ones", { "--count", "3" }, 8,
            { "plug a", "plug b --corrupt-page 3:always", "plug c", "wait finished a", "wait finished b",
                "wait finished c" },
            { "a passed", "b failed: ", "c passed" }, 1 },
        { "Ctrl+C during the pages", {}, 400, { "plug a " + slow, "wait pages a", "interrupt" },
            { "a stopped: " + Interrupted }, 1 },
        { "Ctrl+C with no device", {}, 8, { "interrupt" }, {}, 0 },
    };
}

// Runs the row's scenario against its own station and devices.
TStationRecord RunCycleRow(const TCycleRow& row)
{
    TStationRecord record;
    TStationRig rig(row.Pages, 69 * 30);
    if (!Came(record, rig.Written, "the package written"))
        return record;
    rig.Start(row.Extra);
    if (!Came(record, rig.Station.waitForStarted(), "the station started"))
        return record;
    std::map<QString, int> waited; // events of a kind and slot waited for so far
    for (const QString& step : row.Steps) {
        const QStringList words = step.split(QLatin1Char(' '));
        bool happened = false;
        if (words[0] == QLatin1String("plug")) {
            happened = Came(record, rig.Plug(words[1], words.mid(2)), step.toUtf8());
        } else if (words[0] == QLatin1String("pull")) {
            happened = Came(record, rig.Pull(words[1]), step.toUtf8());
        } else if (words[0] == QLatin1String("interrupt")) {
            // The station takes the stop signals before it says it watches.
            happened = Came(record, rig.WaitUntil([&] {
                return rig.Err.contains(QStringLiteral("talyn station: watching "));
            }),
                           rig.Said(step))
                && Came(record, SignalProgram(rig.Station, SIGINT) == 0, "SIGINT to the station");
        } else if (words[1] == QLatin1String("pages")) {
            happened = Came(record, rig.WaitUntil([&] { return rig.InPages(words[2]); }), rig.Said(step));
        } else {
            const int wanted = ++waited[words[1] + QLatin1Char(' ') + words[2]];
            happened = Came(record, rig.WaitUntil([&] { return rig.Count(words[2], words[1]) >= wanted; }),
                rig.Said(step));
        }
        if (!happened)
            return record;
    }
    rig.Finish(&record);
    return record;
}

} // namespace

void TStationTest::cycles_data() { AddRowIndexes(MadeOnce<CycleRows>()); }

void TStationTest::cycles()
{
    QFETCH(int, row);
    const TCycleRow& scenario = MadeOnce<CycleRows>()[size_t(row)];
    const QStringList& steps = scenario.Steps;
    const QStringList& results = scenario.Results;
    const TStationRecord& station = CycleRuns.Of(row, MadeOnce<CycleRows>(), RunCycleRow);
    QVERIFY2(station.Failure.isEmpty(), station.Failure.constData());
    const TRun& run = station.Run;
    QVERIFY2(!station.BadLine, "an event line is no JSON object");
    QVERIFY2(
        run.Status == scenario.Status, qPrintable(QStringLiteral("status %1:\n").arg(run.Status) + run.Err));

    // Each finished event, in order, against the results expected.
    QStringList told;
    QStringList slotsSeen;
    for (const QJsonObject& event : station.Events) {
        QCOMPARE(event.value(QStringLiteral("schema")).toInt(), 1);
        QVERIFY(QDateTime::fromString(event.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs)
                    .isValid());
        QVERIFY(event.value(QStringLiteral("time")).toString().endsWith(QLatin1Char('Z')));
        if (event.value(QStringLiteral("event")).toString() != QLatin1String("finished"))
            continue;
        const QString name = QFileInfo(event.value(QStringLiteral("slot")).toString()).fileName();
        const QString failure = event.value(QStringLiteral("failure")).toString();
        told << name + QLatin1Char(' ') + event.value(QStringLiteral("result")).toString()
                + (failure.isEmpty() ? QString() : QStringLiteral(": ") + failure);
    }
    QCOMPARE(told.size(), results.size());
    for (const QString& result : results)
        QVERIFY2(HasLineStarting(told, result), qPrintable(told.join('\n')));

    // Per slot: attached, started only after an answer, each cycle once; a
    // passed device holds exactly the package.
    for (const auto& [name, device] : station.Devices) {
        const int finished = station.Count(name, QStringLiteral("finished"));
        QCOMPARE(station.Count(name, QStringLiteral("attached")), finished);
        QVERIFY(station.Count(name, QStringLiteral("started")) <= finished);
        const QList<QJsonObject> ends = station.EventsOf(name, QStringLiteral("finished"));
        if (!ends.isEmpty()
            && ends.last().value(QStringLiteral("result")).toString() == QLatin1String("passed")) {
            QVERIFY(device.Ended);
            QVERIFY2(device.Exact, qPrintable(name));
        }
    }
    // The events' order within a slot's cycle.
    for (const auto& [name, device] : station.Devices) {
        QStringList kinds;
        for (const QJsonObject& event : station.EventsOf(name))
            if (event.value(QStringLiteral("event")).toString() != QLatin1String("progress"))
                kinds << event.value(QStringLiteral("event")).toString();
        const QString sequence = kinds.join(QLatin1Char(' '));
        static const QRegularExpression cycle(QStringLiteral(
            "^(attached (started )?finished( removed)?)( attached (started )?finished( removed)?)*$"));
        QVERIFY2(cycle.match(sequence).hasMatch(), qPrintable(name + QStringLiteral(": ") + sequence));
    }
    // Progress at most four times a second per slot.
    for (const auto& [name, device] : station.Devices) {
        QDateTime last;
        for (const QJsonObject& event : station.EventsOf(name, QStringLiteral("progress"))) {
            const QDateTime time
                = QDateTime::fromString(event.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs);
            if (last.isValid())
                QVERIFY2(last.msecsTo(time) >= 249, qPrintable(name));
            last = time;
        }
    }

    // One ledger row per cycle, with its slot, result and reason.
    const QList<QJsonObject>& records = station.Ledger;
    QVERIFY2(station.LedgerWhy.isEmpty(), qPrintable(station.LedgerWhy));
    QCOMPARE(records.size(), results.size());
    for (const QJsonObject& record : records) {
        const QString name = QFileInfo(record.value(QStringLiteral("slot")).toString()).fileName();
        QVERIFY2(station.Devices.count(name), qPrintable(name));
        const QString result = record.value(QStringLiteral("result")).toString();
        const QString word = result == QLatin1String("ok") ? QStringLiteral("passed") : result;
        QVERIFY2(told.contains(name + QLatin1Char(' ') + word
                     + (record.value(QStringLiteral("failure")).isString()
                             ? QStringLiteral(": ") + record.value(QStringLiteral("failure")).toString()
                             : QString())),
            qPrintable(QJsonDocument(record).toJson()));
    }

    // Off a terminal the display is one plain line per event, prefixed with the slot.
    for (const QString& line : told)
        QVERIFY2(run.Err.contains(station.Slot(line.section(QLatin1Char(' '), 0, 0)) + QStringLiteral(": ")
                     + line.section(QLatin1Char(' '), 1)),
            qPrintable(run.Err));
    QVERIFY2(run.Err.contains(QStringLiteral("talyn station: %1 cycles; ").arg(results.size())),
        qPrintable(run.Err));
    if (steps.contains(QStringLiteral("interrupt"))) {
        QVERIFY2(run.Err.contains(QStringLiteral("talyn: stopping; press Ctrl+C again to quit at once.\n")),
            qPrintable(run.Err));
        // The device was released: the last frame it got sends it back to its firmware.
        for (const auto& [name, device] : station.Devices) {
            QVERIFY(device.Ended);
            QVERIFY(device.TraceRead);
            const QList<QByteArray> lines = device.Trace.trimmed().split('\n');
            QVERIFY2(lines.last().endsWith(" X"), lines.last().constData());
        }
    }
}

void TStationTest::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    QTest::newRow("no slots") << QStringList { "station",
        "x.fwp" } << "talyn: 'station' needs the slots to watch, with --slots. Try 'talyn --help'.\n";
    QTest::newRow("wildcard in a folder") << QStringList { "station", "x.fwp", "--slots", "/dev/*/x*" }
                                          << "talyn: '--slots /dev/*/x*' has a wildcard in a folder; only "
                                             "the last part of the path may have one. "
                                             "Try 'talyn --help'.\n";
    QTest::newRow("a folder")
        << QStringList { "station", "x.fwp", "--slots", "/dev/serial/by-path/" }
        << "talyn: '--slots /dev/serial/by-path/' names a folder; add the pattern of its slots, "
           "such as /dev/serial/by-path/*. Try 'talyn --help'.\n";
    QTest::newRow("timeout zero") << QStringList { "station", "x.fwp", "--slots", "COM*", "--timeout",
        "0" } << "talyn: '--timeout' needs a positive whole number, not '0'. Try 'talyn --help'.\n";
    QTest::newRow("count not a number")
        << QStringList { "station", "x.fwp", "--slots", "COM*", "--count", "many" }
        << "talyn: '--count' needs a positive whole number, not 'many'. Try 'talyn "
           "--help'.\n";
    QTest::newRow("a set never closed") << QStringList { "station", "x.fwp", "--slots", "slots/[" }
                                        << "talyn: '--slots slots/[' has a '[' that no ']' closes; a set of "
                                           "characters is written as [abc] or "
                                           "[0-9], and [[] matches a '[' itself. Try 'talyn --help'.\n";
    QTest::newRow("an empty set")
        << QStringList { "station", "x.fwp", "--slots", "/dev/ttyUSB[]" }
        << "talyn: '--slots /dev/ttyUSB[]' has a '[' that no ']' closes; a set of "
           "characters is written as [abc] or [0-9], and [[] matches a '[' itself. Try "
           "'talyn --help'.\n";
    QTest::newRow("a range backwards")
        << QStringList { "station", "x.fwp", "--slots", "/dev/ttyUSB[9-0]" }
        << "talyn: '--slots /dev/ttyUSB[9-0]' has the range 9-0, which runs backwards; write it as 0-9. Try "
           "'talyn --help'.\n";
    QTest::newRow("events elsewhere") << QStringList { "update", "x.fwp",
        "--events" } << "talyn: option '--events' does not apply to 'update'. Try 'talyn --help'.\n";
}

// Usage errors end with status 2 before anything is read or watched.
void TStationTest::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    const TRun run = RunTalyn(arguments);
    QCOMPARE(run.Err, error);
    QCOMPARE(run.Status, 2);
    QVERIFY(run.Out.isEmpty());
}

void TStationTest::slotPatterns_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("matching");
    QTest::addColumn<QStringList>("notMatching");
    QTest::newRow("by-path links") << "/dev/serial/by-path/*"
                                   << "/dev/serial/by-path"
                                   << QStringList { "pci-0000:00:14.0-usb-0:1.2:1.0-port0" }
                                   << QStringList {};
    QTest::newRow("ttyUSB") << "/dev/ttyUSB*"
                            << "/dev" << QStringList { "ttyUSB0", "ttyUSB12" }
                            << QStringList { "ttyS0", "ttyusb0" };
    QTest::newRow("root folder") << "/slot?"
                                 << "/" << QStringList { "slot1" } << QStringList { "slot10" };
    // A name without a folder: the system's port list, without regard to case.
    QTest::newRow("COM ports") << "COM*"
                               << "" << QStringList { "COM3", "com12" } << QStringList { "LPT1" };
    QTest::newRow("one port by name") << "COM3"
                                      << "" << QStringList { "COM3" } << QStringList { "COM31" };
    // A ']' first in a set stands for itself, and [[] for a '['.
    QTest::newRow("brackets in a set")
        << "/dev/x[]a][[]"
        << "/dev" << QStringList { "x][", "xa[" } << QStringList { "x[", "xb[" };
}

void TStationTest::slotPatterns()
{
    QFETCH(QString, pattern);
    QFETCH(QString, folder);
    QFETCH(QStringList, matching);
    QFETCH(QStringList, notMatching);
    TSlotPattern parsed;
    QString error;
    QVERIFY2(ParseSlotPattern(pattern, &parsed, &error), qPrintable(error));
    QCOMPARE(parsed.Folder, folder);
    for (const QString& name : matching)
        QVERIFY2(parsed.Name.match(name).hasMatch(), qPrintable(name));
    for (const QString& name : notMatching)
        QVERIFY2(!parsed.Name.match(name).hasMatch(), qPrintable(name));
}

void TStationTest::fitLiveLines_data()
{
    QTest::addColumn<QStringList>("lines"); // "text rank kind"
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("shown");
    const QStringList five { "a 2 passed", "b 0 running", "c 2 empty", "d 1 failed", "e 0 running" };
    QTest::newRow("all fit: their own order") << five << 5 << QStringList { "a", "b", "c", "d", "e" };
    QTest::newRow("no limit") << five << 0 << QStringList { "a", "b", "c", "d", "e" };
    QTest::newRow("busy and failed first")
        << five << 4 << QStringList { "b", "e", "d", "... 2 more: 1 passed, 1 empty" };
    QTest::newRow("only busy fit") << five << 3
                                   << QStringList { "b", "e", "... 3 more: 1 failed, 1 passed, 1 empty" };
    QTest::newRow("one row: the counts")
        << five << 1 << QStringList { "... 5 more: 2 running, 1 failed, 1 passed, 1 empty" };
}

void TStationTest::fitLiveLines()
{
    QFETCH(QStringList, lines);
    QFETCH(int, rows);
    QFETCH(QStringList, shown);
    std::vector<TLiveLine> live;
    for (const QString& line : lines) {
        const QStringList parts = line.split(QLatin1Char(' '));
        live.push_back({ parts[0], parts[1].toInt(), parts[2] });
    }
    QCOMPARE(FitLiveLines(live, rows), shown);
}

// On a terminal of 6 rows, five devices at once: the display never takes more
// rows than the terminal has (no copies pushed into the scrollback), shows the
// header and folds what does not fit; made taller, it shows every slot.
void TStationTest::liveDisplayFitsTheTerminal()
{
    TTerminalCapture capture;
    QVERIFY(capture.Opened());
    capture.SetSize(6, 200);
    TStationRig rig(8, 69 * 30);
    QVERIFY(rig.Written);
    capture.AttachAsStandardError(rig.Station);
    rig.Start({});
    QVERIFY(rig.Station.waitForStarted());
    for (const QString name : { "a", "b", "c", "d", "e" })
        QVERIFY(rig.Plug(name, {}));
    for (const QString name : { "a", "b", "c", "d", "e" })
        QVERIFY2(rig.WaitUntil([&] { return rig.Count(name, QStringLiteral("finished")) == 1; }),
            rig.Said(QStringLiteral("finished ") + name).constData());
    QVERIFY2(rig.WaitUntil([&] { return capture.Bytes().contains("passed 5  failed 0"); }),
        capture.Bytes().right(700).constData());
    const QString small = QString::fromUtf8(capture.Bytes());
    // Made taller, the display shows every slot at its next redraw.
    capture.SetSize(20, 200);
    QCOMPARE(SignalProgram(rig.Station, SIGINT), 0);
    // The terminal is read while the test waits, so the station never blocks on it.
    QVERIFY(rig.WaitUntil([&] { return rig.Station.state() == QProcess::NotRunning; }));
    QCOMPARE(rig.Station.exitCode(), 0);
    // The station has ended: only what it left in the terminal is still read.
    QTRY_VERIFY_WITH_TIMEOUT(capture.Bytes().contains("talyn station: 5 cycles"), 20000);
    const QString terminal = QString::fromUtf8(capture.Bytes());

    // On the small terminal each redraw moved up over the rows it drew
    // before: never more than 5.
    static const QRegularExpression up(QStringLiteral("\x1b\\[(\\d+)A"));
    int highest = 0;
    for (auto it = up.globalMatch(small); it.hasNext();)
        highest = qMax(highest, it.next().captured(1).toInt());
    QVERIFY2(highest > 0 && highest <= 5, qPrintable(QString::number(highest)));
    QVERIFY2(
        terminal.contains(QRegularExpression(QStringLiteral("sha256 [0-9a-f]{12}  passed \\d+  failed 0"))),
        qPrintable(terminal));
    QVERIFY2(small.contains(QRegularExpression(QStringLiteral("\\.\\.\\. \\d+ more: "))), qPrintable(small));
    // The last picture, on the taller terminal: every slot passed.
    const QString last = terminal.mid(terminal.lastIndexOf(QStringLiteral("sha256 ")));
    for (const QString name : { "a", "b", "c", "d", "e" })
        QVERIFY2(last.contains(rig.Slot(name) + QStringLiteral("  PASSED")), qPrintable(last));
    QVERIFY2(last.contains(QStringLiteral("talyn station: 5 cycles; passed 5  failed 0")), qPrintable(last));
}

namespace {

struct TOutputRow {
    QByteArray Tag;
    bool Terminal;
};

std::vector<TOutputRow> OutputRows()
{
    return { { "its terminal stopped with Ctrl+S", true },
        { "its events into a FIFO whose reader never reads", false } };
}

TOutputRecord RunOutputRow(const TOutputRow& row)
{
    const bool terminal = row.Terminal;
    TOutputRecord record;
    TStationRig rig(8, 69 * 30);
    if (!Came(record, rig.Written, "the package written"))
        return record;
    TTerminalCapture capture;
    if (!Came(record, capture.Opened(), "the terminal opened"))
        return record;
    TDescriptor fifoReader;
    if (terminal) {
        capture.StopOutput();
        capture.AttachAsStandardError(rig.Station);
    } else {
        const QByteArray fifo = QFile::encodeName(rig.Dir.filePath(QStringLiteral("events")));
        if (!Came(record, ::mkfifo(fifo.constData(), 0600) == 0, "the FIFO made"))
            return record;
        fifoReader.Fd = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        TDescriptor fifoWriter { ::open(fifo.constData(), O_WRONLY | O_CLOEXEC) };
        if (!Came(record, fifoReader.Fd >= 0 && fifoWriter.Fd >= 0, "the FIFO opened"))
            return record;
        record.PipeSize = ::fcntl(fifoWriter.Fd, F_SETPIPE_SZ, 4096); // full after a few events
        if (!Came(record, record.PipeSize > 0, "the FIFO made small"))
            return record;
        const int writer = fifoWriter.Fd;
        rig.Station.setChildProcessModifier([writer] { ::dup2(writer, STDOUT_FILENO); });
        rig.Start({});
    }
    if (terminal)
        rig.Start({});
    if (!Came(record, rig.Station.waitForStarted(), "the station started"))
        return record;
    // What the station told of a slot, where it can be read: its events on
    // the stopped terminal's side, its plain lines beside the FIFO.
    const auto removed = [&](const QString& name) {
        return terminal ? rig.Count(name, QStringLiteral("removed")) == 1
                        : rig.Err.contains(rig.Slot(name) + QStringLiteral(": removed\n"));
    };

    for (const QString name : { "a", "b" })
        if (!Came(record, rig.Plug(name, {}), "plug " + name.toUtf8()))
            return record;
    if (!Came(
            record, rig.WaitUntil([&] { return rig.LedgerRows() == 2; }), rig.Said(QStringLiteral("2 rows"))))
        return record;
    for (const QString name : { "a", "b" }) {
        if (!Came(record, rig.Pull(name), "pull " + name.toUtf8())
            || !Came(record, rig.Exact(name), name.toUtf8())
            || !Came(record, rig.WaitUntil([&] { return removed(name); }),
                rig.Said(QStringLiteral("removed ") + name)))
            return record;
    }
    for (const QString name : { "c", "d" })
        if (!Came(record, rig.Plug(name, {}), "plug " + name.toUtf8()))
            return record;
    if (!Came(
            record, rig.WaitUntil([&] { return rig.LedgerRows() == 4; }), rig.Said(QStringLiteral("4 rows"))))
        return record;

    QElapsedTimer clock;
    clock.start();
    if (!Came(record, SignalProgram(rig.Station, SIGTERM) == 0, "SIGTERM to the station")
        || !Came(record, rig.WaitUntil([&] { return rig.Station.state() == QProcess::NotRunning; }),
            rig.Said(QStringLiteral("SIGTERM"))))
        return record;
    record.EndedAfterMs = clock.elapsed();
    rig.Close(&record);
    record.Terminal = capture.Bytes();
    if (!terminal)
        record.FifoAsked = ::ioctl(fifoReader.Fd, FIONREAD, &record.FifoWaiting);
    return record;
}

} // namespace

void TStationTest::outputNotTaken_data() { AddRowIndexes(MadeOnce<OutputRows>()); }

// The station's output is not taken: its terminal stopped with Ctrl+S, or its
// events into a FIFO that fills and is never read. Devices plugged, pulled
// and plugged meanwhile are all updated, the ledger gets every row, and
// SIGTERM ends the station with its normal status while the output is still
// not taken (the time it took is printed); the events it could not write by
// then are counted as lost.
void TStationTest::outputNotTaken()
{
    QFETCH(int, row);
    const bool terminal = MadeOnce<OutputRows>()[size_t(row)].Terminal;
    const TOutputRecord& station = OutputRuns.Of(row, MadeOnce<OutputRows>(), RunOutputRow);
    QVERIFY2(station.Failure.isEmpty(), station.Failure.constData());
    qInfo("the station ended %lld ms after SIGTERM", station.EndedAfterMs);
    QCOMPARE(station.ExitStatus, QProcess::NormalExit);
    QCOMPARE(station.ExitCode, 0);

    const QList<QJsonObject>& records = station.Ledger;
    QVERIFY2(station.LedgerWhy.isEmpty(), qPrintable(station.LedgerWhy));
    QStringList slotsRecorded;
    for (const QJsonObject& record : records) {
        QCOMPARE(record.value(QStringLiteral("result")).toString(), QStringLiteral("ok"));
        slotsRecorded << QFileInfo(record.value(QStringLiteral("slot")).toString()).fileName();
    }
    slotsRecorded.sort();
    QCOMPARE(slotsRecorded, QStringList({ "a", "b", "c", "d" }));
    for (const QString name : { "c", "d" }) {
        QVERIFY(station.Device(name).Ended);
        QVERIFY2(station.Device(name).Exact, qPrintable(name));
    }
    if (terminal) {
        // The output was held all along: no picture of a passed slot got through.
        QVERIFY2(!station.Terminal.contains("PASSED"), station.Terminal.constData());
    } else {
        // The FIFO was full, and the station still said everything on its other side.
        const int waiting = station.FifoWaiting;
        QCOMPARE(station.FifoAsked, 0);
        QVERIFY2(waiting > station.PipeSize - 512, qPrintable(QString::number(waiting)));
        const QString& err = station.Err;
        QVERIFY2(err.contains(QStringLiteral("talyn: stopping on SIGTERM; a second signal quits at once.\n")),
            qPrintable(err));
        // The events still waiting at the end are given up, told once and counted.
        static const QRegularExpression end(QStringLiteral(
            "talyn: (\\d+) events could not be written before the end; they are lost\\.\n"
            "talyn station: 4 cycles; passed 4  failed 0  4 devices/h  events lost (\\d+)\n$"));
        const QRegularExpressionMatch match = end.match(err);
        QVERIFY2(match.hasMatch(), qPrintable(err));
        QVERIFY(match.captured(1).toInt() > 0);
        QCOMPARE(match.captured(1), match.captured(2));
    }
}

namespace {

struct TRefusalRow {
    QByteArray Tag;
    bool ClosedPipe;
    QString Reason;
};

std::vector<TRefusalRow> RefusalRows()
{
    return { { "/dev/full", false, QStringLiteral("No space left on device") },
        { "a pipe whose reader has closed it", true, QStringLiteral("Broken pipe") } };
}

TStationRecord RunRefusalRow(const TRefusalRow& row)
{
    TStationRecord record;
    TStationRig rig(8, 69 * 30);
    if (!Came(record, rig.Written, "the package written"))
        return record;
    TDescriptor out;
    if (row.ClosedPipe) {
        int ends[2];
        if (!Came(record, ::pipe2(ends, O_CLOEXEC) == 0, "the pipe made"))
            return record;
        ::close(ends[0]);
        out.Fd = ends[1];
    } else {
        out.Fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    }
    if (!Came(record, out.Fd >= 0, "the output opened"))
        return record;
    const int fd = out.Fd;
    rig.Station.setChildProcessModifier([fd] { ::dup2(fd, STDOUT_FILENO); });
    rig.Start({ QStringLiteral("--count"), QStringLiteral("1") });
    ::close(out.Fd);
    out.Fd = -1;
    if (!Came(record, rig.Station.waitForStarted(), "the station started")
        || !Came(record, rig.Plug(QStringLiteral("a"), {}), "plug a")
        || !Came(record, rig.WaitUntil([&] { return rig.Station.state() == QProcess::NotRunning; }),
            rig.Said(QStringLiteral("the end"))))
        return record;
    rig.Close(&record);
    return record;
}

} // namespace

void TStationTest::eventsRefused_data() { AddRowIndexes(MadeOnce<RefusalRows>()); }

// Events that the output refuses: the station says so once on standard
// error, counts them as lost in its totals, and goes on; the refusal does
// not end it (no SIGPIPE), and its cycle and ledger row are as always.
void TStationTest::eventsRefused()
{
    QFETCH(int, row);
    const QString& reason = MadeOnce<RefusalRows>()[size_t(row)].Reason;
    const TStationRecord& station = RefusalRuns.Of(row, MadeOnce<RefusalRows>(), RunRefusalRow);
    QVERIFY2(station.Failure.isEmpty(), station.Failure.constData());
    QCOMPARE(station.ExitStatus, QProcess::NormalExit);
    QCOMPARE(station.ExitCode, 0);
    const QString& err = station.Err;
    const QString warning
        = QStringLiteral("talyn: cannot write the events: %1; the events from here on are lost.\n")
              .arg(reason);
    QVERIFY2(err.count(warning) == 1, qPrintable(err));
    static const QRegularExpression totals(
        QStringLiteral("talyn station: 1 cycles; passed 1  failed 0  1 devices/h  events lost (\\d+)\n$"));
    const QRegularExpressionMatch match = totals.match(err);
    QVERIFY2(match.hasMatch(), qPrintable(err));
    QVERIFY2(match.captured(1).toInt() >= 3, qPrintable(err)); // attached, started, finished at least
    QCOMPARE(int(station.Ledger.size()), 1);
}

namespace {

// The finished events of a station, of every slot.
int FinishedCount(const TStationTold& station)
{
    int count = 0;
    for (const QJsonObject& event : station.Events)
        count += event.value(QStringLiteral("event")).toString() == QLatin1String("finished");
    return count;
}

// SIGINT, once the station says it watches (it takes the stop signals from then on).
bool Interrupt(TStationRig& station)
{
    return station.WaitUntil([&] { return station.Err.contains(QStringLiteral("talyn station: watching ")); })
        && SignalProgram(station.Station, SIGINT) == 0;
}

// How often text occurs in what the station said.
int TimesSaid(const TStationTold& station, const QString& text) { return int(station.Err.count(text)); }

} // namespace

namespace {

struct TTwoStationsRow {
    QByteArray Tag;
    bool SecondLate;
};

std::vector<TTwoStationsRow> TwoStationsRows()
{
    return { { "started together", false }, { "the second after the first passed", true } };
}

const QStringList TwoStationsDevices { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") };

TTwoStationsRecord RunTwoStationsRow(const TTwoStationsRow& row)
{
    const bool secondLate = row.SecondLate;
    TTwoStationsRecord record;
    TStationRig rig(8, 69 * 30);
    TStationRig other(8, 69 * 30);
    if (!Came(record, rig.Written && other.Written, "the packages written"))
        return record;
    other.SlotDir = rig.SlotDir;
    const QStringList& names = TwoStationsDevices;
    const auto watching = [](TStationRig& station) {
        return station.Station.waitForStarted() && station.WaitUntil([&] {
            return station.Err.contains(QStringLiteral("talyn station: watching "));
        });
    };
    const auto plugAll = [&] {
        for (const QString& name : names)
            if (!Came(record, rig.Plug(name, {}), "plug " + name.toUtf8()))
                return false;
        return true;
    };
    rig.Start({});
    if (!Came(record, watching(rig), rig.Said(QStringLiteral("watching"))))
        return record;
    if (secondLate
        && (!plugAll()
            || !Came(record, rig.WaitUntil([&] { return FinishedCount(rig) == int(names.size()); }),
                rig.Said(QStringLiteral("finished")))))
        return record;
    other.Start({});
    if (!Came(record, watching(other), other.Said(QStringLiteral("watching"))))
        return record;
    if (!secondLate && !plugAll())
        return record;

    for (const QString& name : names) {
        const QString held = rig.Slot(name) + QStringLiteral(": held by another program");
        // One station updates the device; the other leaves it alone.
        const auto settled = [&] {
            const int finished
                = rig.Count(name, QStringLiteral("finished")) + other.Count(name, QStringLiteral("finished"));
            return finished == 1 && TimesSaid(rig, held) + TimesSaid(other, held) == 1;
        };
        if (!Came(
                record, rig.WaitUntil(settled) || other.WaitUntil(settled), rig.Said(name) + other.Said(name))
            || !Came(record, TimesSaid(rig, held) == other.Count(name, QStringLiteral("finished")),
                rig.Said(held)))
            return record;
    }
    if (!Came(record, Interrupt(rig) && Interrupt(other), "both stations interrupted"))
        return record;
    // The first station's record keeps the devices' ends: they end once
    // neither station watches them.
    other.Finish(&record.Other);
    rig.Finish(&record);
    return record;
}

struct TPathsRow {
    QByteArray Tag;
    QString Alias; // under the rig's folder
    bool AfterPassing;
};

std::vector<TPathsRow> PathsRows()
{
    return { { "another folder, at once", QStringLiteral("byid/usb-a"), false },
        { "the same folder, at once", QStringLiteral("slots/b"), false },
        { "another folder, after it passed", QStringLiteral("byid/usb-a"), true },
        { "the same folder, after it passed", QStringLiteral("slots/b"), true } };
}

TStationRecord RunPathsRow(const TPathsRow& row)
{
    const bool afterPassing = row.AfterPassing;
    TStationRecord record;
    TStationRig rig(8, 69 * 30);
    if (!Came(record, rig.Written, "the package written"))
        return record;
    const QString aliasPath = rig.Dir.filePath(row.Alias);
    if (!Came(record, QDir().mkpath(QFileInfo(aliasPath).path()), "the alias's folder made"))
        return record;
    const QStringList byId { QStringLiteral("--slots"), rig.Dir.filePath(QStringLiteral("byid/*")) };
    if (!Came(record, rig.Plug(QStringLiteral("a"), {}), "plug a"))
        return record;
    const QString device = QFile::symLinkTarget(rig.Slot(QStringLiteral("a")));
    if (!afterPassing && !Came(record, QFile::link(device, aliasPath), "the alias linked"))
        return record;
    rig.Start(byId);
    if (!Came(record, rig.Station.waitForStarted(), "the station started")
        || !Came(record, rig.WaitUntil([&] { return FinishedCount(rig) == 1; }),
            rig.Said(QStringLiteral("finished"))))
        return record;
    if (afterPassing && !Came(record, QFile::link(device, aliasPath), "the alias linked"))
        return record;

    // Either path may be the one whose cycle holds the device.
    const QString slot = rig.Slot(QStringLiteral("a"));
    const QString aliasSaid = aliasPath + QStringLiteral(": same device as ") + slot;
    const QString slotSaid = slot + QStringLiteral(": same device as ") + aliasPath;
    if (!Came(record,
            rig.WaitUntil([&] { return rig.Err.contains(aliasSaid) || rig.Err.contains(slotSaid); }),
            rig.Said(QStringLiteral("same device"))))
        return record;
    if (afterPassing && !Came(record, rig.Err.contains(aliasSaid), rig.Said(aliasSaid)))
        return record;
    if (!Came(record, Interrupt(rig), "the station interrupted"))
        return record;
    rig.Finish(&record);
    return record;
}

} // namespace

// One device reached through two paths (the same folder or another, at once
// or after it passed) gets one cycle; the other path says whose device it is.
void TStationTest::twoPathsToOneDevice_data() { AddRowIndexes(MadeOnce<PathsRows>()); }

void TStationTest::twoPathsToOneDevice()
{
    QFETCH(int, row);
    const TStationRecord& station = PathsRuns.Of(row, MadeOnce<PathsRows>(), RunPathsRow);
    QVERIFY2(station.Failure.isEmpty(), station.Failure.constData());
    const TRun& run = station.Run;
    QVERIFY2(run.Status == 0, qPrintable(QStringLiteral("status %1:\n").arg(run.Status) + run.Err));
    QCOMPARE(FinishedCount(station), 1);
    QVERIFY2(
        run.Err.contains(QStringLiteral("talyn station: 1 cycles; passed 1  failed 0")), qPrintable(run.Err));
    QCOMPARE(station.Ledger.size(), 1);
    QVERIFY(station.Device(QStringLiteral("a")).Ended);
    QVERIFY(station.Device(QStringLiteral("a")).Exact);
}

// Two stations watch the same slots, started together or the second after
// the first has passed every device: each device gets one cycle, from one of
// them; the other station says another program holds it, while it is
// updated and after it passed, until it is removed.
void TStationTest::twoStationsOnTheSameSlots_data() { AddRowIndexes(MadeOnce<TwoStationsRows>()); }

void TStationTest::twoStationsOnTheSameSlots()
{
    QFETCH(int, row);
    const TTwoStationsRecord& first = TwoStationsRuns.Of(row, MadeOnce<TwoStationsRows>(), RunTwoStationsRow);
    QVERIFY2(first.Failure.isEmpty(), first.Failure.constData());
    int rows = 0;
    for (const TStationRecord* station : { static_cast<const TStationRecord*>(&first), &first.Other }) {
        const TRun& run = station->Run;
        QVERIFY2(run.Status == 0, qPrintable(QStringLiteral("status %1:\n").arg(run.Status) + run.Err));
        rows += int(station->Ledger.size());
    }
    QCOMPARE(FinishedCount(first) + FinishedCount(first.Other), int(TwoStationsDevices.size()));
    QCOMPARE(rows, int(TwoStationsDevices.size()));
    for (const QString& name : TwoStationsDevices) {
        QVERIFY(first.Device(name).Ended);
        QVERIFY2(first.Device(name).Exact, qPrintable(name));
    }
}

namespace {

struct TRetargetRow {
    QByteArray Tag;
    bool During;
    QString First; // the first cycle's result and failure
    int Status;
};

std::vector<TRetargetRow> RetargetRows()
{
    return { { "after it passed", false, QStringLiteral("passed"), 0 },
        { "during its update", true, QStringLiteral("failed: unplugged during the update"), 1 } };
}

const QString Retargeted = QStringLiteral("a"), Spare = QStringLiteral("../spare");

TStationRecord RunRetargetRow(const TRetargetRow& row)
{
    const bool during = row.During;
    const QString &a = Retargeted, &spare = Spare;
    TStationRecord record;
    TStationRig rig(during ? 400 : 8, 69 * 30);
    if (!Came(record, rig.Written, "the package written"))
        return record;
    rig.Start({});
    if (!Came(record, rig.Station.waitForStarted(), "the station started")
        || !Came(record,
            rig.Plug(a,
                during ? QStringList { QStringLiteral("--line-rate"), QStringLiteral("100000") }
                       : QStringList {}),
            "plug a"))
        return record;
    if (during
            ? !Came(record, rig.WaitUntil([&] { return rig.InPages(a); }), rig.Said(QStringLiteral("pages")))
            : !Came(record, rig.WaitUntil([&] { return rig.Count(a, QStringLiteral("finished")) == 1; }),
                rig.Said(QStringLiteral("first finished"))))
        return record;
    // The second device's link, made outside the slots, takes the slot's place in one step.
    if (!Came(record, rig.Plug(spare, {}), "plug the spare")
        || !Came(record,
            ::rename(
                QFile::encodeName(rig.Slot(spare)).constData(), QFile::encodeName(rig.Slot(a)).constData())
                == 0,
            "the slot's link replaced")
        || !Came(record, rig.WaitUntil([&] { return rig.Count(a, QStringLiteral("finished")) == 2; }),
            rig.Said(QStringLiteral("second finished")))
        || !Came(record, Interrupt(rig), "the station interrupted"))
        return record;
    rig.Finish(&record);
    return record;
}

} // namespace

// A slot's link replaced at once by one to another device (mv -T), after
// the first device passed or during its update: the first device counts as
// removed, and the new one gets a cycle of its own.
void TStationTest::retargetedLinkIsANewDevice_data() { AddRowIndexes(MadeOnce<RetargetRows>()); }

void TStationTest::retargetedLinkIsANewDevice()
{
    QFETCH(int, row);
    const TRetargetRow& retarget = MadeOnce<RetargetRows>()[size_t(row)];
    const bool during = retarget.During;
    const QString& first = retarget.First;
    const QString &a = Retargeted, &spare = Spare;
    const TStationRecord& rig = RetargetRuns.Of(row, MadeOnce<RetargetRows>(), RunRetargetRow);
    QVERIFY2(rig.Failure.isEmpty(), rig.Failure.constData());
    const TRun& run = rig.Run;
    QVERIFY2(
        run.Status == retarget.Status, qPrintable(QStringLiteral("status %1:\n").arg(run.Status) + run.Err));

    QStringList kinds;
    for (const QJsonObject& event : rig.EventsOf(a))
        if (event.value(QStringLiteral("event")).toString() != QLatin1String("progress"))
            kinds << event.value(QStringLiteral("event")).toString();
    QCOMPARE(kinds.join(QLatin1Char(' ')),
        QStringLiteral("attached started finished removed attached started finished"));
    const QList<QJsonObject> ends = rig.EventsOf(a, QStringLiteral("finished"));
    const auto result = [](const QJsonObject& end) {
        const QString failure = end.value(QStringLiteral("failure")).toString();
        return end.value(QStringLiteral("result")).toString()
            + (failure.isEmpty() ? QString() : QStringLiteral(": ") + failure);
    };
    QCOMPARE(result(ends[0]), first);
    QCOMPARE(result(ends[1]), QStringLiteral("passed"));
    QVERIFY(
        ends[0].value(QStringLiteral("port")).toString() != ends[1].value(QStringLiteral("port")).toString());
    QVERIFY(rig.Device(spare).Ended);
    QVERIFY(rig.Device(spare).Exact);
    if (!during) {
        QVERIFY(rig.Device(a).Ended);
        QVERIFY(rig.Device(a).Exact);
    }
}

// The ledger kept in the slot folder, a file and a folder beside the slots:
// none is a device. Each is told once, gets no cycle and no ledger row.
void TStationTest::pathsThatAreNoDevice()
{
    TStationRig rig(8, 69 * 30);
    QVERIFY(rig.Written);
    rig.Ledger = QStringLiteral("sqlite:") + rig.Slot(QStringLiteral("ledger.db"));
    QVERIFY(!WriteFile(rig.Slot(QStringLiteral("notes.txt")), "slot 3 sticks\n").isEmpty());
    QVERIFY(QDir().mkpath(rig.Slot(QStringLiteral("spare parts"))));
    rig.Start({ QStringLiteral("--count"), QStringLiteral("1") });
    QVERIFY(rig.Station.waitForStarted());
    QVERIFY(rig.Plug(QStringLiteral("a"), {}));
    TRun run = FinishTalyn(rig.Station);
    run.Err = rig.Err + run.Err;
    QVERIFY2(run.Status == 0, qPrintable(QStringLiteral("status %1:\n").arg(run.Status) + run.Err));

    const QStringList told { rig.Slot(QStringLiteral("ledger.db"))
            + QStringLiteral(": a regular file, not a device; left alone\n"),
        rig.Slot(QStringLiteral("notes.txt"))
            + QStringLiteral(": a regular file, not a device; left alone\n"),
        rig.Slot(QStringLiteral("spare parts")) + QStringLiteral(": a folder, not a device; left alone\n") };
    for (const QString& line : told)
        QVERIFY2(run.Err.count(line) == 1, qPrintable(line + run.Err));
    for (const QJsonObject& event : rig.Events)
        QCOMPARE(event.value(QStringLiteral("slot")).toString(), rig.Slot(QStringLiteral("a")));
    QVERIFY2(
        run.Err.contains(QStringLiteral("talyn station: 1 cycles; passed 1  failed 0")), qPrintable(run.Err));
    QString why;
    QCOMPARE(rig.LedgerRecords(&why).size(), 1);
}

// Devices per hour: the cycles that passed or failed in the last 60 minutes;
// a stopped one delivered nothing, and before the first there is no figure.
void TStationTest::totals_data()
{
    QTest::addColumn<int>("passed");
    QTest::addColumn<int>("failed");
    QTest::addColumn<int>("stopped");
    QTest::addColumn<int>("lastHour");
    QTest::addColumn<QString>("totals");
    QTest::newRow("only stopped") << 0 << 0 << 5 << 0 << "passed 0  failed 0  stopped 5  -- devices/h";
    QTest::newRow("stopped beside finished")
        << 2 << 1 << 4 << 3 << "passed 2  failed 1  stopped 4  3 devices/h";
    QTest::newRow("none stopped") << 3 << 0 << 0 << 3 << "passed 3  failed 0  3 devices/h";
    QTest::newRow("the line stood for an hour") << 120 << 2 << 0 << 0 << "passed 120  failed 2  0 devices/h";
}

void TStationTest::totals()
{
    QFETCH(int, passed);
    QFETCH(int, failed);
    QFETCH(int, stopped);
    QFETCH(int, lastHour);
    QFETCH(QString, totals);
    QCOMPARE(TStationScreen::Totals(passed, failed, stopped, lastHour), totals);
}

void TStationTest::devicesInTheLastHour_data()
{
    QTest::addColumn<QList<qint64>>("finished"); // minutes after the start, each cycle's end
    QTest::addColumn<qint64>("nowMs");
    QTest::addColumn<int>("count");
    constexpr qint64 Minute = 60 * 1000;
    QTest::newRow("none yet") << QList<qint64> {} << 5 * Minute << 0;
    QTest::newRow("all within the hour") << QList<qint64> { 1, 2, 3, 59 } << 60 * Minute << 4;
    // A cycle that ended exactly 60 minutes ago is no longer counted; one a
    // millisecond later still is.
    QTest::newRow("the hour's edge") << QList<qint64> { 0, 1 } << 60 * Minute << 1;
    QTest::newRow("a millisecond inside") << QList<qint64> { 1 } << 61 * Minute - 1 << 1;
    // A busy first hour, then the line stood: the figure falls to nothing,
    // where an average since the start would still show most of the rate.
    QTest::newRow("the line stood") << QList<qint64> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 } << 200 * Minute << 0;
    QTest::newRow("runs again after standing") << QList<qint64> { 1, 2, 3, 150, 151 } << 180 * Minute << 2;
}

// The count follows a clock the test moves: cycles end at their minute, and
// the count is asked at the end.
void TStationTest::devicesInTheLastHour()
{
    QFETCH(QList<qint64>, finished);
    QFETCH(qint64, nowMs);
    QFETCH(int, count);
    qint64 now = 0;
    TRecentCycles recent([&now] { return now; });
    for (qint64 minute : finished) {
        now = minute * 60 * 1000;
        recent.Add();
        QVERIFY(recent.Count() > 0);
    }
    now = nowMs;
    QCOMPARE(recent.Count(), count);
}

QStringList TStationTest::KeptSlots(TStationRig& rig)
{
    QStringList kept;
    QString why;
    for (const QJsonObject& record : rig.LedgerRecords(&why))
        kept << record.value(QStringLiteral("slot")).toString();
    if (!why.isEmpty())
        kept << QStringLiteral("(ledger: %1)").arg(why);
    const std::unique_ptr<TLedgerSink> fallback
        = MakeLedgerSink(rig.Dir.filePath(QStringLiteral("talyn-report-unsent.jsonl")), &why);
    QList<QJsonObject> aside;
    if (fallback->Read({}, &aside, &why))
        for (const QJsonObject& record : aside)
            kept << record.value(QStringLiteral("slot")).toString();
    kept.sort();
    return kept;
}

// The PostgreSQL ledger stops answering (SIGSTOP on the server) while the
// station runs: the cycles go on, each record the ledger does not take in
// its time goes whole to the fallback file, SIGTERM ends the station, and
// every cycle's record is in the ledger or in that file, once.
void TStationTest::silentLedgerNeverStopsTheLine()
{
    TPostgresServer server;
    QString error;
    QVERIFY2(server.Start(&error), qPrintable(error));
    TStationRig rig(4, 69 * 10);
    QVERIFY(rig.Written);
    rig.Ledger = server.Target();
    rig.Station.setWorkingDirectory(rig.Dir.path()); // where the fallback file goes
    rig.Start({});
    QVERIFY(rig.Station.waitForStarted());
    QVERIFY(rig.Plug("a", {}));
    QVERIFY2(rig.WaitUntil([&] { return rig.Count("a", QStringLiteral("finished")) == 1; }),
        rig.Said("a").constData());
    QVERIFY2(server.Pause(&error), qPrintable(error));
    for (const QString name : { "b", "c" }) {
        QVERIFY(rig.Plug(name, {}));
        QVERIFY2(rig.WaitUntil([&] { return rig.Count(name, QStringLiteral("finished")) == 1; }),
            rig.Said(name).constData());
    }
    QCOMPARE(SignalProgram(rig.Station, SIGTERM), 0);
    QVERIFY2(rig.WaitUntil([&] { return rig.Station.state() == QProcess::NotRunning; }),
        rig.Said(QStringLiteral("the end")).constData());
    QCOMPARE(rig.Station.exitStatus(), QProcess::NormalExit);
    QCOMPARE(rig.Station.exitCode(), 1); // not every record reached the ledger
    QVERIFY2(rig.Err.contains(QStringLiteral(": it did not answer within 10 s; the record was kept in ")),
        rig.Said(QStringLiteral("the warning")).constData());

    QVERIFY2(server.Resume(&error), qPrintable(error));
    QCOMPARE(KeptSlots(rig), (QStringList { rig.Slot("a"), rig.Slot("b"), rig.Slot("c") }));
}

// Two Ctrl+C in quick succession while two devices are being updated: the
// station ends with 130 once the cycles have ended their stop, and both
// cycles' records are kept.
void TStationTest::doubleInterruptKeepsRunningCycles()
{
    TPostgresServer server;
    QString error;
    QVERIFY2(server.Start(&error), qPrintable(error));
    TStationRig rig(60, 69 * 10);
    QVERIFY(rig.Written);
    rig.Ledger = server.Target();
    rig.Station.setWorkingDirectory(rig.Dir.path());
    rig.Start({});
    QVERIFY(rig.Station.waitForStarted());
    for (const QString name : { "a", "b" })
        QVERIFY(rig.Plug(name, { "--line-rate", "100000" }));
    for (const QString name : { "a", "b" })
        QVERIFY2(rig.WaitUntil([&] { return rig.InPages(name); }), rig.Said(name).constData());
    const qint64 pid = rig.Station.processId();
    QCOMPARE(SignalProgram(pid, SIGINT), 0);
    QVERIFY2(rig.WaitUntil([&] { return rig.Err.contains(QStringLiteral("talyn: stopping")); }),
        rig.Said(QStringLiteral("the note")).constData());
    QCOMPARE(SignalProgram(pid, SIGINT), 0);
    QVERIFY2(rig.WaitUntil([&] { return rig.Station.state() == QProcess::NotRunning; }),
        rig.Said(QStringLiteral("the end")).constData());
    QCOMPARE(rig.Station.exitStatus(), QProcess::NormalExit);
    QCOMPARE(rig.Station.exitCode(), 128 + SIGINT);
    QCOMPARE(KeptSlots(rig), (QStringList { rig.Slot("a"), rig.Slot("b") }));
}

// A station file: the label stands for the socket's path on the screen, in
// the events beside the slot, and in the ledger's records with the
// station's name.
void TStationTest::stationFileLabelsTheSockets()
{
    TStationRig rig(8, 69 * 30);
    QVERIFY(rig.Written);
    rig.Ledger = rig.Dir.filePath(QStringLiteral("runs.jsonl"));
    rig.StartFile("Name=Line 2, station 1\nLedger=runs.jsonl\n",
        { QStringLiteral("A1"), QStringLiteral("A2") }, { QStringLiteral("--count"), QStringLiteral("2") });
    QVERIFY(rig.Station.waitForStarted());
    QVERIFY(rig.Plug(QStringLiteral("a1"), {}));
    QVERIFY(rig.Plug(QStringLiteral("a2"), { QStringLiteral("--corrupt-page"), QStringLiteral("3:always") }));
    TRun run = FinishTalyn(rig.Station);
    run.Err = rig.Err + run.Err;
    QVERIFY2(run.Status == 1, qPrintable(run.Err));
    QVERIFY2(run.Err.contains(QStringLiteral("watching the sockets A1, A2 of Line 2, station 1")),
        qPrintable(run.Err));
    QVERIFY2(
        HasLineStarting(SplitLines(run.Err.toUtf8()), QStringLiteral("A1: passed")), qPrintable(run.Err));
    QVERIFY2(
        HasLineStarting(SplitLines(run.Err.toUtf8()), QStringLiteral("A2: failed")), qPrintable(run.Err));
    QVERIFY2(!run.Err.contains(rig.SlotDir), qPrintable(run.Err));
    for (const auto& [name, socket] : { std::pair { "a1", "A1" }, std::pair { "a2", "A2" } }) {
        const QList<QJsonObject> events = rig.EventsOf(QLatin1String(name));
        QVERIFY(!events.isEmpty());
        for (const QJsonObject& event : events)
            QCOMPARE(event.value(QStringLiteral("socket")).toString(), socket);
    }
    QString why;
    const QList<QJsonObject> records = rig.LedgerRecords(&why);
    QVERIFY2(records.size() == 2, qPrintable(why));
    QStringList kept;
    for (const QJsonObject& record : records) {
        QCOMPARE(record.value(QStringLiteral("station")).toString(), QStringLiteral("Line 2, station 1"));
        kept << record.value(QStringLiteral("socket")).toString() + QLatin1Char(' ')
                + record.value(QStringLiteral("result")).toString() + QLatin1Char(' ')
                + QFileInfo(record.value(QStringLiteral("slot")).toString()).fileName();
    }
    kept.sort();
    QCOMPARE(kept, (QStringList { QStringLiteral("A1 ok a1"), QStringLiteral("A2 failed a2") }));
    QVERIFY(rig.End(QStringLiteral("a1")));
    QVERIFY(rig.Exact(QStringLiteral("a1")));
}

// A package whose SHA-256 is not the one the file pins is refused, naming
// both, before any socket is opened.
void TStationTest::pinnedPackageRefused()
{
    TStationRig rig(8, 69 * 30);
    QVERIFY(rig.Written);
    QVERIFY(rig.Plug(QStringLiteral("a1"), {}));
    QFile package(rig.Package);
    QVERIFY(package.open(QIODevice::ReadOnly));
    const QString real = QString::fromLatin1(
        QCryptographicHash::hash(package.readAll(), QCryptographicHash::Sha256).toHex());
    const QString pinned = QString(64, QLatin1Char('0'));
    rig.StartFile("PackageSHA256=" + pinned.toLatin1() + '\n', { QStringLiteral("A1") }, {});
    TRun run = FinishTalyn(rig.Station);
    run.Err = rig.Err + run.Err;
    QCOMPARE(run.Status, 1);
    QVERIFY2(run.Err.contains(QStringLiteral("has SHA-256 %1, but %2 pins %3; no socket is touched.")
                                  .arg(real, rig.StationFile, pinned)),
        qPrintable(run.Err));
    QVERIFY(rig.Events.isEmpty());
    // The device heard nothing.
    QVERIFY(rig.End(QStringLiteral("a1")));
    QVERIFY(!rig.Err.contains(QStringLiteral("watching")));
    QCOMPARE(QFileInfo(rig.Devices[QStringLiteral("a1")].TraceOut).size(), 0);
}

// Presence=answer: the socket's path is there all along; the device is there
// while it answers. Seated after the start, it gets a cycle; taken off, it
// is removed; seated again, it gets a new one.
void TStationTest::presenceByAnswer()
{
    TStationRig rig(8, 69 * 30);
    QVERIFY(rig.Written);
    QVERIFY(rig.Plug(QStringLiteral("a1"), {}));
    QVERIFY(rig.Seat(QStringLiteral("a1"), false));
    QVERIFY(rig.Plug(QStringLiteral("a2"), {}));
    QVERIFY(rig.Seat(QStringLiteral("a2"), false));
    rig.StartFile("Presence=answer\nLedger=runs.jsonl\n", { QStringLiteral("A1"), QStringLiteral("A2") },
        { QStringLiteral("--count"), QStringLiteral("3") });
    QVERIFY(rig.Station.waitForStarted());
    QVERIFY2(rig.WaitUntil([&] { return rig.Err.contains(QStringLiteral("talyn station: watching ")); }),
        rig.Said(QStringLiteral("watching")).constData());
    const QString a1 = QStringLiteral("a1");
    QVERIFY(rig.Seat(a1, true));
    QVERIFY2(rig.WaitUntil([&] { return rig.Count(a1, QStringLiteral("finished")) == 1; }),
        rig.Said("first").constData());
    // Left on its adapter, a device that passed is never updated again: the
    // second socket's cycle runs meanwhile.
    QVERIFY(rig.Seat(QStringLiteral("a2"), true));
    QVERIFY2(rig.WaitUntil([&] { return rig.Count(QStringLiteral("a2"), QStringLiteral("finished")) == 1; }),
        rig.Said("a2").constData());
    QCOMPARE(rig.Count(a1, QStringLiteral("attached")), 1);
    QVERIFY(rig.Seat(a1, false));
    QVERIFY2(rig.WaitUntil([&] { return rig.Count(a1, QStringLiteral("removed")) == 1; }),
        rig.Said("off").constData());
    QVERIFY(rig.Seat(a1, true));
    QVERIFY2(rig.WaitUntil([&] { return rig.Count(a1, QStringLiteral("finished")) == 2; }),
        rig.Said("again").constData());
    TRun run = FinishTalyn(rig.Station);
    run.Err = rig.Err + run.Err;
    QVERIFY2(run.Status == 0, qPrintable(run.Err));
    QStringList kinds;
    for (const QJsonObject& event : rig.EventsOf(a1))
        if (event.value(QStringLiteral("event")).toString() != QLatin1String("progress"))
            kinds << event.value(QStringLiteral("event")).toString() + QLatin1Char(' ')
                    + event.value(QStringLiteral("result")).toString();
    QCOMPARE(kinds.join(QLatin1Char(',')).simplified(),
        QStringLiteral("attached ,started ,finished passed,removed ,attached ,started ,finished passed"));
    QVERIFY(rig.End(a1));
    QVERIFY(rig.Exact(a1));
}

QTEST_GUILESS_MAIN(TStationTest)
#include "tst_station.moc"
