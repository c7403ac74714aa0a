// The command line `talyn`, run as a real program against the simulated
// device on a pseudo-terminal.

#include <algorithm>
#include <functional>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include "BuildConfig.h"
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
#include "update/TUpdateSession.h"

namespace {

constexpr int RunTimeoutMs = TalynRunTimeoutMs;

// The same command run in this process through a session, as the window
// runs it: the log lines the window would show. The lines do not depend on
// the device's pauses and reply wait, so the session runs on the simulator's.
QStringList WindowLog(const QString& command, const QString& package, const QString& port)
{
    TRecordingView view;
    TUpdateSession session(view, {}, SimulatedDeviceTimings());
    session.Finder().SetPortName(port);
    session.Finder().SetPortList([] { return QStringList(); });
    if (command == QLatin1String("info")) {
        session.InfoCommand();
    } else if (OpenPackageFor(session, package, view)) {
        if (command == QLatin1String("update"))
            session.FullUpdateCommand();
        else
            session.FirmwareUpdateCommand();
    }
    return view.Lines;
}

QByteArray Concatenated(const std::map<int, QByteArray>& pages)
{
    QByteArray bytes;
    for (const auto& page : pages) bytes += page.second;
    return bytes;
}

const QString NotConnectedLine = QStringLiteral("ОШИБКА! ЗЕЛТОРН не подключен к компьютеру.");
const QString NotConnectedBox =
    QStringLiteral("ОШИБКА! Контроллер не подключен к компьютеру.\nПроверьте кабель, питание и повторите снова.\n");
const QString FailedBox = QStringLiteral(
    "Обновление завершено с ошибками!\nРабота ЗЕЛТОРНа будет неправильной.\nПовторите процесс обновления заново!\n");
const QString UnchangedLine = QStringLiteral("ЗЕЛТОРН не изменён: в него ничего не записано.");
// The box of a failed update that sent the device no block and no page.
const QString UnchangedBox = QStringLiteral("Обновление завершено с ошибками!\n") + UnchangedLine + QStringLiteral("\n");
const QString SuccessLine = QStringLiteral("ОБНОВЛЕНИЕ завершено успешно!");

// A command of the window's run by `talyn` on a device whose read-back of
// one page may always be wrong, and the status it must end with.
struct TCommandRow {
    QByteArray Tag;
    QString Command;
    int CorruptPage; // a page whose read-back is always wrong, -1 for none
    int Status;
};
using TCommandRows = std::vector<TCommandRow>;

TCommandRows MakeCommandRows()
{
    return { { "update", QStringLiteral("update"), -1, 0 },
        { "update, read-back differs", QStringLiteral("update"), 1, 1 },
        { "firmware", QStringLiteral("firmware"), -1, 0 } };
}

const TCommandRows& CommandRows() { return MadeOnce<MakeCommandRows>(); }

// What a row's run left: the program's, the device's, and the window's
// session's on the same device.
struct TCommandRecord {
    QString Failure; // why the run could not be made, empty when it was
    TPackageContents Contents;
    TRun Run;
    QByteArray Firmware;
    QByteArray Media;
    int PageWrites = 0;
    QStringList WindowLines;
};

// A row's run, in a folder and on a device of its own.
TCommandRecord RunCommandRow(const TCommandRow& row)
{
    TCommandRecord record;
    QTemporaryDir dir;
    record.Contents = SamplePackage(0x2C, 5 * 69, 3 * 528, 7);
    const QString package = WriteRowPackage(dir, QStringLiteral("pkg.fwp"), record.Contents, &record.Failure);
    if (package.isEmpty())
        return record;
    TSimOptions options;
    options.CorruptPage = row.CorruptPage;
    options.CorruptAlways = true;
    TDeviceSimulator sim(options);
    if (!sim.Start()) {
        record.Failure = QStringLiteral("the simulator did not start");
        return record;
    }
    record.Run = RunTalyn({ row.Command, package, QStringLiteral("--port"), sim.PortPath() });
    record.Firmware = sim.Firmware();
    record.Media = Concatenated(sim.Pages());
    record.PageWrites = sim.FrameCount("w");
    record.WindowLines = WindowLog(row.Command, package, sim.PortPath());
    return record;
}

}  // namespace

class TCliTest : public QObject {
    Q_OBJECT

private slots:
    void init();

    void updateAndFirmware_data();
    void updateAndFirmware();
    void packageThatDoesNotOpen();
    void unsizableImage_data();
    void unsizableImage();
    void info_data();
    void info();
    void portWithoutDevice_data();
    void portWithoutDevice();
    void quiet_data();
    void quiet();
    void interruptDuringMediaPages_data();
    void interruptDuringMediaPages();
    void secondSignalQuitsAtOnce();
    void ctrlCTypedOnTerminal();
    void progressBarOnTerminal();
    void check_data();
    void check();
    void checkEachKindOfPackage_data();
    void checkEachKindOfPackage();
    void packageThatIsNotARegularFile_data();
    void packageThatIsNotARegularFile();
    void usageErrors_data();
    void usageErrors();
    void relativePortPath_data();
    void relativePortPath();
    void helpVersionPorts();

private:
    QString WriteSample(const QString& name, int firmwareBytes, int mediaBytes, uint32_t seed = 7);
    // Starts `talyn update` of MediaPagesInFlight pages against a device on
    // the real line rate; returns the device once its pages are being
    // written, or null.
    // prepare runs on the process before it starts (a terminal of its own).
    std::unique_ptr<TDeviceSimulator> StartInMediaPages(QProcess& process,
                                                        const std::function<void(QProcess&)>& prepare = {});
    static constexpr int MediaPagesInFlight = 400;

    std::unique_ptr<QTemporaryDir> Dir;
    TPackageContents Contents;  // of the last package written
    TRowRecords<TCommandRecord> CommandRuns;
};

void TCliTest::init() { Dir = std::make_unique<QTemporaryDir>(); }

QString TCliTest::WriteSample(const QString& name, int firmwareBytes, int mediaBytes, uint32_t seed)
{
    Contents = SamplePackage(0x2C, firmwareBytes, mediaBytes, seed);
    const QString path = Dir->filePath(name);
    QString error;
    if (!WritePackage(path, Contents, &error)) qFatal("cannot write %s: %s", qPrintable(path), qPrintable(error));
    return path;
}

void TCliTest::updateAndFirmware_data() { AddRowIndexes(CommandRows()); }

// Every log line of the window's command, in order, empty lines included;
// the simulated device holds the package's images afterwards. The rows run
// side by side, each on its own device; each then checks its own run.
void TCliTest::updateAndFirmware()
{
    QFETCH(int, row);
    const TCommandRow& command = CommandRows().at(size_t(row));
    const TCommandRecord& record = CommandRuns.Of(row, CommandRows(), RunCommandRow);
    QVERIFY2(record.Failure.isEmpty(), qPrintable(record.Failure));
    const TRun& run = record.Run;
    QCOMPARE(run.Status, command.Status);

    // What the device holds.
    QCOMPARE(record.Firmware, record.Contents.Sections.at(0).second);
    if (command.Command == QLatin1String("update") && command.Status == 0)
        QCOMPARE(record.Media, record.Contents.Sections.at(1).second);
    if (command.Command == QLatin1String("firmware"))
        QCOMPARE(record.PageWrites, 0);

    if (command.Status == 0) {
        QCOMPARE(run.Out.mid(run.Out.size() - 2), QStringList({SuccessLine, QString()}));
        QCOMPARE(run.Err, QString());  // no bar: standard error is no terminal
    } else {
        QCOMPARE(run.Err, FailedBox);
    }
    // The same command in the window's session, on the same device.
    QCOMPARE(run.Out, record.WindowLines);
}

void TCliTest::packageThatDoesNotOpen()
{
    TDeviceSimulator sim;
    QVERIFY(sim.Start());
    const QString missing = Dir->filePath(QStringLiteral("missing.fwp"));
    const TRun run = RunTalyn({QStringLiteral("update"), missing, QStringLiteral("--port"), sim.PortPath()});
    QCOMPARE(run.Status, 1);
    QCOMPARE(run.Out, WindowLog(QStringLiteral("update"), missing, sim.PortPath()));
    QVERIFY(!run.Out.contains(QStringLiteral("ОБНОВЛЕНИЕ начато, ожидайте...")));
    QVERIFY(sim.Trace().empty());  // the device was never asked anything
}

void TCliTest::unsizableImage_data()
{
    QTest::addColumn<QString>("section");  // declares a length no image can have
    QTest::addColumn<QByteArray>("length");
    QTest::newRow("CORE, negative") << "CORE" << QByteArray("-1");
    QTest::newRow("FLASH2C, negative") << "FLASH2C" << QByteArray("-1");
    // 2 GB would be taken, and 31 million blocks of 0xFF streamed.
    QTest::newRow("CORE, $7FFFFFFF") << "CORE" << QByteArray("$7FFFFFFF");
    QTest::newRow("CORE, one byte above 1 MiB") << "CORE" << QByteArray("$100001");
    QTest::newRow("FLASH2C, one page above the chip") << "FLASH2C" << QByteArray::number(4097 * 528);
}

// A length no image can have is the loader's Length line error, found before
// anything is allocated; the command fails with its usual lines and status 1,
// and the device is not even searched: the package cannot serve the update
// on any chip.
void TCliTest::unsizableImage()
{
    QFETCH(QString, section);
    QFETCH(QByteArray, length);

    TPackageContents contents = SamplePackage(0x2C, 69, 528);
    contents.Sections.erase(std::remove_if(contents.Sections.begin(), contents.Sections.end(),
                                           [&](const TImageSection& s) { return s.first == section; }),
                            contents.Sections.end());
    const QString package = Dir->filePath(QStringLiteral("unsizable.fwp"));
    WriteFile(package, PackageText(contents) + "[" + section.toLatin1() + "]\r\nLength=" + length + "\r\n:00000001FF\r\n");
    TDeviceSimulator sim;
    QVERIFY(sim.Start());

    const TRun run = RunTalyn({QStringLiteral("update"), package, QStringLiteral("--port"), sim.PortPath()});
    QCOMPARE(run.Status, 1);
    QCOMPARE(run.Err, UnchangedBox);
    const int error = run.Out.indexOf(QStringLiteral("  ОШИБКА! Ошибка в строке \"Length = ...\"!"));
    QVERIFY2(error > 0, qPrintable(run.Out.join('|')));
    QCOMPARE(run.Out.at(error + 1), QStringLiteral("   ОШИБКА! Не могу загрузить данные."));
    QCOMPARE(run.Out.mid(run.Out.size() - 3),
             QStringList({QStringLiteral("Обновление завершено с ошибками!"), UnchangedLine, QString()}));
    QVERIFY(sim.Trace().empty());
    QCOMPARE(run.Out, WindowLog(QStringLiteral("update"), package, sim.PortPath()));
}

void TCliTest::info_data()
{
    QTest::addColumn<bool>("bootLoader");
    QTest::addColumn<QByteArray>("dropCommand");
    QTest::addColumn<QStringList>("expected");  // lines after the port line
    QTest::addColumn<int>("status");

    QTest::newRow("application") << false << QByteArray()
                                 << QStringList{QStringLiteral("   Версия программного обеспечения: 2.15"),
                                                QStringLiteral("   Дата создания: 12.11.2026"), QString()}
                                 << 0;
    QTest::newRow("boot loader") << true << QByteArray()
                                 << QStringList{QStringLiteral("   ЗЕЛТОРН в режиме загрузчика!"),
                                                QStringLiteral("   Дополнительная информация недоступна."),
                                                QStringLiteral("   ЗЕЛТОРН оставлен в режиме загрузчика: микропрограмма "
                                                               "может быть записана не полностью, нужно ОБНОВЛЕНИЕ."),
                                                QString()}
                                 << 0;
    QTest::newRow("no answer to v")
        << false << QByteArray("v")
        << QStringList{QStringLiteral("   ОШИБКА при работе с контроллером!"), QString()} << 1;
}

void TCliTest::info()
{
    QFETCH(bool, bootLoader);
    QFETCH(QByteArray, dropCommand);
    QFETCH(QStringList, expected);
    QFETCH(int, status);

    TSimOptions options;
    options.StartInBootLoader = bootLoader;
    options.Drop.Command = dropCommand;
    options.Drop.Nth = dropCommand.isEmpty() ? 0 : 1;
    TDeviceSimulator sim(options);
    QVERIFY(sim.Start());

    const TRun run = RunTalyn({QStringLiteral("info"), QStringLiteral("--port"), sim.PortPath()});
    QCOMPARE(run.Status, status);
    QCOMPARE(run.Err, QString());  // the Info command shows no box
    QVERIFY(run.Out.size() >= 2);
    QCOMPARE(run.Out.first(), QStringLiteral("ЗЕЛТОРН Lite Version обнаружен на порту ") + sim.PortPath());
    QCOMPARE(run.Out.mid(run.Out.size() - expected.size()), expected);
    if (bootLoader) {
        // Left in its boot loader: the program has ended, and no "X" came.
        QCOMPARE(sim.FrameCount("X"), 0);
        QVERIFY(sim.InBootLoader());
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(!sim.Trace().empty() && sim.Trace().back().Text == "X", 10000);  // released
}

void TCliTest::portWithoutDevice_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("obstacle");  // "missing": a path with nothing behind it; "denied"; "busy"
    QTest::addColumn<bool>("verbose");
    QTest::addColumn<QString>("hint");  // what the one line on standard error says

    QTest::newRow("nothing behind, info") << "info" << "missing" << false << " does not exist: check the port name";
    QTest::newRow("nothing behind, update") << "update" << "missing" << false << " does not exist: check the port name";
    QTest::newRow("nothing behind, update -v") << "update" << "missing" << true << ": could not open: ";
    // The terminal's owner, group and mode are what is in the way, not the dialout group.
    QTest::newRow("permission denied") << "info" << "denied" << false << ": no permission to open ";
    QTest::newRow("permission denied -v") << "info" << "denied" << true << " (no permission: ";
    // This suite holds the port, as another program would: the line names it.
    QTest::newRow("in use") << "info" << "busy" << false
                            << QStringLiteral(" is held by another program, %1: close the port there (or end it: kill %2), "
                                              "then try again.")
                                   .arg(HolderTextOfThisProcess())
                                   .arg(QCoreApplication::applicationPid());
}

// --port naming a port where no device can be reached: the window's
// not-connected lines, the box text on standard error, and one line that says
// what to do (or, with -v, why the port was passed over).
void TCliTest::portWithoutDevice()
{
    QFETCH(QString, command);
    QFETCH(QString, obstacle);
    QFETCH(bool, verbose);
    QFETCH(QString, hint);

    TDeviceSimulator sim;
    QVERIFY(sim.Start());
    QString port = Dir->filePath(QStringLiteral("ttyNothing"));
    std::function<void()> childSetup;
    QSerialPort holder;
    if (obstacle == QLatin1String("busy")) {
        port = sim.PortPath();
        holder.setPortName(port);
        QVERIFY(holder.open(QIODevice::ReadWrite));
    } else if (obstacle == QLatin1String("denied")) {
        port = sim.PortPath();
        if (geteuid() == 0) {
            // Root opens anything: run the program as nobody, who may not open the terminal.
            childSetup = [] {
                if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(99);
            };
        } else {
            QVERIFY(::chmod(QFile::encodeName(port).constData(), 0) == 0);
        }
    }
    QStringList arguments{command};
    if (command == QLatin1String("update")) arguments << WriteSample(QStringLiteral("pkg.fwp"), 69, 528);
    arguments << QStringLiteral("--port") << port;
    if (verbose) arguments << QStringLiteral("-v");
    const TRun run = RunTalyn(arguments, childSetup);

    QCOMPARE(run.Status, 1);
    QCOMPARE(run.Out.mid(run.Out.size() - 2), QStringList({NotConnectedLine, QString()}));
    if (command == QLatin1String("update"))
        QCOMPARE(run.Out.at(run.Out.size() - 3), QStringLiteral("ОБНОВЛЕНИЕ начато, ожидайте..."));
    else
        QCOMPARE(run.Out.size(), 2);
    QVERIFY2(run.Err.contains(NotConnectedBox), qPrintable(run.Err));
    const QStringList rest = QString(run.Err).remove(NotConnectedBox).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(rest.size(), 1);
    const QString expected =
        verbose ? QStringLiteral("talyn: passed over ") + port : QStringLiteral("talyn: ");
    QVERIFY2(rest.first().startsWith(expected) && rest.first().contains(hint), qPrintable(run.Err));
    // The terminal's own owner, group and mode stand in the way; joining a group would not help.
    if (obstacle == QLatin1String("denied")) QVERIFY2(!rest.first().contains(QLatin1String("usermod")), qPrintable(run.Err));
    QVERIFY(sim.Trace().empty());
}

void TCliTest::quiet_data()
{
    QTest::addColumn<QString>("fault");  // "", "no device", "read-back", "bad image"
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("expected");  // all of standard output
    QTest::newRow("success") << "" << 0 << QStringList{SuccessLine};
    // What info answers is two lines.
    QTest::newRow("info") << "info" << 0
                          << QStringList{QStringLiteral("   Версия программного обеспечения: 2.15"),
                                         QStringLiteral("   Дата создания: 12.11.2026")};
    QTest::newRow("no device") << "no device" << 1 << QStringList{NotConnectedLine};
    // A failed run still says why: the transfer's lines, then the verdict.
    QTest::newRow("read-back differs")
        << "read-back" << 1
        << QStringList{QStringLiteral("   ОШИБКА! Ошибка записи данных."), QStringLiteral("   ОШИБКА загрузки данных."),
                       QStringLiteral("Обновление завершено с ошибками!")};
    // ... and the loader's line.
    QTest::newRow("media image damaged")
        << "bad image" << 1
        << QStringList{QStringLiteral("  Ошибка CRC в строке %1"), QStringLiteral("   ОШИБКА! Не могу загрузить данные."),
                       UnchangedLine};
}

// -q: the errors and the final line only.
void TCliTest::quiet()
{
    QFETCH(QString, fault);
    QFETCH(int, status);
    QFETCH(QStringList, expected);

    TSimOptions options;
    options.CorruptPage = fault == QLatin1String("read-back") ? 1 : -1;
    options.CorruptAlways = true;
    TDeviceSimulator sim(options);
    QVERIFY(sim.Start());
    const QString port = fault == QLatin1String("no device") ? Dir->filePath(QStringLiteral("ttyNothing")) : sim.PortPath();
    QString package = WriteSample(QStringLiteral("pkg.fwp"), 2 * 69, 2 * 528);
    if (fault == QLatin1String("bad image")) {
        // The checksum of the media section's first record.
        QByteArray text = PackageText(Contents);
        const int record = text.indexOf("\r\n:", text.indexOf("[FLASH2C]"));
        const int end = text.indexOf("\r\n", record + 2);
        text[end - 1] = text[end - 1] == '0' ? '1' : '0';
        WriteFile(package, text);
        expected[0] = expected[0].arg(text.left(record + 2).count("\r\n") + 1);
    }
    const TRun run = fault == QLatin1String("info")
                         ? RunTalyn({QStringLiteral("info"), QStringLiteral("-q"), QStringLiteral("--port"), port})
                         : RunTalyn({QStringLiteral("update"), QStringLiteral("-q"), package, QStringLiteral("--port"), port});

    QCOMPARE(run.Status, status);
    QCOMPARE(run.Out, expected);
    if (fault.isEmpty() || fault == QLatin1String("info"))
        QCOMPARE(run.Err, QString());
    else if (fault == QLatin1String("no device"))
        QVERIFY2(run.Err.startsWith(NotConnectedBox), qPrintable(run.Err));
    else
        QCOMPARE(run.Err, fault == QLatin1String("bad image") ? UnchangedBox : FailedBox);
}

std::unique_ptr<TDeviceSimulator> TCliTest::StartInMediaPages(QProcess& process,
                                                              const std::function<void(QProcess&)>& prepare)
{
    const QString package = WriteSample(QStringLiteral("pkg.fwp"), 2 * 69, MediaPagesInFlight * 528);
    TSimOptions options;
    options.LineRate = 100000;  // the real device's line: about 20 ms a page
    auto sim = std::make_unique<TDeviceSimulator>(options);
    if (!sim->Start()) return nullptr;
    if (prepare) prepare(process);
    StartTalyn(process, {QStringLiteral("update"), package, QStringLiteral("--port"), sim->PortPath()});
    if (!process.waitForStarted()) return nullptr;
    QDeadlineTimer deadline(RunTimeoutMs);
    while (sim->FrameCount("w") < 3 && !deadline.hasExpired()) QTest::qWait(10);
    return sim->FrameCount("w") >= 3 ? std::move(sim) : nullptr;
}

void TCliTest::interruptDuringMediaPages_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<QString>("note");  // what standard error says at once
    QTest::newRow("Ctrl+C") << int(SIGINT) << "talyn: stopping; press Ctrl+C again to quit at once.\n";
    QTest::newRow("SIGTERM") << int(SIGTERM) << "talyn: stopping on SIGTERM; a second signal quits at once.\n";
    QTest::newRow("SIGHUP") << int(SIGHUP) << "talyn: stopping on SIGHUP; a second signal quits at once.\n";
}

// Ctrl+C, SIGTERM or SIGHUP in the middle of the media pages stops the update
// like Esc in the window: "Прервано пользователем!", the device released,
// status 1.
void TCliTest::interruptDuringMediaPages()
{
    QFETCH(int, signalNumber);
    QFETCH(QString, note);

    QProcess process;
    const auto sim = StartInMediaPages(process);
    QVERIFY(sim);
    QCOMPARE(SignalProgram(process, signalNumber), 0);
    const TRun run = FinishTalyn(process);

    QCOMPARE(run.Status, 1);
    const int interrupted = run.Out.indexOf(QStringLiteral("Прервано пользователем!"));
    QVERIFY2(interrupted > 0, qPrintable(run.Out.join(QLatin1Char('\n'))));
    QCOMPARE(run.Out.mid(interrupted + 1),
             QStringList({QString(), QStringLiteral("Обновление завершено с ошибками!"), QString()}));
    QCOMPARE(run.Err, note + FailedBox);
    QVERIFY(int(sim->Pages().size()) < MediaPagesInFlight);
    QTRY_VERIFY_WITH_TIMEOUT(sim->Trace().back().Text == "X", 10000);  // released
}

// Ctrl+C typed on the terminal during the pages: the terminal echoes "^C" on
// the bar's line. The bar's line is blanked whole before the note, which
// stands alone on its line, and the failure is said once: the box leaves out
// the line the log has just shown on the same terminal.
void TCliTest::ctrlCTypedOnTerminal()
{
    TTerminalCapture terminal;
    QVERIFY(terminal.Opened());
    terminal.SetSize(24, 100);
    QProcess process;
    const auto sim = StartInMediaPages(process, [&](QProcess& talyn) { terminal.AttachAsTerminal(talyn); });
    QVERIFY(sim);
    QTRY_VERIFY_WITH_TIMEOUT(terminal.Bytes().contains("\rpages "), RunTimeoutMs);
    terminal.Type("\x03");
    const TRun run = FinishTalyn(process);
    QCOMPARE(run.Status, 1);
    const QString lastLine = QStringLiteral("Повторите процесс обновления заново!");
    QTRY_VERIFY_WITH_TIMEOUT(terminal.Screen().contains(lastLine), 10000);

    const QStringList screen = terminal.Screen();
    const QString shown = screen.join(QLatin1Char('\n'));
    const int note = screen.indexOf(QStringLiteral("talyn: stopping; press Ctrl+C again to quit at once."));
    QVERIFY2(note > 0, qPrintable(shown));
    QCOMPARE(screen.mid(note + 1, 6), QStringList({QStringLiteral("Прервано пользователем!"), QString(),
                                                   QStringLiteral("Обновление завершено с ошибками!"), QString(),
                                                   QStringLiteral("Работа ЗЕЛТОРНа будет неправильной."),
                                                   lastLine}));
    QCOMPARE(screen.count(QStringLiteral("Обновление завершено с ошибками!")), 1);
}

// A second signal while the first one's stop is under way ends the program at
// once, with 128 + the signal's number.
void TCliTest::secondSignalQuitsAtOnce()
{
    QProcess process;
    const auto sim = StartInMediaPages(process);
    QVERIFY(sim);
    // Two different signals, so that the second is not merged into the first.
    const qint64 pid = process.processId();
    QCOMPARE(SignalProgram(pid, SIGTERM), 0);
    QCOMPARE(SignalProgram(pid, SIGHUP), 0);
    const TRun run = FinishTalyn(process);
    QVERIFY2(run.Status == 128 + SIGTERM || run.Status == 128 + SIGHUP, qPrintable(QString::number(run.Status)));
    QVERIFY(!run.Out.contains(QStringLiteral("Обновление завершено с ошибками!")));
}

// With standard error on a terminal, the bar counts the blocks and the pages.
void TCliTest::progressBarOnTerminal()
{
    TTerminalCapture terminal;
    QVERIFY(terminal.Opened());
    const QByteArray& bar = terminal.Bytes();

    const QString package = WriteSample(QStringLiteral("pkg.fwp"), 40 * 69, 40 * 528);
    TDeviceSimulator sim;
    QVERIFY(sim.Start());
    QProcess process;
    terminal.AttachAsStandardError(process);
    StartTalyn(process, {QStringLiteral("update"), package, QStringLiteral("--port"), sim.PortPath()});
    QVERIFY(process.waitForStarted());
    QSignalSpy finished(&process, &QProcess::finished);
    QVERIFY(finished.wait(RunTimeoutMs));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(SplitLines(process.readAllStandardOutput()).last(), QString());

    // The terminal hands on the last bytes a moment after the program ended:
    // the full bar of the pages, then the line wiped.
    const QByteArray fullPages = "\rpages 40/40 [########################] 100%";
    QTRY_VERIFY_WITH_TIMEOUT(bar.contains(fullPages) && bar.endsWith('\r'), 10000);
    QVERIFY2(bar.contains("\rblocks 40/40 [########################] 100%"), bar.constData());
    QVERIFY2(bar.contains(" KB/s  left 00:00"), bar.constData());
    QVERIFY2(bar.indexOf(fullPages) > bar.indexOf("\rblocks "), bar.constData());
}

void TCliTest::check_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("status");
    QTest::newRow("good package") << "" << 0;
    QTest::newRow("no file") << "missing" << 1;
    QTest::newRow("record with a stray character") << "stray" << 1;
    QTest::newRow("no version") << "no VERS" << 1;
}

// check: 0 when the description and every image pass, 1 otherwise; --dump
// writes each image as loaded.
void TCliTest::check()
{
    QFETCH(QString, fault);
    QFETCH(int, status);

    QString package = WriteSample(QStringLiteral("pkg.fwp"), 3 * 69, 2 * 528);
    if (fault == QLatin1String("missing")) {
        package = Dir->filePath(QStringLiteral("missing.fwp"));
    } else if (fault == QLatin1String("stray")) {
        QByteArray text = PackageText(Contents);
        const int record = text.indexOf("\r\n:", text.indexOf("[CORE]"));
        text[record + 12] = 'G';  // a data digit of the first record
        WriteFile(package, text);
    } else if (fault == QLatin1String("no VERS")) {
        Contents.Description.Version.clear();
        WritePackage(package, Contents);
    }

    const QString dump = Dir->filePath(QStringLiteral("images"));
    const TRun run = RunTalyn({QStringLiteral("check"), package, QStringLiteral("--dump"), dump});
    QCOMPARE(run.Status, status);
    if (status != 0) return;
    for (const TImageSection& section : Contents.Sections) {
        QFile image(dump + QLatin1Char('/') + section.first + QStringLiteral(".bin"));
        QVERIFY2(image.open(QIODevice::ReadOnly), qPrintable(image.fileName()));
        QCOMPARE(image.readAll(), section.second);
    }
}

// Each row: a fixture package, --strict, the exit status and the last line
// of standard output.
void TCliTest::checkEachKindOfPackage_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("strict");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("lastLine");
    QTest::addColumn<int>("warnings");  // lines that begin with "warning: "

    const QString noMedia =
        QStringLiteral("media: no FLASH2C, FLASH34 or FLASH3C section; the package serves 'talyn firmware' only");
    const QString lengthError = QStringLiteral("  ОШИБКА! Ошибка в строке \"Length = ...\"!");
    QTest::newRow("firmware and media") << "description_cp1251.fwp" << true << 0 << "FLASH2C: 20 bytes" << 0;
    QTest::newRow("firmware only") << "check_firmware_only.fwp" << false << 0 << noMedia << 0;
    QTest::newRow("Length $7FFFFFFF") << "check_length_7fffffff.fwp" << false << 1 << noMedia << 0;
    QTest::newRow("CORE tail holds data") << "check_core_tail_not_blank.fwp" << false << 1 << noMedia << 0;
    QTest::newRow("media larger than its chip") << "check_media_above_chip.fwp" << false << 1 << lengthError << 0;
    QTest::newRow("a record cut short") << "check_warning_cut_short.fwp" << false << 0 << noMedia << 1;
    QTest::newRow("a record cut short, --strict") << "check_warning_cut_short.fwp" << true << 1 << noMedia << 1;
    QTest::newRow("records run past a header, --strict")
        << "check_warning_runs_past_header.fwp" << true << 1 << "FLASH2C: 69 bytes" << 1;
}

void TCliTest::checkEachKindOfPackage()
{
    QFETCH(QString, fixture);
    QFETCH(bool, strict);
    QFETCH(int, status);
    QFETCH(QString, lastLine);
    QFETCH(int, warnings);

    QStringList arguments{QStringLiteral("check"), QStringLiteral(TALYN_TEST_DATA "/") + fixture};
    if (strict) arguments << QStringLiteral("--strict");
    const TRun run = RunTalyn(arguments);
    QCOMPARE(run.Status, status);
    QCOMPARE(run.Err, QString());
    QVERIFY(!run.Out.isEmpty());
    QCOMPARE(run.Out.last(), lastLine);
    const auto warned = [](const QString& line) { return line.startsWith(QLatin1String("warning: ")); };
    QCOMPARE(int(std::count_if(run.Out.begin(), run.Out.end(), warned)), warnings);
}

void TCliTest::packageThatIsNotARegularFile_data()
{
    AddNotRegularFileRows();
}

// check and update refuse a FIFO, a device or a folder at once: the open's
// failure lines, status 1, and the device is never asked anything.
void TCliTest::packageThatIsNotARegularFile()
{
    QFETCH(QString, kind);
    const QString path = NotRegularFilePath(kind, Dir->path());
    const QStringList refused{QStringLiteral("Открываю файл: ") + path, QStringLiteral("  ОШИБКА! Не могу открыть файл!"),
                              QStringLiteral("   Ошибка при открытии файла!"), QString()};
    TDeviceSimulator sim;
    QVERIFY(sim.Start());
    for (const QStringList& arguments : {QStringList{QStringLiteral("check"), path},
                                         QStringList{QStringLiteral("update"), path, QStringLiteral("--port"), sim.PortPath()}}) {
        TRun run;
        QVERIFY(FinishesWithoutFifoWriter(path, 10000, [&] { run = RunTalyn(arguments); }));
        QCOMPARE(run.Status, 1);
        QCOMPARE(run.Out, refused);
    }
    QVERIFY(sim.Trace().empty());
}

void TCliTest::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");  // the line without the hint, or empty for any

    QTest::newRow("nothing") << QStringList() << "talyn: no command given.";
    QTest::newRow("unknown command") << QStringList{"flash"} << "talyn: unknown command 'flash'.";
    QTest::newRow("unknown option") << QStringList{"info", "--speed", "9600"} << "talyn: unknown option '--speed'.";
    QTest::newRow("no package") << QStringList{"update"} << "talyn: 'update' needs a package file.";
    QTest::newRow("baud not a number") << QStringList{"info", "--baud", "fast"} << "";
    QTest::newRow("baud zero") << QStringList{"info", "--baud=0"} << "";
    // The parser's own errors read the same in either language.
    QTest::newRow("port without a value")
        << QStringList { "info", "--port" } << "talyn: missing value after '--port'.";
    QTest::newRow("port without a value, compacted")
        << QStringList { "info", "-qp" } << "talyn: missing value after '-qp'.";
    QTest::newRow("port without a value, in English")
        << QStringList { "--language", "en", "info", "--port" } << "talyn: missing value after '--port'.";
    QTest::newRow("two packages") << QStringList{"update", "a.fwp", "b.fwp"} << "";
    QTest::newRow("port for check") << QStringList{"check", "a.fwp", "--port", "ttyS0"} << "";
    QTest::newRow("dump for update") << QStringList{"update", "a.fwp", "--dump", "out"} << "";
    QTest::newRow("check without package") << QStringList{"check"} << "";
    QTest::newRow("strict for update") << QStringList{"update", "a.fwp", "--strict"} << "";
    QTest::newRow("strict with a value")
        << QStringList { "check", "a.fwp", "--strict=yes" } << "talyn: unexpected value after '--strict'.";
    QTest::newRow("quiet with a value, compacted")
        << QStringList { "info", "-vq=1" } << "talyn: unexpected value after '-vq'.";
    QTest::newRow("quiet and verbose") << QStringList{"info", "-q", "-v"} << "";
    QTest::newRow("quiet and verbose, compacted") << QStringList{"info", "-qv"} << "";
    QTest::newRow("a port named twice")
        << QStringList{"update", "a.fwp", "--port", "ttyS0", "--port", "ttyS0"} << "talyn: port 'ttyS0' is named twice.";
    QTest::newRow("all and port") << QStringList{"info", "--all", "--port", "ttyS0"}
                                  << "talyn: '--all' and '--port' cannot be used together.";
    QTest::newRow("skip-unchanged for firmware") << QStringList{"firmware", "a.fwp", "--skip-unchanged"}
                                                 << "talyn: option '--skip-unchanged' does not apply to 'firmware'.";
    QTest::newRow("strict for update") << QStringList{"update", "a.fwp", "--strict"} << "";
    QTest::newRow("report for check") << QStringList{"check", "a.fwp", "--report", "r.jsonl"} << "";
    QTest::newRow("report without a file") << QStringList{"info", "--report="} << "";
    QTest::newRow("all takes no value")
        << QStringList { "info", "--all=yes" } << "talyn: unexpected value after '--all'.";
    QTest::newRow("verify without package") << QStringList{"verify"} << "talyn: 'verify' needs a package file.";
    QTest::newRow("all for ports") << QStringList{"ports", "--all"} << "";
    // An option of one value given twice would have the second replace the first.
    QTest::newRow("report twice") << QStringList{"info", "--report", "a.jsonl", "--report", "b.jsonl"}
                                  << "talyn: option '--report' is given more than once.";
    QTest::newRow("count twice") << QStringList{"station", "a.fwp", "--slots", "s/*", "--count", "1", "--count=2"}
                                 << "talyn: option '--count' is given more than once.";
    QTest::newRow("timeout twice") << QStringList{"station", "a.fwp", "--slots", "s/*", "--timeout", "5", "--timeout", "5"}
                                   << "talyn: option '--timeout' is given more than once.";
    QTest::newRow("baud twice, short and long") << QStringList{"info", "-b", "9600", "--baud", "115200"}
                                                << "talyn: option '--baud' is given more than once.";
    QTest::newRow("short port for history") << QStringList{"history", "--report", "r.jsonl", "-p", "ttyS0"}
                                            << "talyn: option '-p' does not apply to 'history'.";
    QTest::newRow("short baud not a number") << QStringList{"info", "-b", "fast"}
                                             << "talyn: '--baud' needs a positive number of bits per second, not 'fast'.";
}

// A usage error: status 2, nothing on standard output, one line on standard
// error ending in the hint.
void TCliTest::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    const TRun run = RunTalyn(arguments);
    QCOMPARE(run.Status, 2);
    QCOMPARE(run.Out, QStringList());
    QVERIFY2(run.Err.endsWith(QStringLiteral(" Try 'talyn --help'.\n")), qPrintable(run.Err));
    QCOMPARE(run.Err.count(QLatin1Char('\n')), 1);
    if (!message.isEmpty()) QCOMPARE(run.Err, message + QStringLiteral(" Try 'talyn --help'.\n"));
}

void TCliTest::relativePortPath_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("line");  // a line of standard output that shows the device was reached, or empty

    const QString version = QStringLiteral("   Версия программного обеспечения: 2.15");
    QTest::newRow("info --port slots/s3") << QStringList{"info", "--port", "slots/s3"} << 0 << version;
    QTest::newRow("info -p ./slots/s3 -b") << QStringList{"info", "-p", "./slots/s3", "-b", "1000000"} << 0 << version;
    // The test holds the simulator's port itself, which doctor counts against it.
    QTest::newRow("doctor --port slots/s3") << QStringList{"doctor", "--port", "slots/s3"} << -1
                                            << QStringLiteral(" driver: ok: pty.");
    // A bare name is one of the system's ports, never a file of the current folder.
    QTest::newRow("info --port s3") << QStringList{"info", "--port", "s3"} << 1 << "";
}

// A port with a slash in it is a path from the current folder (a slot, or a
// link to a device there); only a bare name is looked for under /dev.
void TCliTest::relativePortPath()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, line);

    TDeviceSimulator sim;
    QVERIFY(sim.Start());
    QVERIFY(QDir(Dir->path()).mkdir(QStringLiteral("slots")));
    for (const QString& link : {QStringLiteral("slots/s3"), QStringLiteral("s3")})
        QVERIFY(QFile::link(sim.PortPath(), Dir->filePath(link)));
    const QByteArray folder = QFile::encodeName(Dir->path());
    const TRun run = RunTalyn(arguments, [folder] {
        if (::chdir(folder.constData()) != 0) ::_exit(99);
    });

    const QString shown = run.Out.join(QLatin1Char('\n')) + QLatin1Char('\n') + run.Err;
    if (status >= 0) QVERIFY2(run.Status == status, qPrintable(shown));
    QVERIFY2(!shown.contains(QLatin1String("/dev/slots")) && !shown.contains(QLatin1String("/dev/./")), qPrintable(shown));
    if (line.isEmpty()) {
        QVERIFY(sim.Trace().empty());
        return;
    }
    QVERIFY2(std::any_of(run.Out.begin(), run.Out.end(), [&](const QString& out) { return out.contains(line); }),
             qPrintable(shown));
}

void TCliTest::helpVersionPorts()
{
    // The help reads in Russian by default and in English when asked; both
    // name the same commands, options and values, in lines of at most 79
    // columns but for the usage's forms.
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    for (const bool english : { false, true }) {
        const TRun help
            = RunTalyn(english ? QStringList { "--help", "--language", "en" } : QStringList { "--help" });
        QCOMPARE(help.Status, 0);
        const QString text = help.Out.join(QLatin1Char('\n'));
        for (const char* command :
            { "update PACKAGE", "firmware PACKAGE", "info", "check PACKAGE", "verify PACKAGE", "ports",
                "-p, --port <PORT>", "-b, --baud <N>", "--until <DATE>", "--port PORT", "--baud N", "--all",
                "--report FILE", "--skip-unchanged", "--strict", "--dump DIR", "-q", "-v",
                "--language <LANG>", "talyn update firmware.fwp --all --skip-unchanged" })
            QVERIFY2(text.contains(QLatin1String(command)), command);
        QCOMPARE(text.contains(QLatin1String("Examples:")), english);
        QCOMPARE(text.contains(cyrillic), !english);
        // A form of the usage stays on one line, for the manual's synopsis.
        static const QRegularExpression usageForm(QStringLiteral("^ *\\S+: +talyn "));
        for (const QString& line : help.Out)
            QVERIFY2(line.size() <= 79 || usageForm.match(line).hasMatch(), qPrintable(line));
    }

    const TRun version = RunTalyn({QStringLiteral("--version")});
    QCOMPARE(version.Status, 0);
    QCOMPARE(version.Out, QStringList{QStringLiteral("talyn " TALYN_VERSION_STRING)});

    // The machine's own ports, whatever they are: a table or a plain notice.
    const TRun ports = RunTalyn({QStringLiteral("ports")});
    QCOMPARE(ports.Status, 0);
    QVERIFY(!ports.Out.isEmpty());
    QVERIFY(ports.Out.first().startsWith(QLatin1String("PORT ")) || ports.Out.first() == "No serial ports found.");
}

QTEST_GUILESS_MAIN(TCliTest)
#include "tst_cli.moc"
