/*
 * Turns the command lines of talyn-sim and of its make-package and compare commands into option
 * structures, and builds the simulator's help text. One table, SimOptions, drives both the
 * simulator's parsing and its option list in the help, so a new row is parsed and documented at
 * once. A bad argument is thrown as a TUsageError from wherever it is found, and Parse, around
 * each of the three entry points, turns it into false and one line of text. Values are stored as
 * they are read, so after a failure the caller's structure keeps what came before the bad
 * argument. Texts are translated when used, so the language must be installed before these
 * functions are called.
 */
#include "SimCommandLine.h"

#include "link/HexCodec.h"
#include "view/Language.h"

#include <QCoreApplication>
#include <cstring>

namespace {

// The help's texts are written here in English and translated when the help
// is made, in the language installed by then.
const char* const HelpOpening = QT_TRANSLATE_NOOP("SimCommandLine", R"(Usage: talyn-sim [OPTIONS]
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

)");

// The headings of the option list.
const char* const DeviceHeading = QT_TRANSLATE_NOOP("SimCommandLine", "Device");
const char* const FaultsHeading = QT_TRANSLATE_NOOP(
    "SimCommandLine", "Faults (CMD is a command without its payload: PFLASH B n c L v d W w r X)");
const char* const FlashInHeading = QT_TRANSLATE_NOOP("SimCommandLine", "DataFlash at start");
const char* const LineHeading = QT_TRANSLATE_NOOP("SimCommandLine", "Line and output");
const char* const LanguageHeading = QT_TRANSLATE_NOOP("SimCommandLine", "Language");

// The names of the values that usage errors call bad.
const char* const FrameNumberName = QT_TRANSLATE_NOOP("SimCommandLine", "frame number");
const char* const FrameCountName = QT_TRANSLATE_NOOP("SimCommandLine", "frame count");
const char* const ChipName = QT_TRANSLATE_NOOP("SimCommandLine", "chip");
const char* const PageName = QT_TRANSLATE_NOOP("SimCommandLine", "page");

// The context must be the same "SimCommandLine" that the QT_TRANSLATE_NOOP marks carry. Where no
// translation is found, translate gives back the English text itself.
QString Translated(const char* text) { return QCoreApplication::translate("SimCommandLine", text); }

// A usage error's one line, in the language installed.
struct TUsageError {
    // Already translated when thrown; Parse hands it to the caller unchanged.
    QString Message;
};

// A value that is not of its kind; what: an option's name, or one of the
// names above.
TUsageError BadValue(const QString& text, const char* what)
{
    // An option's name such as "--late-by" has no translation and comes through as it is, while
    // names like "page" are translated. Both values go into one arg call, so a "%1" typed by the
    // user is not taken for a place to fill in.
    return { QCoreApplication::translate("SimCommandLine", "bad %1: %2").arg(Translated(what), text) };
}

// Reads a whole number from 0 up to the largest int. Zero passes, so a caller that counts from 1
// must check for that itself.
int Number(const QString& text, const char* what, int base = 10)
{
    bool ok = false;
    const int value = text.toInt(&ok, base);
    // ok is false for an empty text, for stray characters and for a number too large for an int. A
    // minus sign parses well, so negatives need their own test.
    if (!ok || value < 0)
        throw BadValue(text, what);
    return value;
}

// Reads one byte given as one or two hex digits: "C" gives 0x0C and "AC" gives 0xAC.
uint8_t HexByteOf(const QString& text, const char* what)
{
    const int value = Number(text, what, 16);
    // The length is tested besides the value because leading zeros hide in the value: "0AC" is
    // 172, which fits a byte, but has three digits and is refused.
    if (text.size() > 2 || value > 0xFF)
        throw BadValue(text, what);
    return uint8_t(value);
}

// Gives the density code as a number, 0x2C, 0x34 or 0x3C, for either case of the letters. The
// error shows the text as it was typed, not the upper-case copy.
int DensityOf(const QString& chip)
{
    const QString code = chip.toUpper();
    if (code != "2C" && code != "34" && code != "3C")
        throw TUsageError {
            QCoreApplication::translate("SimCommandLine", "--chip must be 2C, 34 or 3C: %1").arg(chip)
        };
    // The test above leaves only two-digit hex codes, so this call cannot throw; ChipName merely
    // fills its parameter.
    return HexByteOf(code, ChipName);
}

// Frame numbers start at 1: text gave 0.
TUsageError FramesFromOne(const QString& text)
{
    // The callers pass the whole argument, not just the number, so the user sees which option
    // value is meant.
    return { QCoreApplication::translate("SimCommandLine", "frame numbers count from 1: %1").arg(text) };
}

// "CMD:N[:COUNT]"
TSimTrigger FrameRun(const QString& text)
{
    // "W:10:2" becomes the command W, frame 10 and count 2, that is the tenth and eleventh W
    // frames. The split keeps empty parts, so "W:10:" has three parts and is refused by Number for
    // its empty count.
    const QStringList parts = text.split(':');
    if (parts.size() < 2 || parts.size() > 3 || parts[0].isEmpty())
        throw TUsageError {
            QCoreApplication::translate("SimCommandLine", "expected CMD:N[:COUNT]: %1").arg(text)
        };
    TSimTrigger trigger;
    // The name is not compared with the commands listed in the help's heading; only an empty one
    // is refused, above.
    trigger.Command = parts[0].toLatin1();
    trigger.Nth = Number(parts[1], FrameNumberName);
    trigger.Count = parts.size() == 3 ? Number(parts[2], FrameCountName) : 1;
    // Number lets 0 through, so "W:0" and "W:3:0" are both stopped here.
    if (trigger.Nth < 1 || trigger.Count < 1)
        throw FramesFromOne(text);
    return trigger;
}

// "CMD:N:BEFORE[:AFTER]", the bytes in hex.
TSimStray Stray(const QString& text)
{
    // Empty parts are kept by the split, and the form relies on it: "W:10::0D" gives W, 10,
    // nothing and 0D, so the fourth part is still the one that goes behind the answer.
    const QStringList parts = text.split(':');
    if (parts.size() < 3 || parts.size() > 4 || parts[0].isEmpty())
        throw TUsageError {
            QCoreApplication::translate("SimCommandLine", "--stray needs CMD:N:BEFORE[:AFTER]: %1").arg(text)
        };
    // Only the command and the frame number of At are set below; its Count stays as TSimTrigger
    // makes it, since this form has no place for one.
    TSimStray stray;
    stray.At.Command = parts[0].toLatin1();
    stray.At.Nth = Number(parts[1], FrameNumberName);
    if (stray.At.Nth < 1)
        throw FramesFromOne(text);
    // Decodes one part into out. The error names just that part, and the throw leaves Stray as a
    // whole, so no half-read stray reaches the options.
    const auto bytes = [&](const QString& hex, QByteArray& out) {
        if (!HexToBytes(hex.toLatin1(), out))
            throw TUsageError { QCoreApplication::translate(
                "SimCommandLine", "--stray bytes must be hex, two digits each: %1")
                                    .arg(hex) };
    };
    // With three parts only Before is read and After stays empty.
    bytes(parts[2], stray.Before);
    if (parts.size() == 4)
        bytes(parts[3], stray.After);
    // "W:10:" and "W:10::" have an acceptable number of parts but add nothing to the line, so they
    // are refused rather than accepted without effect.
    if (stray.Before.isEmpty() && stray.After.isEmpty())
        throw TUsageError { QCoreApplication::translate(
            "SimCommandLine", "--stray needs bytes before or after the answer: %1")
                                .arg(text) };
    return stray;
}

// "A:B", two numbers.
void NumberPair(const QString& text, const char* usage, int& first, const char* firstName, int& second,
    const char* secondName)
{
    // The usage text and the two names arrive in English, marked for translation by the caller,
    // and are translated only if an error is thrown.
    const QStringList parts = text.split(':');
    if (parts.size() != 2)
        throw TUsageError { Translated(usage) };
    // first is stored before the second part is looked at: for "64:x" the caller's first value is
    // already 64 when the error is thrown.
    first = Number(parts[0], firstName);
    second = Number(parts[1], secondName);
}

// A cursor over the argument list that only moves forward. An option's value is taken from the
// same cursor as the option itself, so the parsing loops never see a value as an argument of its
// own.
class TArgs {
public:
    explicit TArgs(const QStringList& list)
        : List(list)
    {
    }
    bool AtEnd() const { return Index >= List.size(); }
    // Must not be called at the end of the list: it does not check. The loops test AtEnd first,
    // Value does so itself, and ParseOption looks with Peek before it.
    QString Next() { return List.at(Index++); }
    // The next argument, left in place; empty at the end.
    QString Peek() const { return AtEnd() ? QString() : List.at(Index); }
    // Takes whatever comes next, even if it looks like an option: "--date --help" sets the date to
    // "--help". This lets values begin with "-", at the price that a forgotten value swallows the
    // next option.
    QString Value(const QString& option)
    {
        if (AtEnd())
            throw TUsageError {
                QCoreApplication::translate("SimCommandLine", "%1 needs a value").arg(option)
            };
        return Next();
    }

private:
    // Not a copy: the list must outlive this object. The entry points build it from their own
    // parameter, which does.
    const QStringList& List;
    // The next argument not yet taken.
    int Index = 0;
};

// Shared by the simulator's table and TakeLanguage, so the commands cannot come to differ in its
// spelling.
const char* const LanguageOption = "--language";

// --language names a language the programs speak.
void CheckLanguage(const QString& value)
{
    // Only whether the name is known matters here; the language found is not kept or installed.
    if (!LanguageNamed(value))
        throw TUsageError {
            QCoreApplication::translate("SimCommandLine", "--language must be ru or en: %1").arg(value)
        };
}

// --language, which every command takes, and its value; false for another argument.
bool TakeLanguage(const QString& arg, TArgs& args)
{
    // Nothing has been taken from args at this point, so the caller can go on to compare arg with
    // its own options.
    if (arg != QLatin1String(LanguageOption))
        return false;
    // A missing or unknown language throws; it does not return false, which would make the caller
    // report --language itself as unexpected.
    CheckLanguage(args.Value(arg));
    return true;
}

// Runs parse, any callable without arguments, and returns whether it finished. error is written
// only on failure. Other exceptions than TUsageError pass through to the caller.
template <typename TParse> bool Parse(TParse parse, QString& error)
{
    try {
        parse();
        return true;
    } catch (const TUsageError& usage) {
        error = usage.Message;
        return false;
    }
}

// How an option takes its value.
enum TShape {
    // ParseOption hands Set an empty value for this shape.
    TFlag, // none
    TValue, // the next argument, which must be there
    TNextIfValue, // the next argument unless there is none or it starts with "-"; else empty
};

// One option of talyn-sim: its names, the shape of its value, its lines of
// the help text under its heading, and what it sets.
struct TSimOption {
    // Written with its dashes; an argument must equal it exactly.
    const char* Name;
    const char* ShortName; // or nullptr
    TShape Shape;
    // Rows with the same heading must stand together, because SimHelpText prints a heading each
    // time it changes from one row to the next.
    const char* Heading;
    // Must end with a line end of its own, since SimHelpText joins these texts without adding any.
    const char* Help;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get all
    // they set through the parameters. options is the Device member of the same run. A bad value
    // is reported by throwing TUsageError.
    void (*Set)(TSimRunOptions& run, TSimOptions& options, const QString& value);
};

// In the order of the help text.
const TSimOption SimOptions[] = {
    { "--chip", nullptr, TValue, DeviceHeading,
        QT_TRANSLATE_NOOP("SimCommandLine",
            "  --chip 2C|34|3C        the DataFlash chip: status AC, B4 or BC (density code\n"
            "                         0x2C and 0x34: 528-byte pages, 0x3C: 1056-byte pages)\n"),
        [](TSimRunOptions&, TSimOptions& options, const QString& value) {
            // "34" gives 0x80 | 0x34 = 0xB4. --chip and --status set the same field, so the later
            // of the two on the command line wins.
            options.ChipStatus = uint8_t(0x80 | DensityOf(value)); // ready bit and density code
        } },
    { "--status", nullptr, TValue, DeviceHeading,
        QT_TRANSLATE_NOOP("SimCommandLine",
            "  --status HEX           the DataFlash status byte answered to \"c\" (default AC)\n"),
        [](TSimRunOptions&, TSimOptions& options, const QString& value) {
            // Unlike --chip, this takes any byte, also one whose density code belongs to none of
            // the chips.
            options.ChipStatus = HexByteOf(value, "--status");
        } },
    { "--boot-loader", nullptr, TFlag, DeviceHeading,
        QT_TRANSLATE_NOOP("SimCommandLine",
            "  --boot-loader          start in the boot loader (\"QLOADER\") instead of the\n"
            "                         application firmware (\"RZ_UNIT\")\n"),
        [](TSimRunOptions&, TSimOptions& options, const QString&) { options.StartInBootLoader = true; } },
    { "--fuse", nullptr, TValue, DeviceHeading,
        QT_TRANSLATE_NOOP("SimCommandLine",
            "  --fuse HEX6            the three fuse and lock bytes answered to \"L\"\n"
            "                         (default D100FC); fewer digits give a short answer\n"),
        [](TSimRunOptions&, TSimOptions& options, const QString& value) {
            // The limit of six digits keeps the index below at 0 to 2. An odd count must be
            // refused because the division by two would silently drop the last digit: "D10" would
            // become the single byte D1. An empty text is accepted and means no bytes.
            if (value.size() % 2 != 0 || value.size() > 6)
                throw TUsageError { QCoreApplication::translate(
                    "SimCommandLine", "--fuse needs up to six hex digits, two per byte: %1")
                                        .arg(value) };
            // "D100" gives a length of 2 and the bytes D1 and 00; the remaining place in FuseLock
            // keeps what it held. The length is stored before the digits are checked, so it is
            // already changed if one of them is bad.
            options.FuseLockBytes = int(value.size() / 2);
            for (int i = 0; i < options.FuseLockBytes; ++i)
                options.FuseLock[size_t(i)] = HexByteOf(value.mid(2 * i, 2), "--fuse");
        } },
    { "--device-version", nullptr, TValue, DeviceHeading,
        QT_TRANSLATE_NOOP("SimCommandLine", "  --device-version TEXT  the answer to \"v\" (default 2.15)\n"),
        [](TSimRunOptions&, TSimOptions& options, const QString& value) {
            // Text answers are kept as UTF-8 bytes, while the names of commands are converted to
            // Latin-1.
            options.Version = value.toUtf8();
        } },
    { "--date", nullptr, TValue, DeviceHeading,
        QT_TRANSLATE_NOOP(
            "SimCommandLine", "  --date TEXT            the answer to \"d\" (default 12.11.2026)\n"),
        [](TSimRunOptions&, TSimOptions& options, const QString& value) { options.Date = value.toUtf8(); } },
    { "--identity-after-boot", nullptr, TValue, DeviceHeading,
        QT_TRANSLATE_NOOP("SimCommandLine",
            "  --identity-after-boot TEXT\n"
            "                         answer \"n\" with TEXT instead of \"QLOADER\" in the boot\n"
            "                         loader\n"),
        [](TSimRunOptions&, TSimOptions& options, const QString& value) {
            options.IdentityAfterBoot = value.toUtf8();
        } },
    { "--drop", nullptr, TValue, FaultsHeading,
        QT_TRANSLATE_NOOP("SimCommandLine",
            "  --drop CMD:N[:COUNT]   ignore the N-th frame of CMD (counted from 1) and the\n"
            "                         COUNT-1 frames of CMD after it (default COUNT 1), as\n"
            "                         if they were lost on the line: no answer, no effect\n"),
        [](TSimRunOptions&, TSimOptions& options, const QString& value) { options.Drop = FrameRun(value); } },
    { "--nak", nullptr, TValue, FaultsHeading,
        QT_TRANSLATE_NOOP("SimCommandLine",
            "  --nak CMD:N[:COUNT]    answer those frames with '?' instead of acting on them\n"),
        [](TSimRunOptions&, TSimOptions& options, const QString& value) { options.Nak = FrameRun(value); } },
    { "--refuse", nullptr, TValue, FaultsHeading,
        QT_TRANSLATE_NOOP("SimCommandLine", "  --refuse CMD           answer every CMD with a lone ESC\n"),
        [](TSimRunOptions&, TSimOptions& options, const QString& value) {
            options.RefuseCommand = value.toLatin1();
        } },
    { "--extra-byte", nullptr, TValue, FaultsHeading,
        QT_TRANSLATE_NOOP(
            "SimCommandLine", "  --extra-byte CMD       append one extra CR to every reply to CMD\n"),
        [](TSimRunOptions&, TSimOptions& options, const QString& value) {
            options.ExtraByteCommand = value.toLatin1();
        } },
    { "--corrupt-page", nullptr, TValue, FaultsHeading,
        QT_TRANSLATE_NOOP("SimCommandLine",
            "  --corrupt-page K[:always]\n"
            "                         flip one bit in the read-back of page K, the first\n"
            "                         time only or every time\n"),
        [](TSimRunOptions&, TSimOptions& options, const QString& value) {
            // "7:always" splits into 7 and "always"; any other second part, an empty one included,
            // is a usage error.
            const QStringList parts = value.split(':');
            if (parts.size() > 2 || (parts.size() == 2 && parts[1] != "always"))
                throw TUsageError { QCoreApplication::translate(
                    "SimCommandLine", "--corrupt-page needs K or K:always") };
            // The page is not compared with the chip's size, which a --chip further on may still
            // change.
            options.CorruptPage = Number(parts[0], PageName);
            // Set either way, so a later "--corrupt-page 7" takes back an earlier "7:always".
            options.CorruptAlways = parts.size() == 2;
        } },
    { "--corrupt-hex-page", nullptr, TValue, FaultsHeading,
        QT_TRANSLATE_NOOP("SimCommandLine",
            "  --corrupt-hex-page K   put a non-hex character into the first read-back of\n"
            "                         page K\n"),
        [](TSimRunOptions&, TSimOptions& options, const QString& value) {
            options.CorruptHexPage = Number(value, PageName);
        } },
    { "--chunk", nullptr, TValue, FaultsHeading,
        QT_TRANSLATE_NOOP("SimCommandLine",
            "  --chunk SIZE:DELAYMS   send replies in pieces of SIZE bytes, DELAYMS apart\n"),
        [](TSimRunOptions&, TSimOptions& options, const QString& value) {
            // "64:5" means pieces of 64 bytes, 5 ms apart. The marks must stay on these literals,
            // as NumberPair receives them as plain pointers and looks up their translations by
            // text.
            NumberPair(value, QT_TRANSLATE_NOOP("SimCommandLine", "--chunk needs SIZE:DELAYMS"),
                options.ChunkSize, QT_TRANSLATE_NOOP("SimCommandLine", "chunk size"), options.ChunkDelayMs,
                QT_TRANSLATE_NOOP("SimCommandLine", "chunk delay"));
        } },
    { "--handshake-from", nullptr, TValue, FaultsHeading,
        QT_TRANSLATE_NOOP("SimCommandLine",
            "  --handshake-from K     answer \"PFLASH\" only from the K-th try on; the count\n"
            "                         starts again after each answer and each new open\n"),
        [](TSimRunOptions&, TSimOptions& options, const QString& value) {
            options.HandshakeFromTry = Number(value, "--handshake-from");
        } },
    { "--silent-after", nullptr, TValue, FaultsHeading,
        QT_TRANSLATE_NOOP(
            "SimCommandLine", "  --silent-after N       answer nothing after the first N frames\n"),
        [](TSimRunOptions&, TSimOptions& options, const QString& value) {
            options.SilentAfterFrames = Number(value, "--silent-after");
        } },
    { "--hang-up-after", nullptr, TValue, FaultsHeading,
        QT_TRANSLATE_NOOP("SimCommandLine",
            "  --hang-up-after N      close the line when frame N+1 arrives, as an\n"
            "                         unplugged cable would\n"),
        [](TSimRunOptions&, TSimOptions& options, const QString& value) {
            options.HangUpAfterFrames = Number(value, "--hang-up-after");
        } },
    { "--late", nullptr, TValue, FaultsHeading,
        QT_TRANSLATE_NOOP("SimCommandLine",
            "  --late CMD:N[:COUNT]   act on those frames of CMD, but answer them late\n"
            "                         (by --late-by MS, default 300); every later answer\n"
            "                         waits behind them, as on a busy device\n"),
        [](TSimRunOptions&, TSimOptions& options, const QString& value) { options.Late = FrameRun(value); } },
    { "--late-by", nullptr, TValue, FaultsHeading,
        QT_TRANSLATE_NOOP("SimCommandLine", "  --late-by MS           how late --late answers come\n"),
        [](TSimRunOptions&, TSimOptions& options, const QString& value) {
            // Kept apart from --late, so the two options may come in either order.
            options.LateMs = Number(value, "--late-by");
        } },
    { "--lose-answer", nullptr, TValue, FaultsHeading,
        QT_TRANSLATE_NOOP("SimCommandLine",
            "  --lose-answer CMD:N[:COUNT]\n"
            "                         act on those frames of CMD, but lose their answers\n"),
        [](TSimRunOptions&, TSimOptions& options, const QString& value) {
            options.LostAnswer = FrameRun(value);
        } },
    { "--stall-after", nullptr, TValue, FaultsHeading,
        QT_TRANSLATE_NOOP("SimCommandLine",
            "  --stall-after N:MS     after answering frame N, read nothing from the line\n"
            "                         for MS ms: the flasher's writes find no room\n"),
        [](TSimRunOptions&, TSimOptions& options, const QString& value) {
            // "5:300" stores frame 5 and 300 ms.
            NumberPair(value, QT_TRANSLATE_NOOP("SimCommandLine", "--stall-after needs N:MS"),
                options.StallAfterFrames, FrameCountName, options.StallMs,
                QT_TRANSLATE_NOOP("SimCommandLine", "stall time"));
        } },
    { "--ignore-leave", nullptr, TFlag, FaultsHeading,
        QT_TRANSLATE_NOOP("SimCommandLine",
            "  --ignore-leave         \"X\" does not take the device out of its boot loader\n"),
        [](TSimRunOptions&, TSimOptions& options, const QString&) { options.IgnoreLeave = true; } },
    { "--stray", nullptr, TValue, FaultsHeading,
        QT_TRANSLATE_NOOP("SimCommandLine",
            "  --stray CMD:N:BEFORE[:AFTER]\n"
            "                         the line adds the bytes BEFORE just ahead of the\n"
            "                         answer to the N-th frame of CMD, and AFTER right\n"
            "                         behind it (each in hex, either may be empty:\n"
            "                         W:10:3F adds \"?\" before, W:10::0D a CR after); the\n"
            "                         device acts on the frame as it would without them;\n"
            "                         may be given more than once\n"),
        [](TSimRunOptions&, TSimOptions& options, const QString& value) {
            // Added to the list, so each --stray counts, whereas a repeated --drop or --nak
            // replaces the one before it.
            options.Strays.push_back(Stray(value));
        } },
    { "--power-cut", nullptr, TValue, FaultsHeading,
        QT_TRANSLATE_NOOP("SimCommandLine",
            "  --power-cut CMD:N      the power fails when the N-th frame of CMD arrives:\n"
            "                         that frame is lost, the line goes dead and the\n"
            "                         simulator ends (with --state, the device's memory\n"
            "                         is kept for the next start)\n"),
        [](TSimRunOptions&, TSimOptions& options, const QString& value) {
            // FrameRun runs first, so a malformed value gets its message; what passes has one
            // colon or two.
            options.PowerCut = FrameRun(value);
            // FrameRun also accepts a COUNT, which makes no sense for a power cut: "W:3" has one
            // colon and passes, "W:3:2" has two and is refused.
            if (value.count(':') != 1)
                throw TUsageError {
                    QCoreApplication::translate("SimCommandLine", "--power-cut needs CMD:N: %1").arg(value)
                };
        } },
    { "--line-rate", nullptr, TValue, FaultsHeading,
        QT_TRANSLATE_NOOP("SimCommandLine",
            "  --line-rate BPS        bytes per second in both directions; 100000 is the\n"
            "                         real device's 1,000,000 bit/s line (default:\n"
            "                         unlimited)\n"),
        [](TSimRunOptions&, TSimOptions& options, const QString& value) {
            // In bytes, not bits: with ten bits on the line for each byte, 1,000,000 bit/s is
            // 100000 here.
            options.LineRate = Number(value, "--line-rate");
        } },
    { "--flash-in", nullptr, TValue, FlashInHeading,
        QT_TRANSLATE_NOOP("SimCommandLine",
            "  --flash-in FILE        the chip holds FILE from page 0 on: a dump written by\n"
            "                         --flash-out (its page size must be the chip's), or\n"
            "                         raw bytes such as 'talyn check --dump' writes; the\n"
            "                         rest of the chip reads as FF\n"),
        [](TSimRunOptions& run, TSimOptions&, const QString& value) { run.FlashIn = value; } },
    { "--attach", nullptr, TValue, LineHeading,
        QT_TRANSLATE_NOOP(
            "SimCommandLine", "  --attach TTY           serve on an existing tty instead of a new pty\n"),
        [](TSimRunOptions& run, TSimOptions&, const QString& value) { run.Attach = value; } },
    { "--link", nullptr, TValue, LineHeading,
        QT_TRANSLATE_NOOP("SimCommandLine",
            "  --link PATH            make a symbolic link at PATH to the port once it\n"
            "                         serves, and remove it when the simulator ends (by\n"
            "                         a signal, a hang-up or a power cut too): a device\n"
            "                         plugged into a slot while it runs\n"
            "                         (SIGUSR1 takes the device off its adapter, the port\n"
            "                         staying, so that nothing answers; SIGUSR2 puts it\n"
            "                         back: a fixture that keeps its adapter)\n"),
        [](TSimRunOptions& run, TSimOptions&, const QString& value) {
            run.LinkPath = value;
            // Value only makes sure that an argument is there. A quoted shell variable that is not
            // set gives an empty one, which is caught here.
            if (run.LinkPath.isEmpty())
                throw TUsageError { QCoreApplication::translate("SimCommandLine", "--link needs a path") };
        } },
    { "--exit-on-hangup", nullptr, TFlag, LineHeading,
        QT_TRANSLATE_NOOP("SimCommandLine",
            "  --exit-on-hangup       also stop when the flasher closes the line after\n"
            "                         having opened it\n"),
        [](TSimRunOptions& run, TSimOptions&, const QString&) { run.ExitOnHangUp = true; } },
    { "--firmware-out", nullptr, TValue, LineHeading,
        QT_TRANSLATE_NOOP("SimCommandLine",
            "  --firmware-out FILE    on exit, write the firmware bytes received by \"W\"\n"),
        [](TSimRunOptions& run, TSimOptions&, const QString& value) { run.FirmwareOut = value; } },
    { "--flash-out", nullptr, TValue, LineHeading,
        QT_TRANSLATE_NOOP("SimCommandLine",
            "  --flash-out FILE       on exit, write the DataFlash: a line\n"
            "                         \"PAGESIZE <n> STATUS <hex>\", then the chip's bytes\n"
            "                         from page 0 to the highest written page (unwritten\n"
            "                         pages as FF)\n"),
        [](TSimRunOptions& run, TSimOptions&, const QString& value) { run.FlashOut = value; } },
    { "--trace-out", nullptr, TValue, LineHeading,
        QT_TRANSLATE_NOOP("SimCommandLine",
            "  --trace-out FILE       on exit, write every received frame as a line\n"
            "                         \"<ms since start> <text>\"; only then are the frames\n"
            "                         kept while it serves\n"),
        [](TSimRunOptions& run, TSimOptions&, const QString& value) { run.TraceOut = value; } },
    { "--state", nullptr, TValue, LineHeading,
        QT_TRANSLATE_NOOP("SimCommandLine",
            "  --state FILE           the device's memory across restarts: read at start\n"
            "                         when FILE exists (firmware, whether it is whole,\n"
            "                         DataFlash), written at exit and at a power cut; a\n"
            "                         device whose firmware was cut off starts in its\n"
            "                         boot loader\n"),
        [](TSimRunOptions& run, TSimOptions&, const QString& value) { run.StateFile = value; } },
    { "--help", "-h", TFlag, LineHeading,
        QT_TRANSLATE_NOOP("SimCommandLine", "  -h, --help             show this text and exit\n"),
        [](TSimRunOptions& run, TSimOptions&, const QString&) { run.Help = true; } },
    { "--version", nullptr, TNextIfValue, LineHeading,
        QT_TRANSLATE_NOOP("SimCommandLine",
            "  --version              show the program's version and exit; followed by a\n"
            "                         value that does not start with \"-\", the old\n"
            "                         spelling of --device-version (warned about)\n"),
        [](TSimRunOptions& run, TSimOptions& options, const QString& value) {
            // Alone, last, or before another option: the program's version. Before
            // a value: the device's answer to "v", as this option was spelled
            // before --device-version.
            if (value.isEmpty()) {
                // Only a flag: parsing goes on, so a bad argument after it still makes the whole
                // command line fail. --help works the same way.
                run.Version = true;
            } else {
                options.Version = value.toUtf8();
                // Kept for the caller and not an error: "--version 2.15" still parses
                // successfully. The one arg call fills both places marked %1.
                run.Warnings << QCoreApplication::translate("SimCommandLine",
                    "--version %1 is the old spelling of --device-version %1; "
                    "it will mean the program's version only in the next release")
                                    .arg(value);
            }
        } },
    { LanguageOption, nullptr, TValue, LanguageHeading,
        QT_TRANSLATE_NOOP("SimCommandLine",
            "  --language LANG        the language of the texts: ru (Russian, the default)\n"
            "                         or en (English), for make-package and compare too;\n"
            "                         without it, the TALYN_LANGUAGE variable chooses\n"),
        // The language itself is chosen before the arguments are parsed.
        [](TSimRunOptions&, TSimOptions&, const QString& value) { CheckLanguage(value); } },
};

// Finds the table row for an argument, comparing whole names and their case: "--late" does not
// match "--late-by", and "--chip=2C" matches nothing. The result points into the static table and
// stays valid; it is nullptr for an unknown name.
const TSimOption* OptionNamed(const QString& arg)
{
    for (const TSimOption& option : SimOptions) {
        // The test for nullptr is needed: a QLatin1String made from it equals an empty string, so
        // an empty argument would match the first row without a short name.
        if (arg == QLatin1String(option.Name) || (option.ShortName && arg == QLatin1String(option.ShortName)))
            return &option;
    }
    return nullptr;
}

// Handles one option whose name has already been taken from args: takes a value if the row's shape
// asks for one, then lets the row store it. On return args stands at the next option.
void ParseOption(const QString& arg, TArgs& args, TSimRunOptions& run)
{
    const TSimOption* option = OptionNamed(arg);
    // A plain word ends up here too, since the simulator itself takes no arguments besides options
    // and their values.
    if (!option)
        throw TUsageError { QCoreApplication::translate("SimCommandLine", "unknown option %1").arg(arg) };
    QString value;
    if (option->Shape == TValue) {
        value = args.Value(arg);
    } else if (option->Shape == TNextIfValue) {
        // Only looked at, because the argument may be the next option and must then stay for the
        // caller's loop. In "--version --chip 34", --version gets no value and --chip is parsed
        // next.
        const QString next = args.Peek();
        // An empty argument is left in place as well, and the next round refuses it as an unknown
        // option.
        if (!next.isEmpty() && !next.startsWith('-'))
            value = args.Next();
    }
    // run is passed together with a part of itself, so a row can set fields of the run or of the
    // device it simulates.
    option->Set(run, run.Device, value);
}

} // namespace

// Puts the opening text and the table's help lines together in the table's order, in the language
// installed at the time of the call.
QByteArray SimHelpText()
{
    QString text = Translated(HelpOpening);
    const char* heading = nullptr;
    for (const TSimOption& option : SimOptions) {
        // Compared by text, not by address, so it does not matter whether two rows share one
        // pointer.
        if (!heading || std::strcmp(heading, option.Heading) != 0) {
            // No blank line before the first heading: the opening text already ends with one.
            if (heading)
                text += '\n';
            heading = option.Heading;
            text += Translated(heading) + QLatin1String(":\n");
        }
        text += Translated(option.Help);
    }
    return text.toUtf8();
}

// An empty list is valid and leaves run as the caller prepared it, so defaults must be set before
// the call. --language needs no special step here because it is a row of the table.
bool ParseSimArguments(const QStringList& list, TSimRunOptions& run, QString& error)
{
    return Parse(
        [&] {
            TArgs args(list);
            // Each round takes one option with its value. A repeated option simply sets its field
            // again.
            while (!args.AtEnd())
                ParseOption(args.Next(), args, run);
        },
        error);
}

// Reads the options of make-package and its one FILE, which may stand before, between or after
// them. Fields whose options are not given are left as the caller set them.
bool ParseMakePackageArguments(const QStringList& list, TMakePackageOptions& options, QString& error)
{
    return Parse(
        [&] {
            TArgs args(list);
            while (!args.AtEnd()) {
                const QString arg = args.Next();
                // Must come before the test for a leading "-" below, which would refuse --language
                // as unexpected.
                if (TakeLanguage(arg, args))
                    continue;
                if (arg == "--chip") {
                    const QString chip = args.Value(arg);
                    // "all" is accepted in any case, as the chip codes are. Both branches assign
                    // the list rather than add to it, so of several --chip options the last one
                    // counts.
                    if (chip.compare("all", Qt::CaseInsensitive) == 0)
                        options.DensityCodes = { 0x2C, 0x34, 0x3C };
                    else
                        options.DensityCodes = { DensityOf(chip) };
                } else if (arg == "--firmware-bytes") {
                    options.FirmwareBytes = Number(args.Value(arg), "--firmware-bytes");
                } else if (arg == "--media-bytes") {
                    // Number refuses a minus sign, so the negative size that SamplePackage takes
                    // as "the default number of pages" cannot be typed.
                    options.MediaBytes = Number(args.Value(arg), "--media-bytes");
                } else if (arg == "--seed") {
                    // Number returns 0 to 2147483647, so the cast changes nothing; larger seeds
                    // are refused although uint32_t could hold them.
                    options.Seed = uint32_t(Number(args.Value(arg), "--seed"));
                } else if (arg.startsWith('-') || !options.File.isEmpty()) {
                    // Reached only when no known option matched: an unknown option, or a second
                    // file name. A file whose name begins with "-" has to be given with a path,
                    // such as "./-a.fwp".
                    throw TUsageError { QCoreApplication::translate(
                        "SimCommandLine", "make-package: unexpected argument %1")
                                            .arg(arg) };
                } else {
                    options.File = arg;
                }
            }
            // Can only be tested after the loop, as FILE may be the last argument.
            if (options.File.isEmpty())
                throw TUsageError { QCoreApplication::translate(
                    "SimCommandLine", "make-package needs a FILE") };
        },
        error);
}

// Reads the arguments of compare, working like ParseMakePackageArguments but with its own rule for
// what must be given.
bool ParseCompareArguments(const QStringList& list, TCompareOptions& options, QString& error)
{
    return Parse(
        [&] {
            TArgs args(list);
            while (!args.AtEnd()) {
                const QString arg = args.Next();
                if (TakeLanguage(arg, args))
                    continue;
                // The simulator's names for the same files, --firmware-out and --flash-out, are
                // accepted besides the ones the help shows, with the same meaning.
                if (arg == "--firmware" || arg == "--firmware-out")
                    options.FirmwarePath = args.Value(arg);
                else if (arg == "--flash" || arg == "--flash-out")
                    options.FlashPath = args.Value(arg);
                else if (arg.startsWith('-') || !options.Package.isEmpty())
                    throw TUsageError { QCoreApplication::translate(
                        "SimCommandLine", "compare: unexpected argument %1")
                                            .arg(arg) };
                else
                    options.Package = arg;
            }
            // One of the two dumps is enough, but with neither there would be nothing to hold
            // against the package.
            if (options.Package.isEmpty() || (options.FirmwarePath.isEmpty() && options.FlashPath.isEmpty()))
                throw TUsageError { QCoreApplication::translate(
                    "SimCommandLine", "compare needs a PACKAGE and --firmware FILE and/or --flash FILE") };
        },
        error);
}
