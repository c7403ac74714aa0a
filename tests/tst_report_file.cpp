// The report file under pressure, against simulated devices: a path that
// cannot take records is refused before any device is touched, a full disk
// leaves no torn line behind, and another program's lock never holds up a
// stop. And the ports: one device named twice, under any spelling, and a
// port another program holds.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "PackageWriter.h"
#include "SideBySide.h"
#include "SignalProgram.h"
#include "TDeviceSimulator.h"
#include "TalynProcess.h"
#include "TestSupport.h"

namespace {

const QString Interrupted = QStringLiteral("Прервано пользователем!");

// A small file system of its own (tmpfs), so that a full disk and a
// read-only one are real. Mounting needs root, as the tests run on CI.
class TScratchMount {
public:
    TScratchMount(const QString& folder, int kilobytes, bool readOnly)
        : Folder(folder)
    {
        QDir().mkpath(folder);
        const QByteArray size = "size=" + QByteArray::number(kilobytes) + "k";
        Mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", readOnly ? MS_RDONLY : 0,
                      size.constData())
            == 0;
        if (!Mounted)
            Error = QString::fromLocal8Bit(strerror(errno));
    }
    ~TScratchMount()
    {
        if (Mounted)
            ::umount2(QFile::encodeName(Folder).constData(), MNT_DETACH);
    }
    bool Mounted = false;
    QString Error;

private:
    QString Folder;
};

// Every line of a file as a JSON object; an empty list and *bad set when a
// line is anything else.
QList<QJsonObject> JsonLines(const QString& path, QString* bad)
{
    QFile file(path);
    QList<QJsonObject> records;
    if (!file.open(QIODevice::ReadOnly)) {
        *bad = QStringLiteral("cannot open %1").arg(path);
        return {};
    }
    const QByteArray bytes = file.readAll();
    if (!bytes.isEmpty() && !bytes.endsWith('\n')) {
        *bad = QStringLiteral("%1 does not end with a line end").arg(path);
        return {};
    }
    for (const QByteArray& line : bytes.split('\n')) {
        if (line.isEmpty())
            continue;
        const QJsonDocument document = QJsonDocument::fromJson(line);
        if (!document.isObject()) {
            *bad = QStringLiteral("not a JSON object: ") + QString::fromUtf8(line);
            return {};
        }
        records << document.object();
    }
    return records;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An exclusive lock on a file, held by this process as another program would.
class THeldLock {
public:
    explicit THeldLock(const QString& path)
        : Fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NOCTTY | O_CLOEXEC, 0644))
    {
        Held = Fd >= 0 && ::flock(Fd, LOCK_EX | LOCK_NB) == 0;
    }
    ~THeldLock()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
    bool Held = false;

private:
    int Fd;
};

// Reads one channel of a running program as it comes.
class TChannelWatch {
public:
    TChannelWatch(QProcess& process, QProcess::ProcessChannel channel)
        : Process(process)
        , Channel(channel)
    {
    }
    bool Saw(const QString& text)
    {
        Process.setReadChannel(Channel);
        Seen += Process.readAll();
        return QString::fromUtf8(Seen).contains(text);
    }

private:
    QProcess& Process;
    QProcess::ProcessChannel Channel;
    QByteArray Seen;
};

// Writes the package of a line's runs, with pages of media, into folder.
bool WriteLinePackage(const QString& path, int pages, QString* error)
{
    return WritePackage(path, SamplePackage(0x2C, 2 * 69, pages * 528, 7), error);
}

// Waits until reached() holds, or timeoutMs have passed; else records the
// first thing that did not come about in *broken.
bool AwaitOrBreak(const std::function<bool()>& reached, int timeoutMs, const QString& what, QString* broken)
{
    if (QTest::qWaitFor(reached, timeoutMs))
        return true;
    *broken = QStringLiteral("not within %1 ms: %2").arg(timeoutMs).arg(what);
    return false;
}

// A row's run that ended early: its record, with why.
template <typename TRecord> TRecord Broken(TRecord record, const QString& what)
{
    record.Broken = what;
    return record;
}

// One stop asked for while another program holds the report's lock.
struct TLockRow {
    QByteArray Tag;
    bool TwoDevices;
};
using TLockRows = std::vector<TLockRow>;
TLockRows MakeLockRows()
{
    return { { "one device, its record waiting for the lock", false },
        { "a record waiting while another device runs", true } };
}
const TLockRows& LockRows() { return MadeOnce<MakeLockRows>(); }
constexpr int LockRunPages = 300; // about 6 s at the line rate

struct TLockRecord {
    QString Broken; // the first thing that did not come about; empty when the run went through
    QString Report;
    QString QuickPort;
    QString RunningPort;
    TRun Run;
    bool StillHeld = false; // the lock, once the program had ended
    QByteArray ReportBytes;
    QString FallbackBad;
    QList<QJsonObject> Fallback; // the fallback file's records
    int RunningPages = 0;
    bool RunningReleased = false; // the running device received "X" last within 10 s
};

TLockRecord RunLockRow(const TLockRow& row)
{
    TLockRecord record;
    QTemporaryDir dir;
    QString error;
    const QString package = dir.filePath(QStringLiteral("line.fwp"));
    if (!dir.isValid() || !WriteLinePackage(package, LockRunPages, &error))
        return Broken(std::move(record), QStringLiteral("cannot write %1: %2").arg(package, error));
    record.Report = dir.filePath(QStringLiteral("report.jsonl"));
    THeldLock lock(record.Report);
    if (!lock.Held)
        return Broken(std::move(record), QStringLiteral("the report's lock was not taken"));

    TSimOptions noBootLoader; // fails as soon as the firmware step asks for the boot loader
    noBootLoader.RefuseCommand = "B";
    TSimOptions slow;
    slow.LineRate = 100000;
    TDeviceSimulator quick(noBootLoader), running(slow);
    if (!quick.Start() || !running.Start())
        return Broken(std::move(record), QStringLiteral("a simulated device did not start"));
    record.QuickPort = quick.PortPath();
    record.RunningPort = running.PortPath();

    QStringList arguments { QStringLiteral("update"), package, QStringLiteral("--report"), record.Report,
        QStringLiteral("--port"), quick.PortPath() };
    if (row.TwoDevices)
        arguments << QStringLiteral("--port") << running.PortPath();
    QProcess process;
    StartTalyn(process, arguments);
    if (!process.waitForStarted())
        return Broken(std::move(record), QStringLiteral("talyn did not start"));
    // The quick device has ended (its record now waits for the lock), while
    // the other writes its pages.
    const QString ended = QStringLiteral("Обновление завершено с ошибками!");
    if (row.TwoDevices) {
        TChannelWatch err(process, QProcess::StandardError);
        const QString quickEnded = quick.PortPath() + QStringLiteral(": ") + ended;
        if (!AwaitOrBreak([&] { return err.Saw(quickEnded); }, TalynRunTimeoutMs,
                QStringLiteral("standard error says \"%1\"").arg(quickEnded), &record.Broken)
            || !AwaitOrBreak([&] { return running.FrameCount("w") >= 2; }, TalynRunTimeoutMs,
                QStringLiteral("the running device received two pages"), &record.Broken))
            return record;
    } else {
        TChannelWatch out(process, QProcess::StandardOutput);
        if (!AwaitOrBreak([&] { return out.Saw(ended); }, TalynRunTimeoutMs,
                QStringLiteral("standard output says \"%1\"").arg(ended), &record.Broken))
            return record;
    }
    // A program that has already ended has no process id to signal.
    if (process.processId() <= 0)
        return Broken(std::move(record), QStringLiteral("talyn ended before the stop was asked"));
    if (SignalProgram(process, SIGTERM) != 0)
        return Broken(std::move(record), QStringLiteral("talyn could not be told to stop"));
    record.Run = FinishTalyn(process);
    record.StillHeld = lock.Held;
    record.ReportBytes = FileBytes(record.Report);
    record.Fallback = JsonLines(record.Report + QStringLiteral(".unsent.jsonl"), &record.FallbackBad);
    record.RunningPages = int(running.Pages().size());
    if (row.TwoDevices)
        record.RunningReleased = QTest::qWaitFor(
            [&running] { return !running.Trace().empty() && running.Trace().back().Text == "X"; }, 10000);
    return record;
}

// One device named twice on one command line.
struct TTwiceRow {
    QByteArray Tag;
    // %1: the device's path (/dev/pts/N), %2: the row's folder, %3: N, %4:
    // the device's path from the current folder (../../dev/pts/N)
    QString First;
    QString Second;
};
using TTwiceRows = std::vector<TTwiceRow>;
TTwiceRows MakeTwiceRows()
{
    return {
        { "the same path", "%1", "%1" },
        // A port with a slash in it is a path from the current folder.
        { "a relative path and the path", "%1", "%4" },
        { "a doubled slash", "/dev//pts/%3", "%1" },
        { "a symbolic link", "%2/link", "%1" },
        { "two links", "%2/link", "%2/other" },
    };
}
const TTwiceRows& TwiceRows() { return MadeOnce<MakeTwiceRows>(); }

struct TTwiceRecord {
    QString Broken; // the first thing that did not come about; empty when the run went through
    QString Path; // the device's
    QString First; // the two spellings, spelled out
    QString Second;
    TRun Run;
    int Searches = 0; // the device's "PFLASH" frames after that run
    QString Other; // the second link's path
    TRun Once; // named once through a link
};

TTwiceRecord RunTwiceRow(const TTwiceRow& row)
{
    TTwiceRecord record;
    QTemporaryDir dir;
    TDeviceSimulator sim;
    if (!dir.isValid() || !sim.Start())
        return Broken(std::move(record), QStringLiteral("the simulated device did not start"));
    record.Path = sim.PortPath();
    const QString number = record.Path.section(QLatin1Char('/'), -1);
    record.Other = dir.filePath("other");
    if (!QFile::link(record.Path, dir.filePath("link")) || !QFile::link(dir.filePath("link"), record.Other))
        return Broken(std::move(record), QStringLiteral("the links to the device were not made"));
    const auto spelled = [&](QString text) {
        return text.replace("%1", record.Path)
            .replace("%2", dir.path())
            .replace("%3", number)
            .replace("%4", QDir::current().relativeFilePath(record.Path));
    };
    record.First = spelled(row.First);
    record.Second = spelled(row.Second);

    record.Run = RunTalyn({ QStringLiteral("info"), QStringLiteral("--port"), record.First,
        QStringLiteral("--port"), record.Second });
    record.Searches = sim.FrameCount("PFLASH");
    record.Once = RunTalyn({ QStringLiteral("info"), QStringLiteral("--port"), record.Other });
    return record;
}

// One port held by another program while talyn asks for it.
struct THeldRow {
    QByteArray Tag;
    bool ByTalyn; // held by another talyn, else by a plain lock
    bool ThroughLink;
};
using THeldRows = std::vector<THeldRow>;
THeldRows MakeHeldRows()
{
    return { { "a lock on the device", false, false }, { "another talyn", true, false },
        { "another talyn, named through a link", true, true } };
}
const THeldRows& HeldRows() { return MadeOnce<MakeHeldRows>(); }
constexpr int HeldRunPages = 200;

struct THeldRecord {
    QString Broken; // the first thing that did not come about; empty when the run went through
    QString Path; // the device's
    qint64 HolderPid = 0;
    QString HolderText; // as told while it held the port
    TRun Second; // the run refused the port
    int FramesBefore = 0; // the device's, before the second run, and after it
    int FramesAfter = 0;
    TRun First; // the holder's own run
    int Pages = 0;
};

THeldRecord RunHeldRow(const THeldRow& row)
{
    THeldRecord record;
    QTemporaryDir dir;
    QString error;
    const QString package = dir.filePath(QStringLiteral("line.fwp"));
    if (!dir.isValid() || !WriteLinePackage(package, HeldRunPages, &error))
        return Broken(std::move(record), QStringLiteral("cannot write %1: %2").arg(package, error));
    TSimOptions slow;
    slow.LineRate = 100000;
    TDeviceSimulator sim(slow);
    if (!sim.Start())
        return Broken(std::move(record), QStringLiteral("the simulated device did not start"));
    record.Path = sim.PortPath();
    if (!QFile::link(record.Path, dir.filePath("link")))
        return Broken(std::move(record), QStringLiteral("the link to the device was not made"));

    std::unique_ptr<THeldLock> lock;
    QProcess holder;
    if (row.ByTalyn) {
        StartTalyn(holder, { QStringLiteral("update"), package, QStringLiteral("--port"), record.Path });
        if (!holder.waitForStarted())
            return Broken(std::move(record), QStringLiteral("the holding talyn did not start"));
        if (!AwaitOrBreak([&sim] { return sim.FrameCount("w") >= 1; }, TalynRunTimeoutMs,
                QStringLiteral("the device received a page from the holding talyn"), &record.Broken))
            return record;
    } else {
        lock = std::make_unique<THeldLock>(record.Path);
        if (!lock->Held)
            return Broken(std::move(record), QStringLiteral("the device's lock was not taken"));
    }
    record.FramesBefore = int(sim.Trace().size());
    record.Second = RunTalyn({ QStringLiteral("info"), QStringLiteral("--port"),
        row.ThroughLink ? dir.filePath("link") : record.Path });
    record.FramesAfter = int(sim.Trace().size());
    // The holder: the other talyn, or this suite with its lock.
    record.HolderPid = row.ByTalyn ? holder.processId() : QCoreApplication::applicationPid();
    record.HolderText = HolderText(record.HolderPid);
    if (!row.ByTalyn)
        return record;
    record.First = FinishTalyn(holder);
    record.Pages = int(sim.Pages().size());
    return record;
}

} // namespace

class TReportFileTest : public QObject {
    Q_OBJECT

private slots:
    void init();

    void refusedBeforeAnyDevice_data();
    void refusedBeforeAnyDevice();
    void fullDiskLeavesNoTornRecord();
    void lockHeldDuringStop_data();
    void lockHeldDuringStop();

    void oneDeviceNamedTwice_data();
    void oneDeviceNamedTwice();
    void portHeldElsewhere_data();
    void portHeldElsewhere();

private:
    QString WritePackageFile(int pages);

    TRowRecords<TLockRecord> LockRuns;
    TRowRecords<TTwiceRecord> TwiceRuns;
    TRowRecords<THeldRecord> HeldRuns;

    std::unique_ptr<QTemporaryDir> Dir;
};

void TReportFileTest::init() { Dir = std::make_unique<QTemporaryDir>(); }

QString TReportFileTest::WritePackageFile(int pages)
{
    const QString path = Dir->filePath(QStringLiteral("line.fwp"));
    QString error;
    if (!WriteLinePackage(path, pages, &error))
        qFatal("cannot write %s: %s", qPrintable(path), qPrintable(error));
    return path;
}

void TReportFileTest::refusedBeforeAnyDevice_data()
{
    QTest::addColumn<QString>("report"); // relative to the test's folder, or absolute
    QTest::addColumn<QString>("why"); // %1: the test's folder
    QTest::addColumn<int>("devices");

    QTest::newRow("FIFO") << "fifo"
                          << "it is not a regular file" << 1;
    QTest::newRow("FIFO, two devices") << "fifo"
                                       << "it is not a regular file" << 2;
    QTest::newRow("folder") << "."
                            << "it is a folder" << 1;
    QTest::newRow("/dev/full") << "/dev/full"
                               << "it is not a regular file" << 2;
    QTest::newRow("missing folder") << "nowhere/report.jsonl"
                                    << "the folder %1/nowhere does not exist" << 1;
    QTest::newRow("read-only file system") << "ro/report.jsonl"
                                           << "cannot write in the folder %1/ro: Read-only file system" << 2;
    QTest::newRow("the package") << "line.fwp"
                                 << "it is the package itself" << 1;
    QTest::newRow("the package, another spelling") << "./sub/../line.fwp"
                                                   << "it is the package itself" << 2;
    QTest::newRow("the package through a symbolic link") << "link.jsonl"
                                                         << "it is the package itself" << 1;
    QTest::newRow("the package through a hard link") << "hard.jsonl"
                                                     << "it is the package itself" << 1;
}

// The report is looked at before any device: the run ends at once with the
// reason, status 1, and no frame reaches a device.
void TReportFileTest::refusedBeforeAnyDevice()
{
    QFETCH(QString, report);
    QFETCH(QString, why);
    QFETCH(int, devices);

    const QString package = WritePackageFile(2);
    const QString folder = Dir->path();
    QVERIFY(::mkfifo(QFile::encodeName(Dir->filePath("fifo")).constData(), 0600) == 0);
    QVERIFY(QDir(folder).mkdir("sub"));
    QVERIFY(QFile::link(package, Dir->filePath("link.jsonl")));
    QVERIFY(::link(QFile::encodeName(package).constData(),
                QFile::encodeName(Dir->filePath("hard.jsonl")).constData())
        == 0);
    TScratchMount readOnly(Dir->filePath("ro"), 64, true);
    QVERIFY2(readOnly.Mounted, qPrintable(readOnly.Error));
    const QByteArray packageBytes = FileBytes(package);

    std::vector<std::unique_ptr<TDeviceSimulator>> sims;
    QStringList arguments { QStringLiteral("update"), package, QStringLiteral("--report"),
        QDir::isAbsolutePath(report) ? report : Dir->filePath(report) };
    for (int i = 0; i < devices; ++i) {
        sims.push_back(std::make_unique<TDeviceSimulator>());
        QVERIFY(sims.back()->Start());
        arguments << QStringLiteral("--port") << sims.back()->PortPath();
    }
    const TRun run = RunTalyn(arguments);
    QCOMPARE(run.Status, 1);
    QVERIFY2(
        run.Err.endsWith(QStringLiteral("talyn: cannot write the report %1: %2; no device was touched.\n")
                             .arg(arguments.at(3), why.contains("%1") ? why.arg(folder) : why)),
        qPrintable(run.Err));
    for (const auto& sim : sims)
        QCOMPARE(sim->FrameCount("PFLASH"), 0);
    QCOMPARE(FileBytes(package), packageBytes);
}

// A record that meets a full disk half-way is cut back out: the file is as
// it was. Once there is room again, the next record goes in on a line of its
// own, although the file did not end with a line end.
void TReportFileTest::fullDiskLeavesNoTornRecord()
{
    const QString disk = Dir->filePath(QStringLiteral("disk"));
    TScratchMount mount(disk, 64, false);
    QVERIFY2(mount.Mounted, qPrintable(mount.Error));
    const QString report = disk + QStringLiteral("/report.jsonl");
    // One record without its line end, filling a page of the disk but for
    // 100 bytes; a run's record is several times that.
    QByteArray seed = R"({"seed":")";
    seed += QByteArray(4096 - 100 - seed.size() - 2, 'x') + "\"}";
    WriteFile(report, seed);
    {
        QFile filler(disk + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, '\0');
        while (filler.write(block) == block.size() && filler.flush()) { }
    }
    TDeviceSimulator sim;
    QVERIFY(sim.Start());
    const QStringList arguments { QStringLiteral("info"), QStringLiteral("--port"), sim.PortPath(),
        QStringLiteral("--report"), report };

    const TRun full = RunTalyn(arguments);
    QCOMPARE(full.Status, 1);
    QVERIFY2(full.Err.contains(
                 QStringLiteral("talyn: cannot write to the report %1: No space left on device, nor to "
                                "%1.unsent.jsonl: No space left on device; the record: {")
                     .arg(report)),
        qPrintable(full.Err));
    QCOMPARE(FileBytes(report), seed);

    QVERIFY(QFile::remove(disk + QStringLiteral("/filler")));
    const TRun freed = RunTalyn(arguments);
    QCOMPARE(freed.Status, 0);
    QString bad;
    const QList<QJsonObject> records = JsonLines(report, &bad);
    QVERIFY2(bad.isEmpty(), qPrintable(bad));
    QCOMPARE(records.size(), 2);
    QVERIFY(records[0].contains("seed"));
    QCOMPARE(records[1].value("command").toString(), QStringLiteral("info"));
    QCOMPARE(records[1].value("result").toString(), QStringLiteral("ok"));
}

void TReportFileTest::lockHeldDuringStop_data() { AddRowIndexes(LockRows()); }

// Another program holds the report's lock. A record waits for it, but the
// stop is obeyed at once: the program ends, every device released, while
// the lock is still held (the test lets go of it only afterwards). The
// records that could not wait are kept whole in the fallback file. The rows
// run side by side, each with its own devices, report and lock.
void TReportFileTest::lockHeldDuringStop()
{
    QFETCH(int, row);
    const bool twoDevices = LockRows().at(size_t(row)).TwoDevices;
    const TLockRecord& record = LockRuns.Of(row, LockRows(), RunLockRow);
    QVERIFY2(record.Broken.isEmpty(), qPrintable(record.Broken));
    const TRun& run = record.Run;
    const QString& report = record.Report;
    QVERIFY(record.StillHeld); // still held: nothing waited for it

    QCOMPARE(run.Status, 1);
    QCOMPARE(record.ReportBytes, QByteArray());
    const QString fallback = report + QStringLiteral(".unsent.jsonl");
    QVERIFY2(
        run.Err.contains(QStringLiteral("talyn: cannot write to the report %1: another program held its lock "
                                        "when the stop was asked; the record was kept in %2.")
                             .arg(report, fallback)),
        qPrintable(run.Err));
    QVERIFY2(record.FallbackBad.isEmpty(), qPrintable(record.FallbackBad));
    const QList<QJsonObject>& records = record.Fallback;
    QCOMPARE(records.size(), twoDevices ? 2 : 1);
    QCOMPARE(records[0].value("port").toString(), record.QuickPort);
    QCOMPARE(records[0].value("result").toString(), QStringLiteral("failed"));
    if (twoDevices) {
        QCOMPARE(records[1].value("port").toString(), record.RunningPort);
        QCOMPARE(records[1].value("result").toString(), QStringLiteral("stopped"));
        QCOMPARE(records[1].value("failure").toString(), Interrupted);
        QVERIFY(record.RunningPages < LockRunPages);
        QVERIFY2(
            record.RunningReleased, "the running device did not receive \"X\" last within 10 s"); // released
    }
}

void TReportFileTest::oneDeviceNamedTwice_data() { AddRowIndexes(TwiceRows()); }

// One device named twice, under any two spellings, is a usage error that
// names both; no device is touched. The rows run side by side, each with its
// own device and links.
void TReportFileTest::oneDeviceNamedTwice()
{
    QFETCH(int, row);
    const TTwiceRecord& record = TwiceRuns.Of(row, TwiceRows(), RunTwiceRow);
    QVERIFY2(record.Broken.isEmpty(), qPrintable(record.Broken));
    const QString& first = record.First;
    const QString& second = record.Second;

    const TRun& run = record.Run;
    QCOMPARE(run.Status, 2);
    const QString error = first == second
        ? QStringLiteral("port '%1' is named twice").arg(first)
        : QStringLiteral("ports '%1' and '%2' are the same device, %3").arg(first, second, record.Path);
    QCOMPARE(run.Err, QStringLiteral("talyn: %1. Try 'talyn --help'.\n").arg(error));
    QCOMPARE(record.Searches, 0);

    // Named once through a link, the device is used as it is.
    const TRun& once = record.Once;
    QCOMPARE(once.Status, 0);
    QVERIFY2(once.Out.contains(QStringLiteral("ЗЕЛТОРН Lite Version обнаружен на порту ") + record.Path),
        qPrintable(once.Out.join('\n')));
}

void TReportFileTest::portHeldElsewhere_data() { AddRowIndexes(HeldRows()); }

// A port that another program holds is reported as busy, even to root, and
// the program that holds it goes on undisturbed. The rows run side by side,
// each with its own device and holder.
void TReportFileTest::portHeldElsewhere()
{
    QFETCH(int, row);
    const bool byTalyn = HeldRows().at(size_t(row)).ByTalyn;
    const THeldRecord& record = HeldRuns.Of(row, HeldRows(), RunHeldRow);
    QVERIFY2(record.Broken.isEmpty(), qPrintable(record.Broken));

    const TRun& second = record.Second;
    QCOMPARE(second.Status, 1);
    // The line names the holder: the other talyn, or this suite with its lock.
    const qint64 holderPid = record.HolderPid;
    const QString held
        = QStringLiteral("talyn: %1 is held by another program, %2: close the port there (or end it: "
                         "kill %3), then try again.")
              .arg(record.Path, record.HolderText)
              .arg(holderPid);
    QVERIFY2(
        second.Err.split(QLatin1Char('\n')).contains(held), qPrintable(second.Err + "\nexpected: " + held));
    if (byTalyn)
        QVERIFY(record.HolderText.startsWith(QLatin1String("talyn (process ")));
    if (!byTalyn) {
        QCOMPARE(record.FramesAfter, record.FramesBefore);
        return;
    }
    const TRun& first = record.First;
    QCOMPARE(first.Status, 0);
    QCOMPARE(first.Out.value(first.Out.size() - 2), QStringLiteral("ОБНОВЛЕНИЕ завершено успешно!"));
    QCOMPARE(record.Pages, HeldRunPages);
}

QTEST_GUILESS_MAIN(TReportFileTest)
#include "tst_report_file.moc"
