// talyn-sim: a simulated Talyn device on a pseudo-terminal, and the sample
// package tools (make-package, compare).

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

#include "PackageWriter.h"
#include "SimCompare.h"
#include "SimFiles.h"
#include "TDeviceSimulator.h"

namespace {

const char* const HelpText = R"(talyn-sim - a simulated Talyn device for the flasher, its tests and its demo

Usage:
  talyn-sim [OPTIONS]
      Creates a pseudo-terminal pair, prints the path of the side the flasher
      opens (/dev/pts/N) as the first line of standard output, and serves the
      device side of the protocol until SIGINT or SIGTERM. The flasher may
      open and close that path as often as it likes.
  talyn-sim make-package FILE [--chip 2C|34|3C|all] [--firmware-bytes N]
                              [--media-bytes N] [--seed N]
      Writes a valid package (.fwp) from deterministic pseudo-random data:
      [COMMON] with Russian texts, [CORE] and the chip's media section as
      Intel HEX. Defaults: --chip 2C, 30705 firmware bytes (445 blocks of 69),
      64 pages of the chip's page size, seed 1.
  talyn-sim compare PACKAGE [--firmware FILE] [--flash FILE]
      Tells whether the files written by --firmware-out and --flash-out hold
      exactly the package's CORE image and its media image for the chip.
      Exit status 0 when they do, 1 when not.

Device:
  --chip 2C|34|3C        the DataFlash chip: status AC, B4 or BC (density code
                         0x2C and 0x34: 528-byte pages, 0x3C: 1056-byte pages)
  --status HEX           the DataFlash status byte answered to "c" (default AC)
  --boot-loader          start in the boot loader ("QLOADER") instead of the
                         application firmware ("RZ_UNIT")
  --fuse HEX6            the three fuse and lock bytes answered to "L"
                         (default D100FC)
  --version TEXT         the answer to "v" (default 2.15)
  --date TEXT            the answer to "d" (default 12.11.2026)
  --identity-after-boot TEXT
                         answer "n" with TEXT instead of "QLOADER" in the boot
                         loader

Faults (CMD is a command without its payload: PFLASH B n c L v d W w r X):
  --drop CMD:N[:COUNT]   ignore the N-th frame of CMD (counted from 1) and the
                         COUNT-1 frames of CMD after it (default COUNT 1), as
                         if they were lost on the line: no answer, no effect
  --nak CMD:N[:COUNT]    answer those frames with '?' instead of acting on them
  --refuse CMD           answer every CMD with a lone ESC
  --extra-byte CMD       append one extra CR to every reply to CMD
  --corrupt-page K[:always]
                         flip one bit in the read-back of page K, the first
                         time only or every time
  --corrupt-hex-page K   put a non-hex character into the first read-back of
                         page K
  --chunk SIZE:DELAYMS   send replies in pieces of SIZE bytes, DELAYMS apart
  --handshake-from K     answer "PFLASH" only from the K-th try on; the count
                         starts again after each answer and each new open
  --silent-after N       answer nothing after the first N frames
  --hang-up-after N      close the line when frame N+1 arrives, as an
                         unplugged cable would
  --line-rate BPS        bytes per second in both directions; 100000 is the
                         real device's 1,000,000 bit/s line (default:
                         unlimited)

Line and output:
  --attach TTY           serve on an existing tty instead of a new pty
  --exit-on-hangup       also stop when the flasher closes the line after
                         having opened it
  --firmware-out FILE    on exit, write the firmware bytes received by "W"
  --flash-out FILE       on exit, write the DataFlash: a line
                         "PAGESIZE <n> STATUS <hex>", then the chip's bytes
                         from page 0 to the highest written page (unwritten
                         pages as FF)
  --trace-out FILE       on exit, write every received frame as a line
                         "<ms since start> <text>"
  -h, --help             show this text
)";

// A usage error: the message goes to standard error with a hint, exit status 2.
struct TUsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

int Number(const QString& text, const char* what, int base = 10)
{
    bool ok = false;
    const int value = text.toInt(&ok, base);
    if (!ok || value < 0)
        throw TUsageError(std::string("bad ") + what + ": " + text.toStdString());
    return value;
}

uint8_t HexByteOf(const QString& text, const char* what)
{
    const int value = Number(text, what, 16);
    if (text.size() > 2 || value > 0xFF)
        throw TUsageError(std::string("bad ") + what + ": " + text.toStdString());
    return uint8_t(value);
}

// The status byte of a chip name: ready bit and density code.
uint8_t ChipStatusOf(const QString& chip)
{
    const QString code = chip.toUpper();
    if (code != "2C" && code != "34" && code != "3C")
        throw TUsageError("--chip must be 2C, 34 or 3C: " + chip.toStdString());
    return uint8_t(0x80 | HexByteOf(code, "chip"));
}

// "CMD:N[:COUNT]"
void FrameRun(const QString& text, QByteArray& command, int& nth, int& count)
{
    const QStringList parts = text.split(':');
    if (parts.size() < 2 || parts.size() > 3 || parts[0].isEmpty())
        throw TUsageError("expected CMD:N[:COUNT]: " + text.toStdString());
    command = parts[0].toLatin1();
    nth = Number(parts[1], "frame number");
    count = parts.size() == 3 ? Number(parts[2], "frame count") : 1;
    if (nth < 1 || count < 1)
        throw TUsageError("frame numbers count from 1: " + text.toStdString());
}

class TArgs {
public:
    TArgs(int argc, char** argv)
    {
        for (int i = 1; i < argc; ++i)
            List << QString::fromLocal8Bit(argv[i]);
    }
    bool AtEnd() const { return Index >= List.size(); }
    QString Next() { return List.at(Index++); }
    QString Value(const QString& option)
    {
        if (AtEnd())
            throw TUsageError(option.toStdString() + " needs a value");
        return Next();
    }

private:
    QStringList List;
    int Index = 0;
};

int MakePackage(TArgs& args)
{
    QString file;
    QString chip = "2C";
    int firmwareBytes = SampleFirmwareBytes;
    int mediaBytes = -1;
    uint32_t seed = 1;
    while (!args.AtEnd()) {
        const QString arg = args.Next();
        if (arg == "--chip")
            chip = args.Value(arg);
        else if (arg == "--firmware-bytes")
            firmwareBytes = Number(args.Value(arg), "--firmware-bytes");
        else if (arg == "--media-bytes")
            mediaBytes = Number(args.Value(arg), "--media-bytes");
        else if (arg == "--seed")
            seed = uint32_t(Number(args.Value(arg), "--seed"));
        else if (arg.startsWith('-') || !file.isEmpty())
            throw TUsageError("make-package: unexpected argument " + arg.toStdString());
        else
            file = arg;
    }
    if (file.isEmpty())
        throw TUsageError("make-package needs a FILE");
    const QStringList chips = chip.compare("all", Qt::CaseInsensitive) == 0 ? QStringList{"2C", "34", "3C"}
                                                                            : QStringList{chip};
    TPackageContents contents = SamplePackage(ChipStatusOf(chips[0]) & 0x3C, firmwareBytes, mediaBytes, seed);
    for (int i = 1; i < chips.size(); ++i)
        contents.Sections.push_back(SamplePackage(ChipStatusOf(chips[i]) & 0x3C, 0, mediaBytes, seed).Sections.back());
    QString error;
    if (!WritePackage(file, contents, &error)) {
        std::fprintf(stderr, "talyn-sim: cannot write %s: %s\n", qPrintable(file), qPrintable(error));
        return 1;
    }
    std::printf("%s:", qPrintable(file));
    for (const auto& [name, image] : contents.Sections)
        std::printf(" %s %lld bytes;", qPrintable(name), static_cast<long long>(image.size()));
    std::printf("\n");
    return 0;
}

bool ReadWhole(const QString& path, QByteArray& bytes, QStringList& report)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        report << QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    bytes = file.readAll();
    return true;
}

int Compare(TArgs& args)
{
    QString package, firmwarePath, flashPath;
    while (!args.AtEnd()) {
        const QString arg = args.Next();
        if (arg == "--firmware" || arg == "--firmware-out")
            firmwarePath = args.Value(arg);
        else if (arg == "--flash" || arg == "--flash-out")
            flashPath = args.Value(arg);
        else if (arg.startsWith('-') || !package.isEmpty())
            throw TUsageError("compare: unexpected argument " + arg.toStdString());
        else
            package = arg;
    }
    if (package.isEmpty() || (firmwarePath.isEmpty() && flashPath.isEmpty()))
        throw TUsageError("compare needs a PACKAGE and --firmware FILE and/or --flash FILE");
    QStringList report;
    bool same = true;
    QByteArray bytes;
    if (!firmwarePath.isEmpty())
        same = ReadWhole(firmwarePath, bytes, report) && CompareFirmware(package, bytes, report);
    if (!flashPath.isEmpty()) {
        int pageSize = 0;
        uint8_t status = 0;
        QByteArray image;
        if (!ReadWhole(flashPath, bytes, report)) {
            same = false;
        } else if (!ParseFlashDump(bytes, pageSize, status, image)) {
            report << QStringLiteral("%1 is not a DataFlash dump of talyn-sim").arg(flashPath);
            same = false;
        } else {
            same = CompareMedia(package, status, pageSize, image, report) && same;
        }
    }
    for (const QString& line : report)
        std::printf("%s\n", line.toUtf8().constData());
    std::printf("%s\n", same ? "the device holds exactly the package's images"
                             : "the device does NOT hold the package's images");
    return same ? 0 : 1;
}

// Signals and the end of serving both write a byte here; main waits for it.
int StopPipe[2] = {-1, -1};

void NoteStop(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(StopPipe[1], &byte, 1);
}

int Serve(TArgs& args)
{
    TSimOptions options;
    QString attach, firmwareOut, flashOut, traceOut;
    bool exitOnHangUp = false;
    while (!args.AtEnd()) {
        const QString arg = args.Next();
        if (arg == "-h" || arg == "--help") {
            std::fputs(HelpText, stdout);
            return 0;
        } else if (arg == "--chip") {
            options.ChipStatus = ChipStatusOf(args.Value(arg));
        } else if (arg == "--status") {
            options.ChipStatus = HexByteOf(args.Value(arg), "--status");
        } else if (arg == "--boot-loader") {
            options.StartInBootLoader = true;
        } else if (arg == "--fuse") {
            const QString hex = args.Value(arg);
            if (hex.size() != 6)
                throw TUsageError("--fuse needs six hex digits: " + hex.toStdString());
            for (int i = 0; i < 3; ++i)
                options.FuseLock[size_t(i)] = HexByteOf(hex.mid(2 * i, 2), "--fuse");
        } else if (arg == "--version") {
            options.Version = args.Value(arg).toUtf8();
        } else if (arg == "--date") {
            options.Date = args.Value(arg).toUtf8();
        } else if (arg == "--identity-after-boot") {
            options.IdentityAfterBoot = args.Value(arg).toUtf8();
        } else if (arg == "--drop") {
            FrameRun(args.Value(arg), options.DropCommand, options.DropNth, options.DropCount);
        } else if (arg == "--nak") {
            FrameRun(args.Value(arg), options.NakCommand, options.NakNth, options.NakCount);
        } else if (arg == "--refuse") {
            options.RefuseCommand = args.Value(arg).toLatin1();
        } else if (arg == "--extra-byte") {
            options.ExtraByteCommand = args.Value(arg).toLatin1();
        } else if (arg == "--corrupt-page") {
            const QStringList parts = args.Value(arg).split(':');
            if (parts.size() > 2 || (parts.size() == 2 && parts[1] != "always"))
                throw TUsageError("--corrupt-page needs K or K:always");
            options.CorruptPage = Number(parts[0], "page");
            options.CorruptAlways = parts.size() == 2;
        } else if (arg == "--corrupt-hex-page") {
            options.CorruptHexPage = Number(args.Value(arg), "page");
        } else if (arg == "--chunk") {
            const QStringList parts = args.Value(arg).split(':');
            if (parts.size() != 2)
                throw TUsageError("--chunk needs SIZE:DELAYMS");
            options.ChunkSize = Number(parts[0], "chunk size");
            options.ChunkDelayMs = Number(parts[1], "chunk delay");
        } else if (arg == "--handshake-from") {
            options.HandshakeFromTry = Number(args.Value(arg), "--handshake-from");
        } else if (arg == "--silent-after") {
            options.SilentAfterFrames = Number(args.Value(arg), "--silent-after");
        } else if (arg == "--hang-up-after") {
            options.HangUpAfterFrames = Number(args.Value(arg), "--hang-up-after");
        } else if (arg == "--line-rate") {
            options.LineRate = Number(args.Value(arg), "--line-rate");
        } else if (arg == "--attach") {
            attach = args.Value(arg);
        } else if (arg == "--exit-on-hangup") {
            exitOnHangUp = true;
        } else if (arg == "--firmware-out") {
            firmwareOut = args.Value(arg);
        } else if (arg == "--flash-out") {
            flashOut = args.Value(arg);
        } else if (arg == "--trace-out") {
            traceOut = args.Value(arg);
        } else {
            throw TUsageError("unknown option " + arg.toStdString());
        }
    }

    if (pipe2(StopPipe, O_CLOEXEC) != 0) {
        std::perror("talyn-sim: pipe");
        return 1;
    }
    struct sigaction action {};
    action.sa_handler = NoteStop;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);

    TDeviceSimulator simulator(options);
    simulator.SetOutputFiles(firmwareOut, flashOut, traceOut);
    simulator.SetStopOnClose(exitOnHangUp);
    simulator.SetOnFinished([] { NoteStop(0); });
    if (!(attach.isEmpty() ? simulator.Start() : simulator.Attach(attach))) {
        std::fprintf(stderr, "talyn-sim: cannot %s: %s\n",
                     attach.isEmpty() ? "create a pseudo-terminal" : qPrintable("open " + attach),
                     std::strerror(errno));
        return 1;
    }
    std::printf("%s\n", qPrintable(simulator.PortPath()));
    std::fflush(stdout);
    std::fprintf(stderr, "talyn-sim: %s, DataFlash status %02X (%d-byte pages), serving on %s\n",
                 options.StartInBootLoader ? "boot loader" : "application firmware", options.ChipStatus,
                 simulator.PageSize(), qPrintable(simulator.PortPath()));

    char byte = 0;
    while (::read(StopPipe[0], &byte, 1) < 0 && errno == EINTR) {
    }
    simulator.Stop();
    std::fprintf(stderr, "talyn-sim: stopped after %zu frames; holds %lld firmware bytes and %zu DataFlash pages\n",
                 simulator.Trace().size(), static_cast<long long>(simulator.Firmware().size()),
                 simulator.Pages().size());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    TArgs args(argc, argv);
    try {
        if (args.AtEnd())
            return Serve(args);
        TArgs peek = args;
        const QString first = peek.Next();
        if (first == "make-package") {
            args.Next();
            return MakePackage(args);
        }
        if (first == "compare") {
            args.Next();
            return Compare(args);
        }
        return Serve(args);
    } catch (const TUsageError& error) {
        std::fprintf(stderr, "talyn-sim: %s\nTry 'talyn-sim --help'.\n", error.what());
        return 2;
    }
}
