// talyn-sim: a simulated Talyn device on a pseudo-terminal, and the sample
// package tools (make-package, compare).

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "BuildConfig.h"
#include "PackageWriter.h"
#include "SimChip.h"
#include "SimCommandLine.h"
#include "SimCompare.h"
#include "SimFiles.h"
#include "TDeviceSimulator.h"
#include "view/Language.h"

namespace {

// Kept apart from 1, which MakePackage, Compare and Serve return when the work itself fails or the
// compared files differ.
constexpr int UsageExit = 2;

// One line on standard error, after the program's name.
void Tell(const QString& line) { std::fprintf(stderr, "talyn-sim: %s\n", qPrintable(line)); }

int UsageError(const QString& message)
{
    Tell(message);
    std::fprintf(
        stderr, "%s\n", qPrintable(QCoreApplication::translate("SimMain", "Try 'talyn-sim --help'.")));
    return UsageExit;
}

int MakePackage(const TMakePackageOptions& options)
{
    TPackageContents contents = SamplePackage(
        options.DensityCodes.front(), options.FirmwareBytes, options.MediaBytes, options.Seed);
    for (int i = 1; i < options.DensityCodes.size(); ++i)
        contents.Sections.push_back(
            SamplePackage(options.DensityCodes[i], 0, options.MediaBytes, options.Seed).Sections.back());
    QString error;
    if (!WritePackage(options.File, contents, &error)) {
        Tell(QCoreApplication::translate("SimMain", "cannot write %1: %2").arg(options.File, error));
        return 1;
    }
    QString written = options.File + QLatin1Char(':');
    for (const auto& [name, image] : contents.Sections)
        written += QCoreApplication::translate("SimMain", " %1 %2 bytes;").arg(name).arg(image.size());
    std::printf("%s\n", qPrintable(written));
    return 0;
}

// The report is printed whether or not the files match; the verdict goes into the exit status, 0
// for the same and 1 for different.
int Compare(const TCompareOptions& options)
{
    QStringList report;
    const bool same = CompareDeviceFiles(options.Package, options.FirmwarePath, options.FlashPath, report);
    for (const QString& line : report)
        std::printf("%s\n", line.toUtf8().constData());
    return same ? 0 : 1;
}

// Signals and the end of serving both write a byte here; main waits for it.
int StopPipe[2] = { -1, -1 };

// What the signals ask of the serving loop, one byte each.
constexpr char StopAsked = 1;
constexpr char TakeOffAsked = 2; // SIGUSR1: the device off its adapter, the port staying
constexpr char PutBackAsked = 3; // SIGUSR2: the device seated again

void Ask(char what) { [[maybe_unused]] const ssize_t written = ::write(StopPipe[1], &what, 1); }

void NoteStop(int) { Ask(StopAsked); }

void NoteSeat(int signal) { Ask(signal == SIGUSR1 ? TakeOffAsked : PutBackAsked); }

// The DataFlash contents in a --flash-in file: a dump, or raw bytes.
bool ReadFlashIn(const QString& path, TSimRunOptions& run)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Tell(CannotReadText(path, file.errorString()));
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
        Tell(OtherPageSizeText(path, pageSize, SimChipOf(run.Device.ChipStatus).PageSize));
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
        error = QCoreApplication::translate(
            "SimMain", "%1 already holds the DataFlash; --flash-in would replace it")
                    .arg(run.StateFile);
    else if (LoadSimState(run.StateFile, run.Device, error))
        return true;
    Tell(error);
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
    struct sigaction action { };
    action.sa_handler = NoteStop;
    sigemptyset(&action.sa_mask);
    for (const int signal : { SIGINT, SIGTERM, SIGHUP })
        sigaction(signal, &action, nullptr);
    action.sa_handler = NoteSeat;
    for (const int signal : { SIGUSR1, SIGUSR2 })
        sigaction(signal, &action, nullptr);

    // The frames are kept only for the trace file.
    run.Device.KeepTrace = !run.TraceOut.isEmpty();
    TDeviceSimulator simulator(run.Device);
    simulator.SetOutputFiles(run.FirmwareOut, run.FlashOut, run.TraceOut);
    simulator.SetStateFile(run.StateFile);
    simulator.SetStopOnClose(run.ExitOnHangUp);
    simulator.SetOnFinished([] { NoteStop(0); });
    if (!(run.Attach.isEmpty() ? simulator.Start() : simulator.Attach(run.Attach))) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        Tell(run.Attach.isEmpty()
                ? QCoreApplication::translate("SimMain", "cannot create a pseudo-terminal: %1").arg(why)
                : QCoreApplication::translate("SimMain", "cannot open %1: %2").arg(run.Attach, why));
        return 1;
    }
    // The link appears once the device serves, like a device node that
    // appears when the device is plugged in.
    if (!run.LinkPath.isEmpty() && !QFile::link(simulator.PortPath(), run.LinkPath)) {
        Tell(QCoreApplication::translate("SimMain", "cannot make the link %1: %2")
                 .arg(run.LinkPath,
                     QFileInfo(run.LinkPath).isSymLink() || QFileInfo::exists(run.LinkPath)
                         ? QCoreApplication::translate("SimMain", "it is there already")
                         : QCoreApplication::translate("SimMain", "the folder does not take it")));
        simulator.Stop();
        return 1;
    }
    std::printf("%s\n", qPrintable(simulator.PortPath()));
    std::fflush(stdout);
    Tell(QCoreApplication::translate("SimMain", "%1, DataFlash status %2 (%3-byte pages), serving on %4")
             .arg(simulator.InBootLoader() ? QCoreApplication::translate("SimMain", "boot loader")
                                           : QCoreApplication::translate("SimMain", "application firmware"))
             .arg(QString::number(run.Device.ChipStatus, 16).toUpper().rightJustified(2, QLatin1Char('0')))
             .arg(simulator.PageSize())
             .arg(simulator.PortPath()));

    for (char byte = 0; byte != StopAsked;) {
        if (::read(StopPipe[0], &byte, 1) < 0) {
            if (errno != EINTR)
                break;
            continue;
        }
        if (byte == TakeOffAsked)
            simulator.TakeOff();
        if (byte == PutBackAsked)
            simulator.PutBack();
    }
    // Pulled: the path goes first, then the line. A link replaced by
    // someone else meanwhile is theirs.
    if (!run.LinkPath.isEmpty() && QFile::symLinkTarget(run.LinkPath) == simulator.PortPath())
        QFile::remove(run.LinkPath);
    simulator.Stop();
    Tell(QCoreApplication::translate(
        "SimMain", "stopped after %1 frames; holds %2 firmware bytes and %3 DataFlash pages")
             .arg(simulator.TotalFrameCount())
             .arg(simulator.Firmware().size())
             .arg(qulonglong(simulator.Pages().size())));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The arguments as given, before the application object sees them.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // The application object is here for the translations alone: the
    // simulator never runs its event loop.
    QCoreApplication app(argc, argv);
    // The application object takes the system's locale; the simulator keeps
    // the C locale it always had, so that the system's messages (why a tty
    // would not open) stay as they were whatever the system's locale.
    std::setlocale(LC_ALL, "C");
    SetUpLanguage(arguments, QString(), QStringLiteral("talyn-sim"));
    const QStringList args = arguments.mid(1);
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
        Tell(QCoreApplication::translate("SimMain", "warning: %1").arg(warning));
    if (run.Help) {
        std::fputs(SimHelpText().constData(), stdout);
        return 0;
    }
    if (run.Version)
        return std::printf("talyn-sim " TALYN_VERSION_STRING "\n") < 0;
    return Serve(run);
}
