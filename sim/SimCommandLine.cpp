#include "SimCommandLine.h"

#include "link/HexCodec.h"

#include <stdexcept>
#include <string>

const char* const SimHelpText = R"(Usage: talyn-sim [OPTIONS]
  or:  talyn-sim make-package FILE [--chip 2C|34|3C|all] [--firmware-bytes N] [--media-bytes N] [--seed N]
  or:  talyn-sim compare PACKAGE [--firmware FILE] [--flash FILE]
  or:  talyn-sim --help | --version

Plays a Talyn device on a pseudo-terminal, for the flasher, its tests and its
demo: both of the device's programs (the application firmware and the boot
loader), the faults of a real line, and on exit what the device holds.

Commands:
  (none)              Creates a pseudo-terminal pair, prints the path of the
                      side the flasher opens (/dev/pts/N) as the first line of
                      standard output, and serves the device side of the
                      protocol until SIGINT or SIGTERM. The flasher may open
                      and close that path as often as it likes. Takes the
                      options below.
  make-package FILE   Writes a valid package (.fwp) from deterministic
                      pseudo-random data: [COMMON] with Russian texts, [CORE]
                      and the chip's media section as Intel HEX. Defaults:
                      --chip 2C, 30705 firmware bytes (445 blocks of 69), 64
                      pages of the chip's page size, seed 1. Takes only --chip
                      (2C, 34, 3C or all), --firmware-bytes N, --media-bytes N
                      and --seed N.
  compare PACKAGE     Tells whether the files written by --firmware-out and
                      --flash-out hold exactly the package's CORE image and
                      its media image for the chip. Takes only --firmware FILE
                      and --flash FILE. Exit status 0 when they do, 1 when not.

Options:

Device:
  --chip 2C|34|3C        the DataFlash chip: status AC, B4 or BC (density code
                         0x2C and 0x34: 528-byte pages, 0x3C: 1056-byte pages)
  --status HEX           the DataFlash status byte answered to "c" (default AC)
  --boot-loader          start in the boot loader ("QLOADER") instead of the
                         application firmware ("RZ_UNIT")
  --fuse HEX6            the three fuse and lock bytes answered to "L"
                         (default D100FC); fewer digits give a short answer
  --device-version TEXT  the answer to "v" (default 2.15)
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
  --late CMD:N[:COUNT]   act on those frames of CMD, but answer them late
                         (by --late-by MS, default 300); every later answer
                         waits behind them, as on a busy device
  --late-by MS           how late --late answers come
  --lose-answer CMD:N[:COUNT]
                         act on those frames of CMD, but lose their answers
  --stall-after N:MS     after answering frame N, read nothing from the line
                         for MS ms: the flasher's writes find no room
  --ignore-leave         "X" does not take the device out of its boot loader
  --stray CMD:N:BEFORE[:AFTER]
                         the line adds the bytes BEFORE just ahead of the
                         answer to the N-th frame of CMD, and AFTER right
                         behind it (each in hex, either may be empty:
                         W:10:3F adds "?" before, W:10::0D a CR after); the
                         device acts on the frame as it would without them;
                         may be given more than once
  --power-cut CMD:N      the power fails when the N-th frame of CMD arrives:
                         that frame is lost, the line goes dead and the
                         simulator ends (with --state, the device's memory
                         is kept for the next start)
  --line-rate BPS        bytes per second in both directions; 100000 is the
                         real device's 1,000,000 bit/s line (default:
                         unlimited)

DataFlash at start:
  --flash-in FILE        the chip holds FILE from page 0 on: a dump written by
                         --flash-out (its page size must be the chip's), or
                         raw bytes such as 'talyn check --dump' writes; the
                         rest of the chip reads as FF

Line and output:
  --attach TTY           serve on an existing tty instead of a new pty
  --link PATH            make a symbolic link at PATH to the port once it
                         serves, and remove it when the simulator ends (by
                         a signal, a hang-up or a power cut too): a device
                         plugged into a slot while it runs
  --exit-on-hangup       also stop when the flasher closes the line after
                         having opened it
  --firmware-out FILE    on exit, write the firmware bytes received by "W"
  --flash-out FILE       on exit, write the DataFlash: a line
                         "PAGESIZE <n> STATUS <hex>", then the chip's bytes
                         from page 0 to the highest written page (unwritten
                         pages as FF)
  --trace-out FILE       on exit, write every received frame as a line
                         "<ms since start> <text>"; only then are the frames
                         kept while it serves
  --state FILE           the device's memory across restarts: read at start
                         when FILE exists (firmware, whether it is whole,
                         DataFlash), written at exit and at a power cut; a
                         device whose firmware was cut off starts in its
                         boot loader
  -h, --help             show this text and exit
  --version              show the program's version and exit; followed by a
                         value that does not start with "-", the old
                         spelling of --device-version (warned about)
)";

namespace {

struct TUsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string Text(const QString& text) { return text.toStdString(); }

int Number(const QString& text, const char* what, int base = 10)
{
    bool ok = false;
    const int value = text.toInt(&ok, base);
    if (!ok || value < 0)
        throw TUsageError(std::string("bad ") + what + ": " + Text(text));
    return value;
}

uint8_t HexByteOf(const QString& text, const char* what)
{
    const int value = Number(text, what, 16);
    if (text.size() > 2 || value > 0xFF)
        throw TUsageError(std::string("bad ") + what + ": " + Text(text));
    return uint8_t(value);
}

int DensityOf(const QString& chip)
{
    const QString code = chip.toUpper();
    if (code != "2C" && code != "34" && code != "3C")
        throw TUsageError("--chip must be 2C, 34 or 3C: " + Text(chip));
    return HexByteOf(code, "chip");
}

// "CMD:N[:COUNT]"
TSimTrigger FrameRun(const QString& text)
{
    const QStringList parts = text.split(':');
    if (parts.size() < 2 || parts.size() > 3 || parts[0].isEmpty())
        throw TUsageError("expected CMD:N[:COUNT]: " + Text(text));
    TSimTrigger trigger;
    trigger.Command = parts[0].toLatin1();
    trigger.Nth = Number(parts[1], "frame number");
    trigger.Count = parts.size() == 3 ? Number(parts[2], "frame count") : 1;
    if (trigger.Nth < 1 || trigger.Count < 1)
        throw TUsageError("frame numbers count from 1: " + Text(text));
    return trigger;
}

// "CMD:N:BEFORE[:AFTER]", the bytes in hex.
TSimStray Stray(const QString& text)
{
    const QStringList parts = text.split(':');
    if (parts.size() < 3 || parts.size() > 4 || parts[0].isEmpty())
        throw TUsageError("--stray needs CMD:N:BEFORE[:AFTER]: " + Text(text));
    TSimStray stray;
    stray.At.Command = parts[0].toLatin1();
    stray.At.Nth = Number(parts[1], "frame number");
    if (stray.At.Nth < 1)
        throw TUsageError("frame numbers count from 1: " + Text(text));
    const auto bytes = [&](const QString& hex, QByteArray& out) {
        if (!HexToBytes(hex.toLatin1(), out))
            throw TUsageError("--stray bytes must be hex, two digits each: " + Text(hex));
    };
    bytes(parts[2], stray.Before);
    if (parts.size() == 4)
        bytes(parts[3], stray.After);
    if (stray.Before.isEmpty() && stray.After.isEmpty())
        throw TUsageError("--stray needs bytes before or after the answer: " + Text(text));
    return stray;
}

// "A:B", two numbers.
void NumberPair(const QString& text, const char* usage, int& first, const char* firstName, int& second,
                const char* secondName)
{
    const QStringList parts = text.split(':');
    if (parts.size() != 2)
        throw TUsageError(usage);
    first = Number(parts[0], firstName);
    second = Number(parts[1], secondName);
}

class TArgs {
public:
    explicit TArgs(const QStringList& list)
        : List(list)
    {
    }
    bool AtEnd() const { return Index >= List.size(); }
    QString Next() { return List.at(Index++); }
    // The next argument, left in place; empty at the end.
    QString Peek() const { return AtEnd() ? QString() : List.at(Index); }
    QString Value(const QString& option)
    {
        if (AtEnd())
            throw TUsageError(Text(option) + " needs a value");
        return Next();
    }

private:
    const QStringList& List;
    int Index = 0;
};

template <typename TParse>
bool Parse(TParse parse, QString& error)
{
    try {
        parse();
        return true;
    } catch (const TUsageError& usage) {
        error = QString::fromStdString(usage.what());
        return false;
    }
}

void ParseOption(const QString& arg, TArgs& args, TSimRunOptions& run)
{
    TSimOptions& options = run.Device;
    if (arg == "-h" || arg == "--help") {
        run.Help = true;
    } else if (arg == "--chip") {
        options.ChipStatus = uint8_t(0x80 | DensityOf(args.Value(arg)));  // ready bit and density code
    } else if (arg == "--status") {
        options.ChipStatus = HexByteOf(args.Value(arg), "--status");
    } else if (arg == "--boot-loader") {
        options.StartInBootLoader = true;
    } else if (arg == "--fuse") {
        const QString hex = args.Value(arg);
        if (hex.size() % 2 != 0 || hex.size() > 6)
            throw TUsageError("--fuse needs up to six hex digits, two per byte: " + Text(hex));
        options.FuseLockBytes = int(hex.size() / 2);
        for (int i = 0; i < options.FuseLockBytes; ++i)
            options.FuseLock[size_t(i)] = HexByteOf(hex.mid(2 * i, 2), "--fuse");
    } else if (arg == "--device-version") {
        options.Version = args.Value(arg).toUtf8();
    } else if (arg == "--version") {
        // Alone, last, or before another option: the program's version. Before
        // a value: the device's answer to "v", as this option was spelled
        // before --device-version.
        const QString next = args.Peek();
        if (next.isEmpty() || next.startsWith('-')) {
            run.Version = true;
        } else {
            options.Version = args.Next().toUtf8();
            run.Warnings << QStringLiteral("--version %1 is the old spelling of --device-version %1; "
                                           "it will mean the program's version only in the next release")
                                .arg(next);
        }
    } else if (arg == "--date") {
        options.Date = args.Value(arg).toUtf8();
    } else if (arg == "--identity-after-boot") {
        options.IdentityAfterBoot = args.Value(arg).toUtf8();
    } else if (arg == "--drop") {
        options.Drop = FrameRun(args.Value(arg));
    } else if (arg == "--nak") {
        options.Nak = FrameRun(args.Value(arg));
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
        NumberPair(args.Value(arg), "--chunk needs SIZE:DELAYMS", options.ChunkSize, "chunk size",
                   options.ChunkDelayMs, "chunk delay");
    } else if (arg == "--handshake-from") {
        options.HandshakeFromTry = Number(args.Value(arg), "--handshake-from");
    } else if (arg == "--silent-after") {
        options.SilentAfterFrames = Number(args.Value(arg), "--silent-after");
    } else if (arg == "--hang-up-after") {
        options.HangUpAfterFrames = Number(args.Value(arg), "--hang-up-after");
    } else if (arg == "--late") {
        options.Late = FrameRun(args.Value(arg));
    } else if (arg == "--late-by") {
        options.LateMs = Number(args.Value(arg), "--late-by");
    } else if (arg == "--lose-answer") {
        options.LostAnswer = FrameRun(args.Value(arg));
    } else if (arg == "--stall-after") {
        NumberPair(args.Value(arg), "--stall-after needs N:MS", options.StallAfterFrames, "frame count",
                   options.StallMs, "stall time");
    } else if (arg == "--stray") {
        options.Strays.push_back(Stray(args.Value(arg)));
    } else if (arg == "--ignore-leave") {
        options.IgnoreLeave = true;
    } else if (arg == "--line-rate") {
        options.LineRate = Number(args.Value(arg), "--line-rate");
    } else if (arg == "--attach") {
        run.Attach = args.Value(arg);
    } else if (arg == "--link") {
        run.LinkPath = args.Value(arg);
        if (run.LinkPath.isEmpty())
            throw TUsageError("--link needs a path");
    } else if (arg == "--exit-on-hangup") {
        run.ExitOnHangUp = true;
    } else if (arg == "--firmware-out") {
        run.FirmwareOut = args.Value(arg);
    } else if (arg == "--flash-out") {
        run.FlashOut = args.Value(arg);
    } else if (arg == "--trace-out") {
        run.TraceOut = args.Value(arg);
    } else if (arg == "--flash-in") {
        run.FlashIn = args.Value(arg);
    } else if (arg == "--power-cut") {
        const QString run = args.Value(arg);
        options.PowerCut = FrameRun(run);
        if (run.count(':') != 1)
            throw TUsageError("--power-cut needs CMD:N: " + Text(run));
    } else if (arg == "--state") {
        run.StateFile = args.Value(arg);
    } else {
        throw TUsageError("unknown option " + Text(arg));
    }
}

} // namespace

bool ParseSimArguments(const QStringList& list, TSimRunOptions& run, QString& error)
{
    return Parse(
        [&] {
            TArgs args(list);
            while (!args.AtEnd())
                ParseOption(args.Next(), args, run);
        },
        error);
}

bool ParseMakePackageArguments(const QStringList& list, TMakePackageOptions& options, QString& error)
{
    return Parse(
        [&] {
            TArgs args(list);
            while (!args.AtEnd()) {
                const QString arg = args.Next();
                if (arg == "--chip") {
                    const QString chip = args.Value(arg);
                    if (chip.compare("all", Qt::CaseInsensitive) == 0)
                        options.DensityCodes = {0x2C, 0x34, 0x3C};
                    else
                        options.DensityCodes = {DensityOf(chip)};
                } else if (arg == "--firmware-bytes") {
                    options.FirmwareBytes = Number(args.Value(arg), "--firmware-bytes");
                } else if (arg == "--media-bytes") {
                    options.MediaBytes = Number(args.Value(arg), "--media-bytes");
                } else if (arg == "--seed") {
                    options.Seed = uint32_t(Number(args.Value(arg), "--seed"));
                } else if (arg.startsWith('-') || !options.File.isEmpty()) {
                    throw TUsageError("make-package: unexpected argument " + Text(arg));
                } else {
                    options.File = arg;
                }
            }
            if (options.File.isEmpty())
                throw TUsageError("make-package needs a FILE");
        },
        error);
}

bool ParseCompareArguments(const QStringList& list, TCompareOptions& options, QString& error)
{
    return Parse(
        [&] {
            TArgs args(list);
            while (!args.AtEnd()) {
                const QString arg = args.Next();
                if (arg == "--firmware" || arg == "--firmware-out")
                    options.FirmwarePath = args.Value(arg);
                else if (arg == "--flash" || arg == "--flash-out")
                    options.FlashPath = args.Value(arg);
                else if (arg.startsWith('-') || !options.Package.isEmpty())
                    throw TUsageError("compare: unexpected argument " + Text(arg));
                else
                    options.Package = arg;
            }
            if (options.Package.isEmpty() || (options.FirmwarePath.isEmpty() && options.FlashPath.isEmpty()))
                throw TUsageError("compare needs a PACKAGE and --firmware FILE and/or --flash FILE");
        },
        error);
}
