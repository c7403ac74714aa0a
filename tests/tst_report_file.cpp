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
#include "TDeviceSimulator.h"
#include "TalynProcess.h"
#include "TestSupport.h"

namespace {

const QString Interrupted = QStringLiteral("Прервано пользователем!");

// A small file system of its own (tmpfs), so that a full disk and a
// read-only one are real. Mounting needs root, as the tests run on CI.
class TScratchMount {
public:
    TScratchMount(const QString& folder, int kilobytes, bool readOnly) : Folder(folder)
    {
        QDir().mkpath(folder);
        const QByteArray size = "size=" + QByteArray::number(kilobytes) + "k";
        Mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", readOnly ? MS_RDONLY : 0,
                          size.constData()) == 0;
        if (!Mounted) Error = QString::fromLocal8Bit(strerror(errno));
    }
    ~TScratchMount()
    {
        if (Mounted) ::umount2(QFile::encodeName(Folder).constData(), MNT_DETACH);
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
        if (line.isEmpty()) continue;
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
        if (Fd >= 0) ::close(Fd);
    }
    bool Held = false;

private:
    int Fd;
};

// Reads one channel of a running program as it comes.
class TChannelWatch {
public:
    TChannelWatch(QProcess& process, QProcess::ProcessChannel channel) : Process(process), Channel(channel) {}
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

}  // namespace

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

    std::unique_ptr<QTemporaryDir> Dir;
};

void TReportFileTest::init() { Dir = std::make_unique<QTemporaryDir>(); }

QString TReportFileTest::WritePackageFile(int pages)
{
    const QString path = Dir->filePath(QStringLiteral("line.fwp"));
    QString error;
    if (!WritePackage(path, SamplePackage(0x2C, 2 * 69, pages * 528, 7), &error))
        qFatal("cannot write %s: %s", qPrintable(path), qPrintable(error));
    return path;
}

void TReportFileTest::refusedBeforeAnyDevice_data()
{
    QTest::addColumn<QString>("report");  // relative to the test's folder, or absolute
    QTest::addColumn<QString>("why");     // %1: the test's folder
    QTest::addColumn<int>("devices");

    QTest::newRow("FIFO") << "fifo" << "it is not a regular file" << 1;
    QTest::newRow("FIFO, two devices") << "fifo" << "it is not a regular file" << 2;
    QTest::newRow("folder") << "." << "it is a folder" << 1;
    QTest::newRow("/dev/full") << "/dev/full" << "it is not a regular file" << 2;
    QTest::newRow("missing folder") << "nowhere/report.jsonl" << "the folder %1/nowhere does not exist" << 1;
    QTest::newRow("read-only file system")
        << "ro/report.jsonl" << "cannot write in the folder %1/ro: Read-only file system" << 2;
    QTest::newRow("the package") << "line.fwp" << "it is the package itself" << 1;
    QTest::newRow("the package, another spelling") << "./sub/../line.fwp" << "it is the package itself" << 2;
    QTest::newRow("the package through a symbolic link") << "link.jsonl" << "it is the package itself" << 1;
    QTest::newRow("the package through a hard link") << "hard.jsonl" << "it is the package itself" << 1;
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
    QVERIFY(::link(QFile::encodeName(package).constData(), QFile::encodeName(Dir->filePath("hard.jsonl")).constData()) ==
            0);
    TScratchMount readOnly(Dir->filePath("ro"), 64, true);
    QVERIFY2(readOnly.Mounted, qPrintable(readOnly.Error));
    const QByteArray packageBytes = FileBytes(package);

    std::vector<std::unique_ptr<TDeviceSimulator>> sims;
    QStringList arguments{QStringLiteral("update"), package, QStringLiteral("--report"),
                          QDir::isAbsolutePath(report) ? report : Dir->filePath(report)};
    for (int i = 0; i < devices; ++i) {
        sims.push_back(std::make_unique<TDeviceSimulator>());
        QVERIFY(sims.back()->Start());
        arguments << QStringLiteral("--port") << sims.back()->PortPath();
    }
    const TRun run = RunTalyn(arguments);
    QCOMPARE(run.Status, 1);
    QVERIFY2(run.Err.endsWith(QStringLiteral("talyn: cannot write the report %1: %2; no device was touched.\n")
                                  .arg(arguments.at(3), why.contains("%1") ? why.arg(folder) : why)),
             qPrintable(run.Err));
    for (const auto& sim : sims) QCOMPARE(sim->FrameCount("PFLASH"), 0);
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
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    TDeviceSimulator sim;
    QVERIFY(sim.Start());
    const QStringList arguments{QStringLiteral("info"), QStringLiteral("--port"), sim.PortPath(),
                                QStringLiteral("--report"), report};

    const TRun full = RunTalyn(arguments);
    QCOMPARE(full.Status, 1);
    QVERIFY2(full.Err.contains(QStringLiteral("talyn: cannot write to the report %1: No space left on device, nor to "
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

void TReportFileTest::lockHeldDuringStop_data()
{
    QTest::addColumn<bool>("twoDevices");
    QTest::newRow("one device, its record waiting for the lock") << false;
    QTest::newRow("a record waiting while another device runs") << true;
}

// Another program holds the report's lock. A record waits for it, but the
// stop is obeyed at once: the program ends, every device released, while
// the lock is still held (the test lets go of it only afterwards). The
// records that could not wait are kept whole in the fallback file.
void TReportFileTest::lockHeldDuringStop()
{
    QFETCH(bool, twoDevices);

    const int pages = 300;  // about 6 s at the line rate
    const QString package = WritePackageFile(pages);
    const QString report = Dir->filePath(QStringLiteral("report.jsonl"));
    THeldLock lock(report);
    QVERIFY(lock.Held);

    TSimOptions noBootLoader;  // fails as soon as the firmware step asks for the boot loader
    noBootLoader.RefuseCommand = "B";
    TSimOptions slow;
    slow.LineRate = 100000;
    TDeviceSimulator quick(noBootLoader), running(slow);
    QVERIFY(quick.Start());
    QVERIFY(running.Start());

    QStringList arguments{QStringLiteral("update"), package, QStringLiteral("--report"), report,
                          QStringLiteral("--port"), quick.PortPath()};
    if (twoDevices) arguments << QStringLiteral("--port") << running.PortPath();
    QProcess process;
    StartTalyn(process, arguments);
    QVERIFY(process.waitForStarted());
    // The quick device has ended (its record now waits for the lock), while
    // the other writes its pages.
    const QString ended = QStringLiteral("Обновление завершено с ошибками!");
    if (twoDevices) {
        TChannelWatch err(process, QProcess::StandardError);
        QTRY_VERIFY_WITH_TIMEOUT(err.Saw(quick.PortPath() + QStringLiteral(": ") + ended), TalynRunTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(running.FrameCount("w") >= 2, TalynRunTimeoutMs);
    } else {
        TChannelWatch out(process, QProcess::StandardOutput);
        QTRY_VERIFY_WITH_TIMEOUT(out.Saw(ended), TalynRunTimeoutMs);
    }
    QCOMPARE(::kill(pid_t(process.processId()), SIGTERM), 0);
    const TRun run = FinishTalyn(process);
    QVERIFY(lock.Held);  // still held: nothing waited for it

    QCOMPARE(run.Status, 1);
    QCOMPARE(FileBytes(report), QByteArray());
    const QString fallback = report + QStringLiteral(".unsent.jsonl");
    QVERIFY2(run.Err.contains(QStringLiteral("talyn: cannot write to the report %1: another program held its lock "
                                             "when the stop was asked; the record was kept in %2.")
                                  .arg(report, fallback)),
             qPrintable(run.Err));
    QString bad;
    const QList<QJsonObject> records = JsonLines(fallback, &bad);
    QVERIFY2(bad.isEmpty(), qPrintable(bad));
    QCOMPARE(records.size(), twoDevices ? 2 : 1);
    QCOMPARE(records[0].value("port").toString(), quick.PortPath());
    QCOMPARE(records[0].value("result").toString(), QStringLiteral("failed"));
    if (twoDevices) {
        QCOMPARE(records[1].value("port").toString(), running.PortPath());
        QCOMPARE(records[1].value("result").toString(), QStringLiteral("stopped"));
        QCOMPARE(records[1].value("failure").toString(), Interrupted);
        QVERIFY(int(running.Pages().size()) < pages);
        QTRY_VERIFY_WITH_TIMEOUT(running.Trace().back().Text == "X", 10000);  // released
    }
}

void TReportFileTest::oneDeviceNamedTwice_data()
{
    // %1: the device's path (/dev/pts/N), %2: the test's folder, %3: N, %4:
    // the device's path from the current folder (../../dev/pts/N)
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    QTest::newRow("the same path") << "%1" << "%1";
    // A port with a slash in it is a path from the current folder.
    QTest::newRow("a relative path and the path") << "%1" << "%4";
    QTest::newRow("a doubled slash") << "/dev//pts/%3" << "%1";
    QTest::newRow("a symbolic link") << "%2/link" << "%1";
    QTest::newRow("two links") << "%2/link" << "%2/other";
}

// One device named twice, under any two spellings, is a usage error that
// names both; no device is touched.
void TReportFileTest::oneDeviceNamedTwice()
{
    QFETCH(QString, first);
    QFETCH(QString, second);

    TDeviceSimulator sim;
    QVERIFY(sim.Start());
    const QString path = sim.PortPath();
    const QString number = path.section(QLatin1Char('/'), -1);
    QVERIFY(QFile::link(path, Dir->filePath("link")));
    QVERIFY(QFile::link(Dir->filePath("link"), Dir->filePath("other")));
    const auto spelled = [&](QString text) {
        return text.replace("%1", path)
            .replace("%2", Dir->path())
            .replace("%3", number)
            .replace("%4", QDir::current().relativeFilePath(path));
    };
    first = spelled(first);
    second = spelled(second);

    const TRun run = RunTalyn({QStringLiteral("info"), QStringLiteral("--port"), first, QStringLiteral("--port"), second});
    QCOMPARE(run.Status, 2);
    const QString error = first == second ? QStringLiteral("port '%1' is named twice").arg(first)
                                          : QStringLiteral("ports '%1' and '%2' are the same device, %3")
                                                .arg(first, second, path);
    QCOMPARE(run.Err, QStringLiteral("talyn: %1. Try 'talyn --help'.\n").arg(error));
    QCOMPARE(sim.FrameCount("PFLASH"), 0);

    // Named once through a link, the device is used as it is.
    const TRun once = RunTalyn({QStringLiteral("info"), QStringLiteral("--port"), Dir->filePath("other")});
    QCOMPARE(once.Status, 0);
    QVERIFY2(once.Out.contains(QStringLiteral("ЗЕЛТОРН Lite Version обнаружен на порту ") + path),
             qPrintable(once.Out.join('\n')));
}

void TReportFileTest::portHeldElsewhere_data()
{
    QTest::addColumn<bool>("byTalyn");  // held by another talyn, else by a plain lock
    QTest::addColumn<bool>("throughLink");
    QTest::newRow("a lock on the device") << false << false;
    QTest::newRow("another talyn") << true << false;
    QTest::newRow("another talyn, named through a link") << true << true;
}

// A port that another program holds is reported as busy, even to root, and
// the program that holds it goes on undisturbed.
void TReportFileTest::portHeldElsewhere()
{
    QFETCH(bool, byTalyn);
    QFETCH(bool, throughLink);

    const int pages = 200;
    const QString package = WritePackageFile(pages);
    TSimOptions slow;
    slow.LineRate = 100000;
    TDeviceSimulator sim(slow);
    QVERIFY(sim.Start());
    const QString path = sim.PortPath();
    QVERIFY(QFile::link(path, Dir->filePath("link")));

    std::unique_ptr<THeldLock> lock;
    QProcess holder;
    if (byTalyn) {
        StartTalyn(holder, {QStringLiteral("update"), package, QStringLiteral("--port"), path});
        QVERIFY(holder.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(sim.FrameCount("w") >= 1, TalynRunTimeoutMs);
    } else {
        lock = std::make_unique<THeldLock>(path);
        QVERIFY(lock->Held);
    }
    const int framesBefore = int(sim.Trace().size());
    const TRun second =
        RunTalyn({QStringLiteral("info"), QStringLiteral("--port"), throughLink ? Dir->filePath("link") : path});
    QCOMPARE(second.Status, 1);
    // The line names the holder: the other talyn, or this suite with its lock.
    const qint64 holderPid = byTalyn ? holder.processId() : QCoreApplication::applicationPid();
    const QString held = QStringLiteral("talyn: %1 is held by another program, %2: close the port there (or end it: "
                                        "kill %3), then try again.")
                             .arg(path, HolderText(holderPid))
                             .arg(holderPid);
    QVERIFY2(second.Err.split(QLatin1Char('\n')).contains(held), qPrintable(second.Err + "\nexpected: " + held));
    if (byTalyn) QVERIFY(HolderText(holderPid).startsWith(QLatin1String("talyn (process ")));
    if (!byTalyn) {
        QCOMPARE(int(sim.Trace().size()), framesBefore);
        return;
    }
    const TRun first = FinishTalyn(holder);
    QCOMPARE(first.Status, 0);
    QCOMPARE(first.Out.value(first.Out.size() - 2), QStringLiteral("ОБНОВЛЕНИЕ завершено успешно!"));
    QCOMPARE(int(sim.Pages().size()), pages);
}

QTEST_GUILESS_MAIN(TReportFileTest)
#include "tst_report_file.moc"
