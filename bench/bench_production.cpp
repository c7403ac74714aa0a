// The production line against simulated devices at the real line rate
// (100,000 bytes/s), each run the real `talyn` program with --report:
//   (a) four devices updated at once beside one device alone, in the same
//       run, and the CPU time of the program that served the four;
//   (b) --skip-unchanged on a device that already holds the media image and
//       on one that holds another: the media step beside the least the line
//       allows for writing the image;
//   (c) verify of a 16 Mbit image (4,096 pages of 528 bytes) beside the same
//       least time of writing it;
//   (d) an update of a 16 Mbit image cut off by a power cut at 90 % of its
//       pages, then the update again with --skip-unchanged on the device
//       restarted from what it kept: its media step beside that least time;
//   (e) many devices (64) updated at once beside one device alone, in the
//       same run, and the CPU time of the program that served them;
//   (f) the resident memory of the program with a 64 Mbit image (8192 pages
//       of 1056 bytes) on every one of those devices: its peak, taken when
//       every device is writing its pages and the run is then stopped.
// Usage: bench_production [--pages N] [--verify-pages N] [--cut-pages N] [--fleet N] [--fleet-pages N]
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <thread>
#include <fcntl.h>
#include <memory>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "PackageWriter.h"
#include "SimFiles.h"
#include "TDeviceSimulator.h"
#include "link/TLink.h"
#include "link/Protocol.h"

namespace {
using TClock = std::chrono::steady_clock;

constexpr int Density = 0x2C;  // 528-byte pages
constexpr int PageBytes = 528;
constexpr int LineRate = 100000;
constexpr int FirmwareBytes = 445 * FirmwareBlockSize;

struct TProgramRun {
    bool Ok = false;
    int Status = -1;
    double Seconds = 0;
    double CpuSeconds = 0;        // user + system of the program
    long MaxRssKb = 0;            // its peak resident memory
    std::vector<QJsonObject> Records;  // its report lines
};

double Seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

// Runs talyn with the arguments and a report of its own; its output goes to
// a file that is shown when the run fails. whileRunning, when given, is
// called with the program's process id once it runs.
TProgramRun RunTalyn(const QStringList& arguments, const QTemporaryDir& dir, bool expectSuccess = true,
                     const std::function<void(pid_t)>& whileRunning = {})
{
    static int runs = 0;
    const QString report = dir.filePath(QStringLiteral("report-%1.jsonl").arg(++runs));
    const QString output = dir.filePath(QStringLiteral("output-%1.txt").arg(runs));
    std::vector<QByteArray> words{QByteArray(TALYN_CLI_PATH)};
    for (const QString& argument : arguments + QStringList{QStringLiteral("--report"), report})
        words.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    TProgramRun run;
    const auto t0 = TClock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = ::open(QFile::encodeName(output).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (pid > 0 && whileRunning) whileRunning(pid);
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return run;
    run.MaxRssKb = usage.ru_maxrss;
    run.Seconds = std::chrono::duration<double>(TClock::now() - t0).count();
    run.CpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Ok = (run.Status == 0) == expectSuccess;
    QFile file(report);
    if (file.open(QIODevice::ReadOnly))
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.isEmpty()) run.Records.push_back(QJsonDocument::fromJson(line).object());
    if (!run.Ok) {
        QFile shown(output);
        shown.open(QIODevice::ReadOnly);
        std::fprintf(stderr, "talyn %s ended with %d:\n%s\n", qPrintable(arguments.join(' ')), run.Status,
                     shown.readAll().constData());
    }
    return run;
}

// Simulated devices at the line rate; their ports as --port arguments.
struct TDevices {
    std::vector<std::unique_ptr<TDeviceSimulator>> Sims;
    QStringList PortArguments;

    bool Start(int count, const QByteArray& flash = {}) { return Start(count, Options(flash)); }
    static TSimOptions Options(const QByteArray& flash = {})
    {
        TSimOptions options;
        options.LineRate = LineRate;
        options.FlashContents = flash;
        return options;
    }
    bool Start(int count, const TSimOptions& options, const QString& statePath = {})
    {
        for (int i = 0; i < count; ++i) {
            Sims.push_back(std::make_unique<TDeviceSimulator>(options));
            Sims.back()->SetStateFile(statePath);
            if (!Sims.back()->Start()) return false;
            PortArguments << QStringLiteral("--port") << Sims.back()->PortPath();
        }
        return true;
    }
};

// The least time of the media step when it writes every page: the "X" wait
// that always runs out, then "PFLASH", "n", "c" and each page's write frame,
// its CR, the read-back frame and the page in hex, on the line.
double MediaWriteMinimumSeconds(int pages)
{
    const auto frame = [](qint64 text) { return text + 2; };  // ESC text CR
    qint64 bytes = frame(6) + 1 + frame(1) + 7 + frame(1) + 2;
    bytes += qint64(pages) *
             (frame(1 + 2 * (PageHeaderSize + PageBytes)) + 1 + frame(1 + 2 * PageHeaderSize) + 2 * PageBytes);
    return TDeviceTimings().ReplyTimeoutMs / 1000.0 + double(bytes) / LineRate;
}

// The processors this process and the programs it starts may run on (taskset
// narrows them), which is what the devices share, not how many the machine has.
int UsableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return int(sysconf(_SC_NPROCESSORS_ONLN));
    return CPU_COUNT(&set);
}

double StepSeconds(const QJsonObject& record, const char* step)
{
    return record.value(QStringLiteral("step_ms")).toObject().value(QLatin1String(step)).toDouble(-1000) / 1000.0;
}

QString WritePackageFile(const QTemporaryDir& dir, const QString& name, int pages, uint32_t seed,
                         QByteArray* media = nullptr)
{
    const TPackageContents contents = SamplePackage(Density, FirmwareBytes, pages * PageBytes, seed);
    if (media) *media = contents.Sections.at(1).second;
    const QString path = dir.filePath(name);
    return WritePackage(path, contents) ? path : QString();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption pagesOption(QStringLiteral("pages"), QStringLiteral("media pages of (a) and (b)"),
                                         QStringLiteral("N"), QStringLiteral("1024"));
    const QCommandLineOption verifyOption(QStringLiteral("verify-pages"), QStringLiteral("media pages of (c)"),
                                          QStringLiteral("N"), QStringLiteral("4096"));
    const QCommandLineOption cutOption(QStringLiteral("cut-pages"), QStringLiteral("media pages of (d)"),
                                       QStringLiteral("N"), QStringLiteral("4096"));
    const QCommandLineOption fleetOption(QStringLiteral("fleet"), QStringLiteral("devices at once of (e) and (f)"),
                                         QStringLiteral("N"), QStringLiteral("64"));
    const QCommandLineOption fleetPagesOption(QStringLiteral("fleet-pages"), QStringLiteral("media pages of (e)"),
                                              QStringLiteral("N"), QStringLiteral("256"));
    const QCommandLineOption partsOption(QStringLiteral("parts"), QStringLiteral("the parts to run, e.g. ef"),
                                         QStringLiteral("LETTERS"), QStringLiteral("abcdef"));
    parser.addOptions({pagesOption, verifyOption, cutOption, fleetOption, fleetPagesOption, partsOption});
    parser.process(app);
    const int pages = parser.value(pagesOption).toInt();
    const int verifyPages = parser.value(verifyOption).toInt();
    const int cutPages = parser.value(cutOption).toInt();
    const int fleetSize = parser.value(fleetOption).toInt();
    const int fleetPages = parser.value(fleetPagesOption).toInt();
    const QString parts = parser.value(partsOption);
    const bool knownParts = parts.contains(QRegularExpression(QStringLiteral("^[a-f]+$")));
    if (pages <= 0 || verifyPages <= 0 || cutPages < 10 || fleetSize <= 0 || fleetPages <= 0 || !knownParts)
        return 2;
    const auto wants = [&parts](char part) { return parts.contains(QLatin1Char(part)); };
    QTemporaryDir dir;
    QByteArray media;
    const QString package = WritePackageFile(dir, QStringLiteral("line.fwp"), pages, 1, &media);
    if (package.isEmpty()) return 1;
    double load[1] = {0};
    getloadavg(load, 1);
    std::printf("bench_production: talyn against talyn-sim at %d bytes/s; firmware %d blocks, media %d pages of %d "
                "bytes; %d processors to run on, load %.2f\n",
                LineRate, FirmwareBytes / FirmwareBlockSize, pages, PageBytes, UsableProcessors(),
                load[0]);

    if (wants('a')) {
        // (a) one alone, then four at once, on the same package.
        TDevices one, four;
        if (!one.Start(1) || !four.Start(4)) return 1;
        const TProgramRun alone = RunTalyn(QStringList{QStringLiteral("update"), package} + one.PortArguments, dir);
        const TProgramRun fleet = RunTalyn(QStringList{QStringLiteral("update"), package} + four.PortArguments, dir);
        if (!alone.Ok || !fleet.Ok || fleet.Records.size() != 4) return 1;
        std::printf("(a) one device alone: %.2f s; four at once: %.2f s; ratio %.3f (target <= 1.15)\n", alone.Seconds,
                    fleet.Seconds, fleet.Seconds / alone.Seconds);
        std::printf("    CPU of talyn: one device %.3f s (%.2f %% of its time); four devices %.3f s (%.2f %% of one core)\n",
                    alone.CpuSeconds, 100 * alone.CpuSeconds / alone.Seconds, fleet.CpuSeconds,
                    100 * fleet.CpuSeconds / fleet.Seconds);
    }

    if (wants('b')) {
        // (b) --skip-unchanged on a device holding the image, and on one holding another.
        const double writing = MediaWriteMinimumSeconds(pages);
        QByteArray other;
        if (WritePackageFile(dir, QStringLiteral("other.fwp"), pages, 2, &other).isEmpty()) return 1;
        for (const auto& [what, flash, target] : {std::tuple<const char*, QByteArray, double>{"equal", media, 0.55},
                                                  std::tuple<const char*, QByteArray, double>{"different", other, 1.55}}) {
            TDevices device;
            if (!device.Start(1, flash)) return 1;
            const TProgramRun run = RunTalyn(QStringList{QStringLiteral("update"), package, QStringLiteral("--skip-unchanged")} +
                                                 device.PortArguments,
                                             dir);
            if (!run.Ok || run.Records.size() != 1) return 1;
            const double step = StepSeconds(run.Records.front(), "media");
            std::printf("(b) --skip-unchanged, %s device: media step %.2f s; least time of writing it %.2f s; ratio %.3f "
                        "(target <= %.2f); whole update %.2f s\n",
                        what, step, writing, step / writing, target, run.Seconds);
        }
    }

    if (wants('c')) {
        // (c) verify of a 16 Mbit image on a device that holds it.
        QByteArray chip;
        const QString full = WritePackageFile(dir, QStringLiteral("full.fwp"), verifyPages, 3, &chip);
        TDevices holder;
        if (full.isEmpty() || !holder.Start(1, chip)) return 1;
        const TProgramRun verify = RunTalyn(QStringList{QStringLiteral("verify"), full} + holder.PortArguments, dir);
        if (!verify.Ok || verify.Records.size() != 1) return 1;
        const double verifyStep = StepSeconds(verify.Records.front(), "verify");
        const double verifyWriting = MediaWriteMinimumSeconds(verifyPages);
        std::printf("(c) verify, %d pages: verify step %.2f s; least time of writing them %.2f s; ratio %.3f (target <= "
                    "0.55); whole command %.2f s, CPU %.3f s\n",
                    verifyPages, verifyStep, verifyWriting, verifyStep / verifyWriting, verify.Seconds, verify.CpuSeconds);
    }

    if (wants('d')) {
        // (d) the power fails at the write of the page at 90 %; the device comes
        // back with what it kept, and the update runs again, skipping what is right.
        const QString cutPackage = WritePackageFile(dir, QStringLiteral("cut.fwp"), cutPages, 4);
        const QString state = dir.filePath(QStringLiteral("device.state"));
        TSimOptions cutOptions = TDevices::Options();
        cutOptions.PowerCut.Command = "w";
        cutOptions.PowerCut.Nth = cutPages * 9 / 10 + 1;
        TDevices cut;
        if (cutPackage.isEmpty() || !cut.Start(1, cutOptions, state)) return 1;
        const TProgramRun cutRun = RunTalyn(QStringList{QStringLiteral("update"), cutPackage} + cut.PortArguments, dir, false);
        TSimOptions restarted = TDevices::Options();
        QString error;
        if (!cutRun.Ok || !LoadSimState(state, restarted, error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        TDevices again;
        if (!again.Start(1, restarted)) return 1;
        const TProgramRun resumed = RunTalyn(QStringList{QStringLiteral("update"), cutPackage, QStringLiteral("--skip-unchanged")} +
                                                 again.PortArguments,
                                             dir);
        if (!resumed.Ok || resumed.Records.size() != 1) return 1;
        const double resumedStep = StepSeconds(resumed.Records.front(), "media");
        const double cutWriting = MediaWriteMinimumSeconds(cutPages);
        const int unchanged = resumed.Records.front().value(QStringLiteral("images")).toArray().last().toObject()
                                  .value(QStringLiteral("pages_unchanged")).toInt();
        std::printf("(d) power cut at page %d of %d, then update --skip-unchanged: %d pages found right; media step %.2f s; "
                    "least time of writing them all %.2f s; ratio %.3f (target <= 0.20); whole update %.2f s\n",
                    cutOptions.PowerCut.Nth, cutPages, unchanged, resumedStep, cutWriting, resumedStep / cutWriting,
                    resumed.Seconds);
    }

    if (wants('e')) {
        // (e) one device alone, then fleetSize at once, on the same package.
        const QString fleetPackage = WritePackageFile(dir, QStringLiteral("fleet.fwp"), fleetPages, 6);
        TDevices single, crowd;
        if (fleetPackage.isEmpty() || !single.Start(1) || !crowd.Start(fleetSize)) return 1;
        const TProgramRun lone = RunTalyn(QStringList{QStringLiteral("update"), fleetPackage} + single.PortArguments, dir);
        const TProgramRun many = RunTalyn(QStringList{QStringLiteral("update"), fleetPackage} + crowd.PortArguments, dir);
        if (!lone.Ok || !many.Ok || int(many.Records.size()) != fleetSize) return 1;
        std::printf("(e) %d media pages: one device alone %.2f s; %d at once %.2f s; ratio %.3f (target <= 1.15)\n",
                    fleetPages, lone.Seconds, fleetSize, many.Seconds, many.Seconds / lone.Seconds);
        std::printf("    CPU of talyn for the %d: %.2f s (%.1f %% of one core); its peak resident memory %.1f MB\n", fleetSize,
                    many.CpuSeconds, 100 * many.CpuSeconds / many.Seconds, double(many.MaxRssKb) / 1024);
    }

    if (wants('f')) {
        // (f) a 64 Mbit image on every device: the program's memory once every
        // device writes its pages; then it is stopped.
        constexpr int BigDensity = 0x3C, BigPages = 8192, BigPageBytes = 1056;
        const QString bigPackage = dir.filePath(QStringLiteral("big.fwp"));
        if (!WritePackage(bigPackage, SamplePackage(BigDensity, FirmwareBytes, BigPages * BigPageBytes, 7))) return 1;
        TSimOptions bigChip = TDevices::Options();
        bigChip.ChipStatus = 0x80 | BigDensity;
        TDevices big;
        if (!big.Start(fleetSize, bigChip)) return 1;
        bool allWriting = false;
        const TProgramRun bigRun = RunTalyn(
            QStringList{QStringLiteral("update"), bigPackage} + big.PortArguments, dir, false, [&](pid_t pid) {
                // Each device is looked at a few times a second until all write pages.
                for (int tries = 0; tries < 6000 && !allWriting; ++tries) {
                    allWriting = true;
                    for (const auto& sim : big.Sims) allWriting = allWriting && sim->FrameCount("w") > 0;
                    if (!allWriting) std::this_thread::sleep_for(std::chrono::milliseconds(200));
                }
                ::kill(pid, SIGINT);
            });
        if (!allWriting || !bigRun.Ok) return 1;
        std::printf("(f) %d devices, each with a 64 Mbit image (%d pages of %d bytes): peak resident memory of talyn "
                    "%.1f MB (%.2f MB a device)\n",
                    fleetSize, BigPages, BigPageBytes, double(bigRun.MaxRssKb) / 1024,
                    double(bigRun.MaxRssKb) / 1024 / fleetSize);
    }
    return 0;
}
