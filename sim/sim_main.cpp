// talyn-sim: a simulated Talyn device on a pseudo-terminal, and the sample
// package tools (make-package, compare).

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "BuildConfig.h"
#include "PackageWriter.h"
#include "SimCommandLine.h"
#include "SimChip.h"
#include "SimCompare.h"
#include "SimFiles.h"
#include "TDeviceSimulator.h"

namespace {

constexpr int UsageExit = 2;

int UsageError(const QString& message)
{
    std::fprintf(stderr, "talyn-sim: %s\nTry 'talyn-sim --help'.\n", qPrintable(message));
    return UsageExit;
}

int MakePackage(const TMakePackageOptions& options)
{
    TPackageContents contents
        = SamplePackage(options.DensityCodes.front(), options.FirmwareBytes, options.MediaBytes, options.Seed);
    for (int i = 1; i < options.DensityCodes.size(); ++i)
        contents.Sections.push_back(
            SamplePackage(options.DensityCodes[i], 0, options.MediaBytes, options.Seed).Sections.back());
    QString error;
    if (!WritePackage(options.File, contents, &error)) {
        std::fprintf(stderr, "talyn-sim: cannot write %s: %s\n", qPrintable(options.File), qPrintable(error));
        return 1;
    }
    std::printf("%s:", qPrintable(options.File));
    for (const auto& [name, image] : contents.Sections)
        std::printf(" %s %lld bytes;", qPrintable(name), static_cast<long long>(image.size()));
    std::printf("\n");
    return 0;
}

int Compare(const TCompareOptions& options)
{
    QStringList report;
    const bool same = CompareDeviceFiles(options.Package, options.FirmwarePath, options.FlashPath, report);
    for (const QString& line : report)
        std::printf("%s\n", line.toUtf8().constData());
    return same ? 0 : 1;
}

// Signals and the end of serving both write a byte here; main waits for it.
int StopPipe[2] = {-1, -1};

// What the signals ask of the serving loop, one byte each.
constexpr char StopAsked = 1;
constexpr char TakeOffAsked = 2;  // SIGUSR1: the device off its adapter, the port staying
constexpr char PutBackAsked = 3;  // SIGUSR2: the device seated again

void Ask(char what) { [[maybe_unused]] const ssize_t written = ::write(StopPipe[1], &what, 1); }

void NoteStop(int) { Ask(StopAsked); }

void NoteSeat(int signal) { Ask(signal == SIGUSR1 ? TakeOffAsked : PutBackAsked); }

// The DataFlash contents in a --flash-in file: a dump, or raw bytes.
bool ReadFlashIn(const QString& path, TSimRunOptions& run)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "talyn-sim: cannot read %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    const QByteArray bytes = file.readAll();
    int pageSize = 0;
    uint8_t status = 0;
    QByteArray image;
    if (!ParseFlashDump(bytes, pageSize, status, image)) {
        run.Device.FlashContents = bytes;
        return true;
    }
    if (pageSize != SimChipOf(run.Device.ChipStatus).PageSize) {
        std::fprintf(stderr, "talyn-sim: %s holds pages of %d bytes, the chip's are %d\n", qPrintable(path), pageSize,
                     SimChipOf(run.Device.ChipStatus).PageSize);
        return false;
    }
    run.Device.FlashContents = image;
    return true;
}

// The device's memory from an earlier run, when its state file exists.
bool ReadState(TSimRunOptions& run)
{
    if (run.StateFile.isEmpty() || !QFile::exists(run.StateFile))
        return true;
    QString error;
    if (!run.FlashIn.isEmpty())
        error = run.StateFile + " already holds the DataFlash; --flash-in would replace it";
    else if (LoadSimState(run.StateFile, run.Device, error))
        return true;
    std::fprintf(stderr, "talyn-sim: %s\n", qPrintable(error));
    return false;
}

int Serve(TSimRunOptions run)
{
    if (!run.FlashIn.isEmpty() && !ReadFlashIn(run.FlashIn, run))
        return 1;
    if (!ReadState(run))
        return 1;
    if (pipe2(StopPipe, O_CLOEXEC) != 0) {
        std::perror("talyn-sim: pipe");
        return 1;
    }
    struct sigaction action {};
    action.sa_handler = NoteStop;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
    action.sa_handler = NoteSeat;
    for (const int signal : {SIGUSR1, SIGUSR2})
        sigaction(signal, &action, nullptr);

    // The frames are kept only for the trace file.
    run.Device.KeepTrace = !run.TraceOut.isEmpty();
    TDeviceSimulator simulator(run.Device);
    simulator.SetOutputFiles(run.FirmwareOut, run.FlashOut, run.TraceOut);
    simulator.SetStateFile(run.StateFile);
    simulator.SetStopOnClose(run.ExitOnHangUp);
    simulator.SetOnFinished([] { NoteStop(0); });
    if (!(run.Attach.isEmpty() ? simulator.Start() : simulator.Attach(run.Attach))) {
        const QString what = run.Attach.isEmpty() ? QStringLiteral("create a pseudo-terminal") : "open " + run.Attach;
        std::fprintf(stderr, "talyn-sim: cannot %s: %s\n", qPrintable(what), std::strerror(errno));
        return 1;
    }
    // The link appears once the device serves, like a device node that
    // appears when the device is plugged in.
    if (!run.LinkPath.isEmpty() && !QFile::link(simulator.PortPath(), run.LinkPath)) {
        std::fprintf(stderr, "talyn-sim: cannot make the link %s: %s\n", qPrintable(run.LinkPath),
                     QFileInfo(run.LinkPath).isSymLink() || QFileInfo::exists(run.LinkPath)
                         ? "it is there already"
                         : "the folder does not take it");
        simulator.Stop();
        return 1;
    }
    std::printf("%s\n", qPrintable(simulator.PortPath()));
    std::fflush(stdout);
    std::fprintf(stderr, "talyn-sim: %s, DataFlash status %02X (%d-byte pages), serving on %s\n",
                 simulator.InBootLoader() ? "boot loader" : "application firmware", run.Device.ChipStatus,
                 simulator.PageSize(), qPrintable(simulator.PortPath()));

    for (char byte = 0; byte != StopAsked;) {
        if (::read(StopPipe[0], &byte, 1) < 0) {
            if (errno != EINTR) break;
            continue;
        }
        if (byte == TakeOffAsked) simulator.TakeOff();
        if (byte == PutBackAsked) simulator.PutBack();
    }
    // Pulled: the path goes first, then the line. A link replaced by
    // someone else meanwhile is theirs.
    if (!run.LinkPath.isEmpty() && QFile::symLinkTarget(run.LinkPath) == simulator.PortPath())
        QFile::remove(run.LinkPath);
    simulator.Stop();
    std::fprintf(stderr, "talyn-sim: stopped after %d frames; holds %lld firmware bytes and %zu DataFlash pages\n",
                 simulator.TotalFrameCount(), static_cast<long long>(simulator.Firmware().size()),
                 simulator.Pages().size());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const QString subcommand = args.value(0);
    QString error;
    if (subcommand == "make-package") {
        TMakePackageOptions options;
        if (!ParseMakePackageArguments(args.mid(1), options, error))
            return UsageError(error);
        return MakePackage(options);
    }
    if (subcommand == "compare") {
        TCompareOptions options;
        if (!ParseCompareArguments(args.mid(1), options, error))
            return UsageError(error);
        return Compare(options);
    }
    TSimRunOptions run;
    if (!ParseSimArguments(args, run, error))
        return UsageError(error);
    for (const QString& warning : run.Warnings)
        std::fprintf(stderr, "talyn-sim: warning: %s\n", qPrintable(warning));
    if (run.Help) {
        std::fputs(SimHelpText().constData(), stdout);
        return 0;
    }
    if (run.Version)
        return std::printf("talyn-sim " TALYN_VERSION_STRING "\n") < 0;
    return Serve(run);
}
