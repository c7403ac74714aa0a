// The production line: several simulated devices updated at once by the
// command line, the report it appends, and the texts its summary is made of.

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <csignal>
#include <set>
#include <thread>
#include <unistd.h>

#include "PackageWriter.h"
#include "RowPackage.h"
#include "SessionPackage.h"
#include "SideBySide.h"
#include "SignalProgram.h"
#include "TDeviceSimulator.h"
#include "TTerminalCapture.h"
#include "TalynProcess.h"
#include "TestSupport.h"
#include "TestTimings.h"
#include "cli/FleetCommand.h"
#include "cli/TCliOptions.h"
#include "cli/TConsoleView.h"
#include "fleet/FleetSummary.h"
#include "fleet/RunReport.h"
#include "ledger/TJsonLinesSink.h"
#include "ledger/TWaitGate.h"
#include "update/TUpdateSession.h"

namespace {

// The session's closing lines. They carry no leading blanks, unlike the error lines of a step, and
// are compared whole.
const QString SuccessLine = QStringLiteral("ОБНОВЛЕНИЕ завершено успешно!");
const QString FailedLine = QStringLiteral("Обновление завершено с ошибками!");
const QString Interrupted = QStringLiteral("Прервано пользователем!");

// Lower-case hexadecimal, which is the form the report's sha256 fields are compared with.
QByteArray Sha256Hex(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// The map is walked in key order, so the pages join by number, whatever order they were written
// in. A missing page leaves no gap but makes the result shorter, which fails a comparison with the
// image.
QByteArray Concatenated(const std::map<int, QByteArray>& pages)
{
    QByteArray bytes;
    for (const auto& page : pages) bytes += page.second;
    return bytes;
}

// Several simulated devices, each on its own pseudo-terminal.
class TDeviceBench {
public:
    // Device i gets options i. At the first simulator that does not start it returns false; those
    // already started stay in the bench and end with it.
    bool Start(const std::vector<TSimOptions>& options)
    {
        for (const TSimOptions& one : options) {
            Sims.push_back(std::make_unique<TDeviceSimulator>(one));
            if (!Sims.back()->Start()) return false;
        }
        return true;
    }
    TDeviceSimulator& Sim(int i) { return *Sims[size_t(i)]; }
    int Count() const { return int(Sims.size()); }
    QString Port(int i) const { return Sims[size_t(i)]->PortPath(); }
    // One --port pair for each device, in bench order. The summary names failed devices in the
    // order the ports were given, so tests can build the expected text by walking the bench.
    QStringList PortArguments() const
    {
        QStringList arguments;
        for (const auto& sim : Sims) arguments << QStringLiteral("--port") << sim->PortPath();
        return arguments;
    }

private:
    // Held by pointer, so a simulator keeps its address while the vector grows.
    std::vector<std::unique_ptr<TDeviceSimulator>> Sims;
};

// The lines of one port's group at the end of a run: from its "=== PORT" line
// to the next group or the summary.
QStringList Group(const QStringList& out, const QString& port)
{
    // The search is for a whole line, not a prefix, so the port /dev/pts/1 does not find the group
    // of /dev/pts/10.
    const int first = int(out.indexOf(QStringLiteral("=== ") + port));
    // A port without a group gives an empty list, which is how a test sees that a port was left
    // out of the run.
    if (first < 0) return {};
    QStringList lines;
    // The last line of the output is the summary and is never taken into a group. The blank line
    // that ends a group is kept, so callers look for the outcome in the last but one place.
    for (int i = first + 1; i < out.size() - 1 && !out.at(i).startsWith(QLatin1String("=== ")); ++i) lines << out.at(i);
    return lines;
}

// Every line of a report file as an object; a line that does not parse as
// one JSON object fails the test that reads it.
QList<QJsonObject> ReadReport(const QString& path, QString* bad)
{
    // The text in bad is set on failure and otherwise left alone, so the caller passes an empty
    // string and takes it as success if it is still empty. Records read before a bad line are
    // returned too.
    QFile file(path);
    QList<QJsonObject> records;
    if (!file.open(QIODevice::ReadOnly)) {
        *bad = QStringLiteral("cannot open the report");
        return records;
    }
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        // A file that ends with a line break splits into one extra, empty piece: "a\nb\n" gives
        // three. An empty line anywhere else is an error.
        if (i == lines.size() - 1 && lines[i].isEmpty()) break;  // the last line's end
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(lines[i], &error);
        // A JSON array would parse without an error as well, so the object is asked for
        // separately.
        if (error.error != QJsonParseError::NoError || !document.isObject()) {
            *bad = QStringLiteral("line %1 is no JSON object: %2").arg(i + 1).arg(error.errorString());
            return records;
        }
        records << document.object();
    }
    return records;
}

// Devices of one run write their records as they finish, so a test finds a record by its port and
// not by its position. An unknown port gives an empty object.
QJsonObject RecordOfPort(const QList<QJsonObject>& records, const QString& port)
{
    for (const QJsonObject& record : records)
        if (record.value(QStringLiteral("port")).toString() == port) return record;
    return {};
}

// What the session logs for a command on that device, run in this process:
// the lines of the device's group. The lines do not depend on the device's
// pauses and reply wait, so the session runs on the simulator's.
QStringList SessionLog(const QString& command, const QString& package, const QString& port)
{
    TRecordingView view;
    TUpdateSession session(view, {}, SimulatedDeviceTimings());
    session.Finder().SetPortName(port);
    session.Finder().SetPortList([] { return QStringList(); });
    if (OpenPackageFor(session, package, view)) {
        view.ClearLog();
        if (command == QLatin1String("update")) session.FullUpdateCommand();
    }
    return view.Lines;
}

// The package of the line: CORE of blocks blocks, FLASH2C and FLASH3C of
// pages pages each.
TPackageContents LinePackage(int blocks, int pages)
{
    TPackageContents contents = SamplePackage(0x2C, blocks * 69, pages * 528, 11);
    contents.Sections.push_back(SamplePackage(0x3C, 0, pages * 1056, 12).Sections.back());
    return contents;
}

QByteArray SectionImage(const TPackageContents& contents, const QString& section)
{
    for (const TImageSection& image : contents.Sections)
        if (image.first == section)
            return image.second;
    return {};
}

// A device's fault in the middle of a line's update, and how its group and
// the summary must tell it.
struct TFaultRow {
    QByteArray Tag;
    QString Fault;
    QString Cause; // the failed device's line in the summary
    QStringList Tail; // its group's last lines
};
using TFaultRows = std::vector<TFaultRow>;

TFaultRows MakeFaultRows()
{
    return {
        { "read-back differs mid-pages", QStringLiteral("corrupt"),
            QStringLiteral("ОШИБКА! Ошибка записи данных."),
            QStringList { QStringLiteral("   ОШИБКА! Ошибка записи данных."),
                QStringLiteral("   ОШИБКА загрузки данных."), QString(), FailedLine, QString() } },
        // 17 frames come before the first page: probe 3, information 3,
        // firmware 4 + 2 blocks + "X", media 4; the line is cut in page 4.
        { "unplugged mid-pages", QStringLiteral("unplug"),
            QStringLiteral("ОШИБКА при работе с контроллером!"),
            QStringList {
                QStringLiteral("   ОШИБКА при работе с контроллером!"), QString(), FailedLine, QString() } },
        { "stops answering mid-pages", QStringLiteral("silent"),
            QStringLiteral("ОШИБКА при работе с контроллером!"),
            QStringList {
                QStringLiteral("   ОШИБКА при работе с контроллером!"), QString(), FailedLine, QString() } },
        { "no device behind the port", QStringLiteral("absent"),
            QStringLiteral("ОШИБКА! ЗЕЛТОРН не подключен к компьютеру."),
            QStringList { QStringLiteral("ОШИБКА! ЗЕЛТОРН не подключен к компьютеру."), QString() } },
    };
}

const TFaultRows& FaultRows() { return MadeOnce<MakeFaultRows>(); }

// What a row's run left: the program's output and what the devices that
// did not fail hold.
struct TFaultRecord {
    QString Failure; // why the run could not be made, empty when it was
    TPackageContents Contents;
    QStringList Ports;
    TRun Run;
    std::map<int, QByteArray> Firmware; // by device, of the devices 0 and 2
    std::map<int, QByteArray> Media;
};

// A row's run: three devices, the middle one with the row's fault, each
// on its own port, in a folder of the row's own.
TFaultRecord RunFaultRow(const TFaultRow& row)
{
    TFaultRecord record;
    QTemporaryDir dir;
    record.Contents = LinePackage(2, 8);
    const QString package
        = WriteRowPackage(dir, QStringLiteral("line.fwp"), record.Contents, &record.Failure);
    if (package.isEmpty())
        return record;
    TSimOptions faulty;
    if (row.Fault == QLatin1String("corrupt")) {
        faulty.CorruptPage = 5;
        faulty.CorruptAlways = true;
    } else if (row.Fault == QLatin1String("unplug")) {
        faulty.HangUpAfterFrames = 17 + 2 * 3;
    } else if (row.Fault == QLatin1String("silent")) {
        faulty.SilentAfterFrames = 17 + 2 * 3;
    }
    TDeviceBench bench;
    if (!bench.Start({ TSimOptions(), faulty, TSimOptions() })) {
        record.Failure = QStringLiteral("the simulators did not start");
        return record;
    }
    record.Ports = QStringList { bench.Port(0), bench.Port(1), bench.Port(2) };
    if (row.Fault == QLatin1String("absent"))
        record.Ports[1] = dir.filePath(QStringLiteral("ttyNothing"));

    QStringList arguments { QStringLiteral("update"), package };
    for (const QString& port : record.Ports)
        arguments << QStringLiteral("--port") << port;
    record.Run = RunTalyn(arguments);
    for (int i : { 0, 2 }) {
        record.Firmware[i] = bench.Sim(i).Firmware();
        record.Media[i] = Concatenated(bench.Sim(i).Pages());
    }
    return record;
}

}  // namespace

class TProductionTest : public QObject {
    Q_OBJECT

private slots:
    void init();

    void allDevicesUpdated();
    void oneDeviceFails_data();
    void oneDeviceFails();
    void stopStopsEveryDevice();
    void damagedPackageTouchesNoDevice();
    void allAnsweringPorts_data();
    void allAnsweringPorts();
    void liveLinesOnTerminal();
    void terminalStopped_data();
    void terminalStopped();

    void reportFields();
    void reportLinesStayWhole();
    void twoProgramsFinishingTogether();

    void summaryLine_data();
    void summaryLine();

private:
    // CORE of blocks blocks, FLASH2C and FLASH3C of pages pages each.
    QString WritePackageFile(int blocks, int pages);
    QByteArray Image(const QString& section) const;

    std::unique_ptr<QTemporaryDir> Dir;
    TPackageContents Contents;
    TRowRecords<TFaultRecord> FaultRuns;
};

// Runs before each test function and each data row. Replacing the folder removes the previous one,
// so a report, which is appended to, starts out absent every time.
void TProductionTest::init() { Dir = std::make_unique<QTemporaryDir>(); }

QString TProductionTest::WritePackageFile(int blocks, int pages)
{
    Contents = LinePackage(blocks, pages);
    const QString path = Dir->filePath(QStringLiteral("line.fwp"));
    QString error;
    if (!WritePackage(path, Contents, &error)) qFatal("cannot write %s: %s", qPrintable(path), qPrintable(error));
    return path;
}

QByteArray TProductionTest::Image(const QString& section) const { return SectionImage(Contents, section); }

// Three devices, two kinds of chip: each gets its own image, its own log
// (the lines a session alone would log), and the summary counts them.
void TProductionTest::allDevicesUpdated()
{
    const QString package = WritePackageFile(4, 3);
    TSimOptions large;
    large.ChipStatus = 0xBC;  // 1056-byte pages: FLASH3C
    TDeviceBench bench;
    QVERIFY(bench.Start({TSimOptions(), large, TSimOptions()}));

    const TRun run = RunTalyn(QStringList{QStringLiteral("update"), package} + bench.PortArguments());
    QCOMPARE(run.Status, 0);
    QVERIFY2(run.Out.first().startsWith(QStringLiteral("Открываю файл: ")), qPrintable(run.Out.join('\n')));
    QCOMPARE(run.Out.last(), QStringLiteral("3 of 3 devices updated"));

    for (int i = 0; i < bench.Count(); ++i) {
        const QString port = bench.Port(i);
        const QStringList group = Group(run.Out, port);
        QCOMPARE(group.mid(group.size() - 2), QStringList({SuccessLine, QString()}));
        QCOMPARE(bench.Sim(i).Firmware(), Image(QStringLiteral("CORE")));
        const QString media = i == 1 ? QStringLiteral("FLASH3C") : QStringLiteral("FLASH2C");
        QCOMPARE(Concatenated(bench.Sim(i).Pages()), Image(media));
        // Not a redirected terminal: each line as it came, after its port.
        QVERIFY2(run.Err.contains(port + QStringLiteral(": ОБНОВЛЕНИЕ начато, ожидайте...\n")), qPrintable(run.Err));
        QVERIFY2(run.Err.contains(port + QStringLiteral(": ") + SuccessLine + QLatin1Char('\n')), qPrintable(run.Err));
    }
    // The same lines as the session alone logs on each device: the three
    // sessions, one a device, at the same time.
    std::vector<QStringList> alone(size_t(bench.Count()));
    std::vector<std::function<void()>> sessions;
    for (int i = 0; i < bench.Count(); ++i)
        sessions.push_back([&, i] { alone[size_t(i)] = SessionLog(QStringLiteral("update"), package, bench.Port(i)); });
    RunAtOnce(sessions);
    for (int i = 0; i < bench.Count(); ++i) QCOMPARE(Group(run.Out, bench.Port(i)), alone[size_t(i)]);
    for (const QString& line : run.Err.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        QVERIFY2(line.startsWith(QLatin1String("/dev/")), qPrintable(line));
}

void TProductionTest::oneDeviceFails_data() { AddRowIndexes(FaultRows()); }

// One device fails: its own lines and the summary say so, the status is 1,
// and the others still hold the package. The rows run side by side, each
// on devices of its own; each then checks its own run.
void TProductionTest::oneDeviceFails()
{
    QFETCH(int, row);
    const TFaultRow& fault = FaultRows().at(size_t(row));
    const TFaultRecord& record = FaultRuns.Of(row, FaultRows(), RunFaultRow);
    QVERIFY2(record.Failure.isEmpty(), qPrintable(record.Failure));
    const TRun& run = record.Run;
    const QStringList& ports = record.Ports;
    const QStringList& tail = fault.Tail;

    QCOMPARE(run.Status, 1);
    QCOMPARE(
        run.Out.last(), QStringLiteral("2 of 3 devices updated; failed: %1 — %2").arg(ports[1], fault.Cause));
    const QStringList failed = Group(run.Out, ports[1]);
    QVERIFY2(failed.size() > tail.size(), qPrintable(failed.join('\n')));
    QCOMPARE(failed.mid(failed.size() - tail.size()), tail);
    for (int i : {0, 2}) {
        QCOMPARE(Group(run.Out, ports[i]).mid(Group(run.Out, ports[i]).size() - 2), QStringList({SuccessLine, QString()}));
        QCOMPARE(record.Firmware.at(i), SectionImage(record.Contents, QStringLiteral("CORE")));
        QCOMPARE(record.Media.at(i), SectionImage(record.Contents, QStringLiteral("FLASH2C")));
    }
}

// Ctrl+C while three devices write their pages: every one of them stops, says
// so and is released; the report calls each run stopped.
void TProductionTest::stopStopsEveryDevice()
{
    const int pages = 300;  // about 6 s a device at the line rate
    const QString package = WritePackageFile(2, pages);
    TSimOptions line;
    line.LineRate = 100000;
    TDeviceBench bench;
    QVERIFY(bench.Start({line, line, line}));
    const QString report = Dir->filePath(QStringLiteral("report.jsonl"));

    QProcess process;
    StartTalyn(process, QStringList{QStringLiteral("update"), package, QStringLiteral("--report"), report} +
                            bench.PortArguments());
    QVERIFY(process.waitForStarted());
    for (int i = 0; i < bench.Count(); ++i) QTRY_VERIFY_WITH_TIMEOUT(bench.Sim(i).FrameCount("w") >= 2, TalynRunTimeoutMs);
    QCOMPARE(SignalProgram(process, SIGINT), 0);
    const TRun run = FinishTalyn(process);

    QCOMPARE(run.Status, 1);
    QVERIFY2(run.Err.contains(QStringLiteral("talyn: stopping; press Ctrl+C again to quit at once.\n")),
             qPrintable(run.Err));
    QString failures;
    for (int i = 0; i < bench.Count(); ++i) {
        const QStringList group = Group(run.Out, bench.Port(i));
        QVERIFY2(group.contains(Interrupted), qPrintable(group.join('\n')));
        QCOMPARE(group.mid(group.size() - 2), QStringList({FailedLine, QString()}));
        QVERIFY(int(bench.Sim(i).Pages().size()) < pages);
        QTRY_VERIFY_WITH_TIMEOUT(bench.Sim(i).Trace().back().Text == "X", 10000);  // released
        failures += QStringLiteral("; ") + bench.Port(i) + QStringLiteral(" — ") + Interrupted;
    }
    QCOMPARE(run.Out.last(), QStringLiteral("0 of 3 devices updated; failed:") + failures.mid(1));

    QString bad;
    const QList<QJsonObject> records = ReadReport(report, &bad);
    QVERIFY2(bad.isEmpty(), qPrintable(bad));
    QCOMPARE(records.size(), 3);
    for (const QJsonObject& record : records) {
        QCOMPARE(record.value("result").toString(), QStringLiteral("stopped"));
        QCOMPARE(record.value("failure").toString(), Interrupted);
    }
}

// A package that does not load is found before any device is touched.
void TProductionTest::damagedPackageTouchesNoDevice()
{
    const QString package = WritePackageFile(2, 2);
    QByteArray text = PackageText(Contents);
    // Finds the first record after the section's header. The match begins at the line break, so
    // the record's colon is two bytes further on.
    const int record = text.indexOf("\r\n:", text.indexOf("[FLASH3C]"));
    const int end = text.indexOf("\r\n", record + 2);
    // Swaps the last digit for one that is sure to differ, so the data stays as it was and the
    // checksum no longer fits it.
    text[end - 1] = text[end - 1] == '0' ? '1' : '0';  // the first record's checksum
    WriteFile(package, text);
    TDeviceBench bench;
    QVERIFY(bench.Start({TSimOptions(), TSimOptions()}));

    const TRun run = RunTalyn(QStringList{QStringLiteral("update"), package} + bench.PortArguments());
    QCOMPARE(run.Status, 1);
    QVERIFY2(run.Out.contains(QStringLiteral("  Ошибка CRC в строке %1").arg(text.left(record + 2).count("\r\n") + 1)),
             qPrintable(run.Out.join('\n')));
    // Both devices have the chip that takes FLASH2C, yet the damage in FLASH3C stops the run: all
    // the images are loaded before it is known which chips are connected.
    QCOMPARE(run.Err, QStringLiteral("talyn: the package's FLASH3C image does not load; no device was touched.\n"));
    // Not a single frame may have arrived, not even one of the search.
    for (int i = 0; i < bench.Count(); ++i) QVERIFY(bench.Sim(i).Trace().empty());
}

void TProductionTest::allAnsweringPorts_data()
{
    QTest::addColumn<int>("devices");  // simulated devices among the system's ports
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("last");  // the last line of standard output or error

    QTest::newRow("two devices and a port without one") << 2 << 0 << "2 of 2 devices read";
    // The place in the text is filled with the port's path when the test runs, since the folder is
    // not known here.
    QTest::newRow("no device answers") << 0 << 1 << "talyn: no device answered on %1.";
}

// --all: every port of the system's list where a device answers, at once;
// the others are left out of the run.
void TProductionTest::allAnsweringPorts()
{
    QFETCH(int, devices);
    QFETCH(int, status);
    QFETCH(QString, last);

    TDeviceBench bench;
    QVERIFY(bench.Start(std::vector<TSimOptions>(size_t(devices))));
    const QString nothing = Dir->filePath(QStringLiteral("ttyNothing"));
    QStringList system{nothing};
    for (int i = 0; i < devices; ++i) system << bench.Port(i);

    const TRun run = RunFleetInProcess({QStringLiteral("info"), QStringLiteral("--all")}, [&] { return system; });
    QCOMPARE(run.Status, status);
    const QStringList outLines = run.Out, errLines = SplitLines(run.Err.toUtf8());
    if (devices == 0) {
        QCOMPARE(errLines, QStringList{last.arg(nothing)});
        return;
    }
    QCOMPARE(outLines.last(), last);
    QVERIFY(Group(outLines, nothing).isEmpty());
    for (int i = 0; i < devices; ++i) {
        const QStringList group = Group(outLines, bench.Port(i));
        QCOMPARE(group.value(0), QStringLiteral("ЗЕЛТОРН Lite Version обнаружен на порту ") + bench.Port(i));
        QVERIFY(group.contains(QStringLiteral("   Версия программного обеспечения: 2.15")));
    }
}

// On a terminal each device has one line, redrawn in place: the port, the
// step, and the pages' progress; at the end each line shows the outcome.
void TProductionTest::liveLinesOnTerminal()
{
    TTerminalCapture capture;
    QVERIFY(capture.Opened());
    // A reference to the buffer that goes on filling, so the checks below see bytes that arrive
    // after this line.
    const QByteArray& terminal = capture.Bytes();

    const QString package = WritePackageFile(2, 40);
    TDeviceBench bench;
    QVERIFY(bench.Start({TSimOptions(), TSimOptions()}));
    QProcess process;
    // Has to come before the start, because the child takes over its error stream when it is
    // launched.
    capture.AttachAsStandardError(process);
    StartTalyn(process, QStringList{QStringLiteral("update"), package} + bench.PortArguments());
    QVERIFY(process.waitForStarted());
    QVERIFY(process.waitForFinished(TalynRunTimeoutMs));
    QCOMPARE(process.exitCode(), 0);

    // The escape erases the rest of the line. The outcome can be shorter than the progress text it
    // replaces, and the end of that text would otherwise stay on the screen.
    const QByteArray success = "  " + SuccessLine.toUtf8() + "\x1b[K\n";
    // Polled because terminal output can still be on its way after the process has ended. One such
    // line is needed for each device, and more are allowed since a line may be redrawn.
    QTRY_VERIFY_WITH_TIMEOUT(terminal.count(success) >= 2, 10000);
    for (int i = 0; i < bench.Count(); ++i) {
        const QByteArray port = bench.Port(i).toUtf8();
        // The carriage return takes the cursor back to the first column, so the port overwrites
        // the line's earlier text.
        QVERIFY2(terminal.contains("\r" + port), terminal.constData());
        // Any number of blanks may follow the port, and the length of the bar is left open. The
        // count has to reach 40/40, the number of pages in the package. The port is escaped so
        // that it matches literally.
        QVERIFY2(QString::fromUtf8(terminal).contains(QRegularExpression(
                     QRegularExpression::escape(bench.Port(i)) +
                     QStringLiteral(" *  Обновление медиа данных\\.\\.\\.  pages 40/40 \\[#+\\] 100%"))),
                 terminal.constData());
    }
    QVERIFY2(terminal.contains("\x1b[2A"), terminal.constData());  // back up over the two lines
    QVERIFY(!terminal.contains(": ОБНОВЛЕНИЕ"));  // no plain lines on a terminal
}

void TProductionTest::terminalStopped_data()
{
    QTest::addColumn<bool>("interrupt");
    QTest::newRow("runs to its end") << false;
    QTest::newRow("SIGTERM during the pages") << true;
}

// The terminal the run was started from is stopped with Ctrl+S before it
// starts: its live lines, logs and summary are not taken. The devices are
// updated all the same and the report gets every record; SIGTERM stops them
// at once; the program ends with its status while the terminal is still
// stopped (the time from SIGTERM is printed).
void TProductionTest::terminalStopped()
{
    QFETCH(bool, interrupt);
    const int pages = interrupt ? 300 : 8;
    const QString package = WritePackageFile(2, pages);
    TSimOptions line;
    if (interrupt) line.LineRate = 100000;
    TDeviceBench bench;
    QVERIFY(bench.Start({line, line}));
    const QString report = Dir->filePath(QStringLiteral("report.jsonl"));
    TTerminalCapture terminal;
    QVERIFY(terminal.Opened());
    terminal.StopOutput();

    QProcess process;
    terminal.AttachAsConsole(process);
    StartTalyn(process, QStringList{QStringLiteral("update"), package, QStringLiteral("--report"), report} +
                            bench.PortArguments());
    QVERIFY(process.waitForStarted());
    QElapsedTimer clock;
    if (interrupt) {
        for (int i = 0; i < bench.Count(); ++i)
            QTRY_VERIFY_WITH_TIMEOUT(bench.Sim(i).FrameCount("w") >= 2, TalynRunTimeoutMs);
        clock.start();
        QCOMPARE(SignalProgram(process, SIGTERM), 0);
    }
    QTRY_VERIFY_WITH_TIMEOUT(process.state() == QProcess::NotRunning, TalynRunTimeoutMs);
    if (interrupt) qInfo("the run ended %lld ms after SIGTERM", clock.elapsed());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), interrupt ? 1 : 0);
    QVERIFY2(!terminal.Bytes().contains("devices updated"), terminal.Bytes().constData());

    QString bad;
    const QList<QJsonObject> records = ReadReport(report, &bad);
    QVERIFY2(bad.isEmpty(), qPrintable(bad));
    QCOMPARE(records.size(), 2);
    for (int i = 0; i < bench.Count(); ++i) {
        const QJsonObject record = RecordOfPort(records, bench.Port(i));
        QCOMPARE(record.value("result").toString(), interrupt ? QStringLiteral("stopped") : QStringLiteral("ok"));
        if (interrupt) {
            QVERIFY(int(bench.Sim(i).Pages().size()) < pages);
            QTRY_VERIFY_WITH_TIMEOUT(bench.Sim(i).Trace().back().Text == "X", 10000);  // released
        } else {
            QCOMPARE(bench.Sim(i).Firmware(), Image(QStringLiteral("CORE")));
            QCOMPARE(Concatenated(bench.Sim(i).Pages()), Image(QStringLiteral("FLASH2C")));
        }
    }
}

// Every field of the report, for several devices (one with a block and a page
// read sent again), one device, and the information command.
void TProductionTest::reportFields()
{
    const QString package = WritePackageFile(3, 4);
    TSimOptions retrying;
    retrying.Nak.Command = "W";
    retrying.Nak.Nth = 2;
    retrying.Drop.Command = "r";
    retrying.Drop.Nth = 3;
    TDeviceBench bench;
    QVERIFY(bench.Start({TSimOptions(), retrying, TSimOptions()}));
    const QString report = Dir->filePath(QStringLiteral("report.jsonl"));
    const QStringList withReport{QStringLiteral("--report"), report};

    // The update of the first two devices runs while the third gets its
    // firmware, then its information: three programs append to one report.
    QProcess update;
    StartTalyn(update, QStringList{QStringLiteral("update"), package, QStringLiteral("--port"), bench.Port(0),
                                   QStringLiteral("--port"), bench.Port(1)} +
                           withReport);
    QCOMPARE(RunTalyn(QStringList{QStringLiteral("firmware"), package, QStringLiteral("--port"), bench.Port(2)} +
                      withReport)
                 .Status,
             0);
    QCOMPARE(RunTalyn(QStringList{QStringLiteral("info"), QStringLiteral("--port"), bench.Port(2)} + withReport).Status,
             0);
    QCOMPARE(FinishTalyn(update).Status, 0);

    QString bad;
    const QList<QJsonObject> records = ReadReport(report, &bad);
    QVERIFY2(bad.isEmpty(), qPrintable(bad));
    QCOMPARE(records.size(), 4);
    // Each program's records, in the order it wrote them: the update's two,
    // then the third device's firmware and information.
    QList<QJsonObject> ordered;
    for (const char* command : {"update", "firmware", "info"})
        for (const QJsonObject& record : records)
            if (record.value("command").toString() == QLatin1String(command)) ordered << record;
    QCOMPARE(ordered.size(), 4);
    QVERIFY(records.indexOf(ordered[2]) < records.indexOf(ordered[3]));

    QFile file(package);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject packageObject{{"path", QFileInfo(package).absoluteFilePath()},
                                    {"size", file.size()},
                                    {"sha256", QString::fromLatin1(Sha256Hex(file.readAll()))},
                                    {"name", Contents.Description.Name},
                                    {"vers", Contents.Description.Version}};
    const QJsonObject device{{"mode", "application"}, {"version", "2.15"}, {"date", "12.11.2026"},
                             {"fuse_lock", "D100FC"}, {"chip", "2C"},      {"page_size", 528}};
    const auto image = [&](const char* section, const char* unit, int count, int retries) {
        QJsonObject object{{"section", section},
                           {"bytes", Image(QLatin1String(section)).size()},
                           {"sha256", QString::fromLatin1(Sha256Hex(Image(QLatin1String(section))))},
                           {unit, count},
                           {"retries", retries}};
        if (QByteArray(unit) == "pages") object.insert("pages_unchanged", 0);
        return object;
    };

    for (int i = 0; i < 4; ++i) {
        const QJsonObject& record = ordered[i];
        const QString command = i < 2 ? "update" : i == 2 ? "firmware" : "info";
        QCOMPARE(record.value("command").toString(), command);
        QCOMPARE(record.value("result").toString(), QStringLiteral("ok"));
        QVERIFY(record.value("failure").isNull());
        const QDateTime start = QDateTime::fromString(record.value("start").toString(), Qt::ISODateWithMs);
        const QDateTime end = QDateTime::fromString(record.value("end").toString(), Qt::ISODateWithMs);
        QVERIFY(record.value("start").toString().endsWith('Z'));
        QVERIFY(start.isValid() && end.isValid() && start <= end && start.timeSpec() == Qt::UTC);
        QJsonObject expectedDevice = device;
        if (command == QLatin1String("info")) expectedDevice.insert("fuse_lock", QJsonValue());  // "L" is not asked
        QCOMPARE(record.value("device").toObject(), expectedDevice);
        const QJsonObject steps = record.value("step_ms").toObject();
        QStringList stepNames{"search", "info"};
        if (command != QLatin1String("info")) stepNames << "firmware";
        if (command == QLatin1String("update")) stepNames << "media";
        QCOMPARE(steps.keys().size(), stepNames.size());
        for (const QString& step : stepNames) QVERIFY2(steps.value(step).toInt(-1) >= 0, qPrintable(step));
        if (command == QLatin1String("info")) {
            QVERIFY(record.value("package").isNull());
            QCOMPARE(record.value("images").toArray(), QJsonArray());
            continue;
        }
        QCOMPARE(record.value("package").toObject(), packageObject);
    }
    // The two devices of one run report in the order they finished.
    QCOMPARE(RecordOfPort(records, bench.Port(0)).value("images").toArray(),
             QJsonArray({image("CORE", "blocks", 3, 0), image("FLASH2C", "pages", 4, 0)}));
    QCOMPARE(RecordOfPort(records, bench.Port(1)).value("images").toArray(),
             QJsonArray({image("CORE", "blocks", 3, 1), image("FLASH2C", "pages", 4, 1)}));
    QCOMPARE(ordered[2].value("images").toArray(), QJsonArray({image("CORE", "blocks", 3, 0)}));
    QCOMPARE(ordered[2].value("port").toString(), bench.Port(2));
}

// Lines appended from many threads at once, each far larger than a stream's
// buffer, all stay whole.
void TProductionTest::reportLinesStayWhole()
{
    const QString report = Dir->filePath(QStringLiteral("report.jsonl"));
    // Eight writers with 25 lines each give the 200 records expected below.
    constexpr int Writers = 8, LinesEach = 25;
    const QString filler(20000, QLatin1Char('x'));
    std::vector<std::thread> writers;
    // The threads count their failures and the main thread checks the sum, because a failing check
    // inside a thread would merely leave that thread's function. The counter is atomic as several
    // threads may raise it.
    std::atomic<int> failures{0};
    for (int w = 0; w < Writers; ++w)
        writers.emplace_back([&, w] {
            for (int i = 0; i < LinesEach; ++i) {
                QString error;
                const QJsonObject record{{"writer", w}, {"line", i}, {"filler", filler}};
                // A new sink and gate for each line, so the writers share nothing but the file, as
                // separate programs would.
                TJsonLinesSink sink(report);
                TWaitGate gate;
                if (!sink.Write(record, gate, &error)) ++failures;
            }
        });
    // All writers must be finished before the file is read. A thread object destroyed without
    // being joined would also end the program.
    for (std::thread& writer : writers) writer.join();
    QCOMPARE(failures.load(), 0);

    QString bad;
    const QList<QJsonObject> records = ReadReport(report, &bad);
    QVERIFY2(bad.isEmpty(), qPrintable(bad));
    QCOMPARE(records.size(), Writers * LinesEach);
    // The number of records alone would not show one line lost and another written twice. With 200
    // different pairs of writer and line, each has arrived once.
    std::set<std::pair<int, int>> seen;
    for (const QJsonObject& record : records) seen.insert({record.value("writer").toInt(), record.value("line").toInt()});
    QCOMPARE(int(seen.size()), Writers * LinesEach);
}

// Two programs, one device each, finish together on one report: two whole lines.
void TProductionTest::twoProgramsFinishingTogether()
{
    const QString package = WritePackageFile(2, 2);
    TDeviceBench bench;
    QVERIFY(bench.Start({TSimOptions(), TSimOptions()}));
    const QString report = Dir->filePath(QStringLiteral("report.jsonl"));
    QProcess first, second;
    // Both programs are started before either is waited for, so that their runs overlap and their
    // last writes can meet on the report.
    StartTalyn(first, {QStringLiteral("update"), package, QStringLiteral("--port"), bench.Port(0),
                       QStringLiteral("--report"), report});
    StartTalyn(second, {QStringLiteral("update"), package, QStringLiteral("--port"), bench.Port(1),
                        QStringLiteral("--report"), report});
    QCOMPARE(FinishTalyn(first).Status, 0);
    QCOMPARE(FinishTalyn(second).Status, 0);

    QString bad;
    const QList<QJsonObject> records = ReadReport(report, &bad);
    QVERIFY2(bad.isEmpty(), qPrintable(bad));
    QCOMPARE(records.size(), 2);
    // Two records could both belong to one device, so each port is looked up by itself.
    QVERIFY(!RecordOfPort(records, bench.Port(0)).isEmpty());
    QVERIFY(!RecordOfPort(records, bench.Port(1)).isEmpty());
}

void TProductionTest::summaryLine_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QList<int>>("results");  // 1 ok, 0 failed, -1 stopped without a line
    QTest::addColumn<QString>("summary");

    QTest::newRow("all updated") << "update" << QList<int>{1, 1, 1, 1} << "4 of 4 devices updated";
    QTest::newRow("one failed") << "update" << QList<int>{1, 0, 1, 1}
                                << "3 of 4 devices updated; failed: /dev/ttyUSB1 — ОШИБКА! Ошибка записи данных.";
    // A device that was asked to stop and logged nothing gets the word "stopped" as its reason.
    // The firmware command uses the same verb as the full update.
    QTest::newRow("two failed, one without a line")
        << "firmware" << QList<int>{0, 1, -1}
        << "1 of 3 devices updated; failed: /dev/ttyUSB0 — ОШИБКА! Ошибка записи данных.; /dev/ttyUSB2 — stopped";
    QTest::newRow("information") << "info" << QList<int>{1, 1} << "2 of 2 devices read";
    // The noun stays in the plural even for a single device.
    QTest::newRow("verify") << "verify" << QList<int>{1} << "1 of 1 devices verified";
}

void TProductionTest::summaryLine()
{
    QFETCH(QString, command);
    QFETCH(QList<int>, results);
    QFETCH(QString, summary);

    std::vector<TDeviceOutcome> outcomes;
    for (int i = 0; i < results.size(); ++i) {
        TDeviceOutcome outcome;
        outcome.Port = QStringLiteral("/dev/ttyUSB%1").arg(i);
        outcome.Ok = results[i] == 1;
        outcome.StopRequested = results[i] < 0;
        if (results[i] == 0)
            outcome.Facts.Failure = {TFailureCause::ReadBackDiffers, QStringLiteral("   ОШИБКА! Ошибка записи данных.")};
        outcomes.push_back(outcome);
    }
    QCOMPARE(SummaryLine(*CommandNamed(command), outcomes), summary);
}

// No GUI is needed: the terminal test works on a captured pseudo-terminal.
QTEST_GUILESS_MAIN(TProductionTest)
#include "tst_production.moc"
