/*
 * Turns the arguments of talyn into a TCliOptions, or into a one-line usage error, and writes the
 * help text from the same set of options. ParseCliOptions loads a QCommandLineParser from a
 * TOptionSet, ReadValues then checks the values without regard to the command, and last the
 * command's row from FindRule decides which package, further arguments and options may stand with
 * it. The checking helpers return false at the first error, with its text in *error, so the order
 * of the checks decides which error the user sees. ResolvePortNames is a separate step for the
 * ports once they are read, and UsageErrorLine wraps an error text for display. TOptionSet is
 * built anew on each call and translates its texts then, so a translator has to be installed
 * before.
 */
#include "cli/TCliOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <tuple>
#include <vector>

#include "cli/HelpLayout.h"
#include "cli/HistoryTime.h"
#include "ledger/ShiftReport.h"
#include "link/PortNames.h"
#include "view/Language.h"

namespace {

// The options a command takes besides -q, -v, --help and --version, by their
// long names.
struct TCommandRule {
    TTalynCommand Command;
    TCommand DeviceCommand;  // with Command Device
    QString Name;
    // Waived for station when --config is given, see fromFile in ParseCliOptions.
    bool NeedsPackage;
    // Long names without dashes. ParseCliOptions passes each name the user wrote through LongName
    // before it looks here, so "-b" is looked up as "baud".
    QStringList Options;
};

// Shared by the commands that run on devices; the commands in the own table below spell out their
// lists themselves.
const QStringList DeviceOptions{QStringLiteral("port"), QStringLiteral("baud"), QStringLiteral("all"),
                                QStringLiteral("report")};

// Looks a command up by its exact name, case included. The table is built on the first call and
// not changed afterwards, so the returned pointer stays valid for the rest of the run; nullptr
// means there is no such command.
const TCommandRule* FindRule(const QString& name)
{
    static const std::vector<TCommandRule> rules = [] {
        std::vector<TCommandRule> all;
        // The commands that run on devices, as the command table names them;
        // only the full update reads the pages first.
        for (TCommand command : DeviceCommands()) {
            // A copy for this row, so that an option added for one command does not reach the
            // others.
            QStringList options = DeviceOptions;
            if (command == TCommand::Update) options << QStringLiteral("skip-unchanged");
            all.push_back({TTalynCommand::Device, command, CommandName(command), NeedsPackage(command), options});
        }
        // The {} in the second place is a placeholder: DeviceCommand has a meaning only in rows
        // whose Command is Device. An option that a command reads must be in its list here, or
        // ParseCliOptions refuses it for that command even though the parser knows it.
        const TCommandRule own[] = {
            {TTalynCommand::Check, {}, QStringLiteral("check"), true, {QStringLiteral("dump"), QStringLiteral("strict")}},
            {TTalynCommand::Ports, {}, QStringLiteral("ports"), false, {}},
            {TTalynCommand::Doctor, {}, QStringLiteral("doctor"), false, {QStringLiteral("port"), QStringLiteral("baud")}},
            {TTalynCommand::History, {}, QStringLiteral("history"), false,
             {QStringLiteral("report"), QStringLiteral("since"), QStringLiteral("until"), QStringLiteral("slot"),
              QStringLiteral("failed"), QStringLiteral("csv"), QStringLiteral("by")}},
            {TTalynCommand::Station, {}, QStringLiteral("station"), true,
             {QStringLiteral("slots"), QStringLiteral("timeout"), QStringLiteral("skip-unchanged"),
              QStringLiteral("count"), QStringLiteral("events"), QStringLiteral("report"), QStringLiteral("baud"),
              QStringLiteral("config")}},
        };
        all.insert(all.end(), std::begin(own), std::end(own));
        return all;
    }();
    for (const TCommandRule& rule : rules)
        if (name == rule.Name) return &rule;
    return nullptr;
}

// The options as the parser knows them; the help text lists them in this order.
struct TOptionSet {
    // Where an option has two names, the short one comes first and the long one last. LongName and
    // CheckGivenOnce rely on that order when they take the last name as the long one. The value
    // name at the end (PORT) is what makes the parser expect a value.
    QCommandLineOption Port { { QStringLiteral("p"), QStringLiteral("port") },
        QCoreApplication::translate("TCliOptions",
            "Use this port only: a name (ttyUSB0 for /dev/ttyUSB0, COM3) or a path "
            "(/dev/pts/7, or slots/s3 from the current folder). "
            "Repeat it to update several devices at once."),
        QStringLiteral("PORT") };
    // Without a value name the parser treats this as a plain switch and leaves the next argument
    // alone; the same holds for the other switches below.
    QCommandLineOption All { QStringLiteral("all"),
        QCoreApplication::translate(
            "TCliOptions", "Every port of the system where a device answers the search, at once.") };
    // The default is told here but set in TCliOptions::Baud; the parser is given none. A change of
    // one needs a change of the other, and the same goes for --timeout and TimeoutSeconds.
    QCommandLineOption Baud { { QStringLiteral("b"), QStringLiteral("baud") },
        QCoreApplication::translate("TCliOptions", "Line speed in bits per second (default 1000000)."),
        QStringLiteral("N") };
    QCommandLineOption Report { QStringLiteral("report"),
        QCoreApplication::translate("TCliOptions",
            "Write a record of each device run (update, firmware, info, verify) "
            "to the ledger: FILE (JSON Lines), sqlite:PATH or "
            "postgresql://USER@HOST[:PORT]/DB. history: the ledger to read."),
        QStringLiteral("LEDGER") };
    QCommandLineOption SkipUnchanged { QStringLiteral("skip-unchanged"),
        QCoreApplication::translate(
            "TCliOptions", "update: read each media page first and write only the pages that differ.") };
    QCommandLineOption Dump { QStringLiteral("dump"),
        QCoreApplication::translate("TCliOptions", "check: write each loaded image to DIR/SECTION.bin."),
        QStringLiteral("DIR") };
    QCommandLineOption Strict { QStringLiteral("strict"),
        QCoreApplication::translate("TCliOptions", "check: count the warnings as failures.") };
    QCommandLineOption Since { QStringLiteral("since"),
        QCoreApplication::translate("TCliOptions",
            "history: only the runs started from DATE on: YYYY-MM-DD (from that "
            "day's start), or YYYY-MM-DDTHH:MM[:SS], local time unless it ends "
            "in Z or an offset (+03:00). Standard error tells how it was read."),
        QStringLiteral("DATE") };
    QCommandLineOption Until { QStringLiteral("until"),
        QCoreApplication::translate("TCliOptions",
            "history: only the runs started up to DATE, the whole day, minute or "
            "second it names included; written as for --since."),
        QStringLiteral("DATE") };
    QCommandLineOption Slot { QStringLiteral("slot"),
        QCoreApplication::translate("TCliOptions", "history: only the runs of this slot or port."),
        QStringLiteral("S") };
    QCommandLineOption Failed { QStringLiteral("failed"),
        QCoreApplication::translate("TCliOptions", "history: list only the runs that failed.") };
    QCommandLineOption Csv { QStringLiteral("csv"),
        QCoreApplication::translate("TCliOptions",
            "history: the runs as CSV (a spreadsheet); the summary goes to "
            "standard error.") };
    QCommandLineOption By { QStringLiteral("by"),
        QCoreApplication::translate("TCliOptions",
            "history: one row per socket, reason, hour or day (UTC): runs, passed, "
            "failed, yield, and the median and 95th percentile of the cycle time."),
        QStringLiteral("GROUP") };
    QCommandLineOption Slots { QStringLiteral("slots"),
        QCoreApplication::translate("TCliOptions",
            "station: the slots to watch: a path with wildcards in its last part "
            "(/dev/serial/by-path/*), or a pattern of port names (COM*). "
            "Repeatable."),
        QStringLiteral("GLOB") };
    QCommandLineOption Config { QStringLiteral("config"),
        QCoreApplication::translate("TCliOptions",
            "station: run the station that FILE describes (its package, ledger and "
            "labelled sockets), in place of PACKAGE and --slots."),
        QStringLiteral("FILE") };
    QCommandLineOption Timeout { QStringLiteral("timeout"),
        QCoreApplication::translate(
            "TCliOptions", "station: seconds a plugged device has to answer (default 30)."),
        QStringLiteral("SEC") };
    QCommandLineOption Count { QStringLiteral("count"),
        QCoreApplication::translate("TCliOptions", "station: end after N cycles (passed or failed)."),
        QStringLiteral("N") };
    QCommandLineOption Events { QStringLiteral("events"),
        QCoreApplication::translate("TCliOptions",
            "station: the events as JSON lines on standard output; the display "
            "goes to standard error.") };
    QCommandLineOption Quiet { { QStringLiteral("q"), QStringLiteral("quiet") },
        QCoreApplication::translate("TCliOptions", "Print only the errors and the final line.") };
    QCommandLineOption Verbose { { QStringLiteral("v"), QStringLiteral("verbose") },
        QCoreApplication::translate(
            "TCliOptions", "Also tell on standard error each port the search passed over, and why.") };
    // Only checked by ReadValues, not stored: TCliOptions has no field for it.
    QCommandLineOption Language { QStringLiteral("language"),
        QCoreApplication::translate("TCliOptions",
            "The language of every text: ru (Russian, the default) or en "
            "(English). Without it, TALYN_LANGUAGE, then LANGUAGE in the "
            "[PARAMS] of the window's settings file, choose; never the "
            "system's locale."),
        QStringLiteral("LANG") };
    QCommandLineOption Help { { QStringLiteral("h"), QStringLiteral("help") },
        QCoreApplication::translate("TCliOptions", "Show this help.") };
    QCommandLineOption Version { QStringLiteral("version"),
        QCoreApplication::translate("TCliOptions", "Show the version.") };

    // Every option, in the order of the help.
    std::vector<const QCommandLineOption*> Listed() const
    {
        // An option left out here is unknown to the parser too, not just absent from the help,
        // since AddTo goes through this list. The pointers lead into this object and are good only
        // while it lives.
        return { &Port, &All, &Baud, &Report, &SkipUnchanged, &Dump, &Strict, &Since, &Until, &Slot, &Failed,
            &Csv, &By, &Slots, &Config, &Timeout, &Count, &Events, &Quiet, &Verbose, &Language, &Help,
            &Version };
    }
    void AddTo(QCommandLineParser& parser) const
    {
        for (const QCommandLineOption* option : Listed())
            parser.addOption(*option);
    }
    // The options that take one value: given twice, the second would replace
    // the first without a word.
    std::vector<const QCommandLineOption*> SingleValued() const
    {
        // Of the options that take a value, --port and --slots are left out because they may be
        // repeated. A new option with one value belongs here, or its second use would quietly win.
        return {&Baud, &Report, &Dump, &Since, &Until, &Slot, &By, &Config, &Timeout, &Count, &Language};
    }
    // The long name of the option that answers to a name as written ("q" -> "quiet").
    QString LongName(const QString& name) const
    {
        // Lists just the options with a short name; the others have one name, which comes back as
        // it is. An option that gains a short name must be added here, or that short form would
        // not be found in any command's Options.
        for (const QCommandLineOption* option : {&Port, &Baud, &Quiet, &Verbose, &Help})
            if (option->names().contains(name)) return option->names().constLast();
        return name;
    }
};

// An option as the user wrote it: "-q", "--port".
QString Written(const QString& name) { return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name; }

// The parser's own error as one line in our style: "missing value after '--port'".
QString ParserError(const QCommandLineParser& parser)
{
    // Unknown options are named in our own translated words, and only the first of them; the
    // parser's text serves for its other errors, such as a missing value.
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty())
        return QCoreApplication::translate("TCliOptions", "unknown option '%1'")
            .arg(Written(unknown.first()));
    // The parser's words, which the command line keeps untranslated.
    QString text = parser.errorText().trimmed();
    // UsageErrorLine puts its own full stop after the error and the program's name before it, so
    // the parser's stop and capital go: "Missing value after '--port'." becomes "missing value
    // after '--port'".
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    // The text may be empty, and then there is no first character to change.
    if (!text.isEmpty()) text[0] = text.at(0).toLower();
    return text;
}

// Option values that the parser takes as they are; false with the error.
// The ports to run on: --port, each once, or --all.
bool ReadPorts(const QCommandLineParser& parser, const TOptionSet& set, TCliOptions& options, QString* error)
{
    options.Ports = parser.values(set.Port);
    for (const QString& port : options.Ports) {
        // An empty name can come from "--port=" or from an empty quoted argument; the parser
        // accepts both.
        if (port.isEmpty()) {
            *error = QCoreApplication::translate("TCliOptions", "option '--port' needs a port name");
            return false;
        }
        // Compares the spellings only, so "ttyUSB0" given twice stops here, while two spellings of
        // one device pass and are left to ResolvePortNames.
        if (options.Ports.count(port) > 1) {
            *error = QCoreApplication::translate("TCliOptions", "port '%1' is named twice").arg(port);
            return false;
        }
    }
    // Checked after the names, so a bad --port is reported before its clash with --all. With
    // neither option, Ports stays empty and AllPorts false, which means a search of the system's
    // ports.
    options.AllPorts = parser.isSet(set.All);
    if (options.AllPorts && !options.Ports.isEmpty()) {
        *error = QCoreApplication::translate("TCliOptions", "'--all' and '--port' cannot be used together");
        return false;
    }
    return true;
}

// The options that take a positive number: --baud, --timeout, --count.
bool ReadNumbers(const QCommandLineParser& parser, const TOptionSet& set, TCliOptions& options, QString* error)
{
    // When the option is absent the field keeps its default from TCliOptions.
    if (parser.isSet(set.Baud)) {
        const QString value = parser.value(set.Baud);
        bool ok = false;
        const int baud = value.toInt(&ok);
        // toInt reads plain decimal digits and clears ok on anything else or on overflow: "115200"
        // passes, while "1e6", "3000000000", "0" and "-5" are refused.
        if (!ok || baud <= 0) {
            *error = QCoreApplication::translate(
                "TCliOptions", "'--baud' needs a positive number of bits per second, not '%1'")
                         .arg(value);
            return false;
        }
        options.Baud = baud;
    }
    // Both options follow one rule and share one message, so each is paired with the field it
    // fills.
    for (const auto& [option, field] :
         {std::pair{&set.Timeout, &options.TimeoutSeconds}, std::pair{&set.Count, &options.Count}}) {
        if (!parser.isSet(*option)) continue;
        const QString value = parser.value(*option);
        bool ok = false;
        *field = value.toInt(&ok);
        // Zero is refused although Count uses 0 for "until stopped": that value can come only from
        // leaving --count out. The field is already overwritten at this point, one reason why
        // options must not be used after a false return.
        if (!ok || *field <= 0) {
            *error
                = QCoreApplication::translate("TCliOptions", "'--%1' needs a positive whole number, not '%2'")
                      .arg(option->names().constFirst(), value);
            return false;
        }
    }
    return true;
}

// --since and --until as the UTC times the ledger's records use, and how
// each was read.
bool ReadTimes(const QString& since, const QString& until, TCliOptions& options, QString* error)
{
    // --since comes first, so its line also comes first in TimesReadAs when both are given. The
    // bound is passed along because the same text means different instants: a bare day stands for
    // its start with --since, but is included whole with --until.
    for (const auto& [name, text, bound, field] :
         {std::tuple{"since", &since, THistoryBound::Since, &options.SinceUtc},
          std::tuple{"until", &until, THistoryBound::Until, &options.UntilUtc}}) {
        // Empty means not given here; ReadTexts has already refused an option given with an empty
        // value.
        if (text->isEmpty()) continue;
        THistoryTime time;
        if (!ReadHistoryTime(*text, bound, &time)) {
            *error = QCoreApplication::translate("TCliOptions",
                "'--%1' needs a date (YYYY-MM-DD) or a date and time (YYYY-MM-DDTHH:MM[:SS], "
                "with Z or an offset such as +03:00 for other than local time), not '%2'")
                         .arg(QLatin1String(name), *text);
            return false;
        }
        *field = time.Utc;
        // One arg call fills all three places in a single pass, so a "%2" inside the user's own
        // text is not taken for a place to fill.
        options.TimesReadAs << QCoreApplication::translate("TCliOptions", "--%1 %2 read as %3")
                                   .arg(QLatin1String(name), *text, time.ReadAs);
    }
    return true;
}

// The options that take a text which may not be empty: --dump, --report,
// --slot, --since, --until.
bool ReadTexts(const QCommandLineParser& parser, const TOptionSet& set, TCliOptions& options, QString* error)
{
    // what: the value the option needs, to be translated.
    const auto nonEmpty = [&](const QCommandLineOption& option, const char* what, QString& field) {
        // An option that is not given counts as good and leaves the field as it was. One that is
        // given must have text: "--dump=" fails with "option '--dump' needs a folder".
        if (!parser.isSet(option)) return true;
        field = parser.value(option);
        if (field.isEmpty())
            *error = QCoreApplication::translate("TCliOptions", "option '--%1' needs %2")
                         .arg(option.names().constFirst(), QCoreApplication::translate("TCliOptions", what));
        return !field.isEmpty();
    };
    // QT_TRANSLATE_NOOP only marks the words for the translation files; nonEmpty translates them
    // when it builds the error.
    const char* const date = QT_TRANSLATE_NOOP("TCliOptions", "a date");
    QString since, until;
    // The chain stops at the first failure, so *error holds the first bad option in this order,
    // not in the order typed.
    if (!nonEmpty(set.Dump, QT_TRANSLATE_NOOP("TCliOptions", "a folder"), options.DumpDir)
        || !nonEmpty(set.Report, QT_TRANSLATE_NOOP("TCliOptions", "a ledger"), options.ReportPath)
        || !nonEmpty(set.Slot, QT_TRANSLATE_NOOP("TCliOptions", "a slot"), options.Slot)
        || !nonEmpty(set.Since, date, since) || !nonEmpty(set.Until, date, until)
        || !nonEmpty(set.Config, QT_TRANSLATE_NOOP("TCliOptions", "a station file"), options.StationFile))
        return false;
    // The two dates are held in local strings until here because options keeps them converted to
    // UTC, not as typed.
    return ReadTimes(since, until, options, error);
}

// history --by: a group, which lists no runs for --failed to narrow.
bool ReadGroup(const QCommandLineParser& parser, const TOptionSet& set, TCliOptions& options, QString* error)
{
    if (!parser.isSet(set.By)) return true;
    const QString name = parser.value(set.By);
    // The name goes to ReadShiftGroup, which fills GroupBy; its refusal becomes a usage error that
    // lists the accepted words.
    if (!ReadShiftGroup(name, &options.GroupBy)) {
        *error = QCoreApplication::translate(
            "TCliOptions", "option '--by' takes socket, reason, hour or day, not '%1'")
                     .arg(name);
        return false;
    }
    // Needed beside GroupBy, whose default is Socket: the group alone could not tell "--by socket"
    // from no --by at all.
    options.Grouped = true;
    if (!parser.isSet(set.Failed)) return true;
    *error = QCoreApplication::translate("TCliOptions", "'--by' and '--failed' cannot be used together");
    return false;
}

// An option of one value given more than once is a usage error.
bool CheckGivenOnce(const QCommandLineParser& parser, const TOptionSet& set, QString* error)
{
    for (const QCommandLineOption* option : set.SingleValued()) {
        // The parser keeps one value for each time the option occurs, under whichever name: "-b
        // 9600 --baud 115200" gives two and is refused. Without a default set in the parser, an
        // absent option gives none.
        if (parser.values(*option).size() < 2) continue;
        *error = QCoreApplication::translate("TCliOptions", "option '--%1' is given more than once")
                     .arg(option->names().constLast());
        return false;
    }
    return true;
}

// Reads and checks what can be judged without knowing the command. CheckGivenOnce has to come
// first: value() returns the last of several values, so the readers after it may use it without
// losing an earlier one. Whether an option suits the command is settled later, in ParseCliOptions.
bool ReadValues(const QCommandLineParser& parser, const TOptionSet& set, TCliOptions& options, QString* error)
{
    if (!CheckGivenOnce(parser, set, error) || !ReadPorts(parser, set, options, error) ||
        !ReadNumbers(parser, set, options, error) || !ReadTexts(parser, set, options, error) ||
        !ReadGroup(parser, set, options, error))
        return false;
    // Patterns are kept in the order given; ParseCliOptions later insists on at least one for a
    // station without --config.
    options.SlotPatterns = parser.values(set.Slots);
    options.Events = parser.isSet(set.Events);
    options.FailedOnly = parser.isSet(set.Failed);
    options.Csv = parser.isSet(set.Csv);
    options.SkipUnchanged = parser.isSet(set.SkipUnchanged);
    options.Strict = parser.isSet(set.Strict);

    // Two separate switches in the parser, but one Level in the options, so giving both has no
    // meaning and is refused.
    const bool quiet = parser.isSet(set.Quiet), verbose = parser.isSet(set.Verbose);
    if (quiet && verbose) {
        *error = QCoreApplication::translate("TCliOptions", "'-q' and '-v' cannot be used together");
        return false;
    }
    options.Level = quiet ? TConsoleView::Quiet : verbose ? TConsoleView::Verbose : TConsoleView::Normal;
    // The language itself was chosen before the parser was made.
    if (parser.isSet(set.Language) && !LanguageNamed(parser.value(set.Language))) {
        *error = QCoreApplication::translate("TCliOptions", "'--language' takes ru or en, not '%1'")
                     .arg(parser.value(set.Language));
        return false;
    }
    // Set at the very end, so a bad value is a usage error even beside --help: "talyn --help
    // --baud x" fails instead of showing the help.
    options.Help = parser.isSet(set.Help);
    options.Version = parser.isSet(set.Version);
    return true;
}

}  // namespace

// Goes from the general to the particular: syntax, values, command, package, leftover arguments,
// options the command requires, options it does not take. For "update a.fwp -p COM3", the
// positional arguments are "update" and "a.fwp"; the first finds the row, the second becomes
// Package, nothing is left over, and "p" becomes "port", which the row allows. After a false
// return, options may be partly filled.
bool ParseCliOptions(const QStringList& arguments, TCliOptions& options, QString* error)
{
    // Starts from the defaults, so nothing from an earlier use of the same object remains.
    options = TCliOptions();
    QCommandLineParser parser;
    // Letters after one dash are short options run together: "-qv" is read as -q and -v, which
    // ReadValues then refuses as a pair, and "-b9600" gives -b its value.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    const TOptionSet set;
    set.AddTo(parser);
    // The parser skips the first argument as the program's name.
    if (!parser.parse(QStringList{QStringLiteral("talyn")} + arguments)) {
        *error = ParserError(parser);
        return false;
    }
    if (!ReadValues(parser, set, options, error)) return false;
    // Help and version need no command, so Command stays None and whatever else stands on the line
    // is not judged. The caller has to look at these two before Command.
    if (options.Help || options.Version) return true;

    QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) {
        *error = QCoreApplication::translate("TCliOptions", "no command given");
        return false;
    }
    // The command is the first argument that is neither an option nor an option's value, so "talyn
    // -q ports" works as well as "talyn ports -q".
    const QString name = positional.takeFirst();
    const TCommandRule* rule = FindRule(name);
    if (!rule) {
        *error = QCoreApplication::translate("TCliOptions", "unknown command '%1'").arg(name);
        return false;
    }
    options.Command = rule->Command;
    // For commands other than Device this copies the row's placeholder over the default Info, so
    // DeviceCommand must be read only when Command is Device.
    options.DeviceCommand = rule->DeviceCommand;
    // The station file names the package and the sockets.
    const bool fromFile = options.Command == TTalynCommand::Station && !options.StationFile.isEmpty();
    // With a station file no package is taken, so a package given beside --config stays in the
    // list and is refused below as an unexpected argument.
    if (rule->NeedsPackage && !fromFile) {
        if (positional.isEmpty()) {
            *error = QCoreApplication::translate("TCliOptions", "'%1' needs a package file").arg(name);
            return false;
        }
        options.Package = positional.takeFirst();
    }
    // By now the command and its package are removed; for a command without a package, such as
    // ports, any further word ends here.
    if (!positional.isEmpty()) {
        *error
            = QCoreApplication::translate("TCliOptions", "unexpected argument '%1'").arg(positional.first());
        return false;
    }
    // An empty list can only mean that --slots was not given, and without a station file nothing
    // else would name the sockets.
    if (options.Command == TTalynCommand::Station && !fromFile && options.SlotPatterns.isEmpty()) {
        *error
            = QCoreApplication::translate("TCliOptions", "'station' needs the slots to watch, with --slots");
        return false;
    }
    // For the device commands and station the ledger is an optional output; for history it is the
    // input, so there is nothing to do without it.
    if (options.Command == TTalynCommand::History && options.ReportPath.isEmpty()) {
        *error
            = QCoreApplication::translate("TCliOptions", "'history' needs the ledger to read, with --report");
        return false;
    }
    // Kept apart from the rows so that they need not repeat these names. Help and version are not
    // listed since a line with either has already returned.
    const QStringList everywhere{QStringLiteral("quiet"), QStringLiteral("verbose"), QStringLiteral("language")};
    // What the station file says is not said again on the command line.
    const QStringList inTheFile{QStringLiteral("slots"), QStringLiteral("timeout"), QStringLiteral("skip-unchanged"),
                                QStringLiteral("report")};
    // Goes through the options as the user wrote them, in that order, so the error can quote the
    // written form: "-p" with check is reported as '-p', not '--port'.
    for (const QString& option : parser.optionNames()) {
        const QString longName = set.LongName(option);
        // Asked before the general rule because station does take these options; only --config
        // rules them out. --count, --events and --baud remain allowed beside it.
        if (fromFile && inTheFile.contains(longName)) {
            *error = QCoreApplication::translate(
                "TCliOptions", "option '%1' does not apply with '--config': the station file says it")
                         .arg(Written(option));
            return false;
        }
        // This is also where an option of another command ends up, for example --by with update:
        // its value was read and checked above, but the row of update does not list it.
        if (!everywhere.contains(longName) && !rule->Options.contains(longName)) {
            *error = QCoreApplication::translate("TCliOptions", "option '%1' does not apply to '%2'")
                         .arg(Written(option), name);
            return false;
        }
    }
    return true;
}

// ParseCliOptions leaves the ports as written, so this has to be called on them before they are
// opened. The list is replaced only when every name has passed; on an error it keeps the user's
// spellings.
bool ResolvePortNames(QStringList& ports, QString* error)
{
    QStringList real;
    for (const QString& port : ports) {
        QString path;
        // A name that is no port stays as written; its run says so.
        if (!RealPortPath(port, &path)) path = port;
        // real gets exactly one entry per port, in the same order, so an index into it also finds
        // the earlier spelling in ports. If the first and third names lead to one path, the third
        // finds index 0, and the error quotes ports[0] beside the third.
        const int earlier = int(real.indexOf(path));
        if (earlier >= 0) {
            *error = QCoreApplication::translate("TCliOptions", "ports '%1' and '%2' are the same device, %3")
                         .arg(ports.at(earlier), port, path);
            return false;
        }
        real << path;
    }
    ports = real;
    return true;
}

namespace {

// The forms of the command line, one per line of the usage; written in its
// own terms (commands, options and their values), not translated. Each
// stays on one line, however long: the manual's synopsis is read from them,
// one form a line.
const char* const UsageForms[] = {
    "talyn update PACKAGE [--port PORT ...|--all] [--baud N] [--report FILE] [--skip-unchanged]",
    "talyn firmware PACKAGE [--port PORT ...|--all] [--baud N] [--report FILE]",
    "talyn info [--port PORT ...|--all] [--baud N] [--report FILE]",
    "talyn verify PACKAGE [--port PORT ...|--all] [--baud N] [--report FILE]",
    "talyn check PACKAGE [--dump DIR] [--strict]",
    "talyn ports",
    "talyn doctor [--port PORT ...] [--baud N]",
    "talyn history --report LEDGER [--since DATE] [--until DATE] [--slot S] [--failed] [--csv]",
    "talyn history --report LEDGER --by socket|reason|hour|day [--since DATE] [--until DATE] [--slot S] "
    "[--csv]",
    "talyn station PACKAGE --slots GLOB [--slots GLOB ...] [--timeout SEC] [--skip-unchanged] [--count N] "
    "[--events] [--report LEDGER]",
    "talyn station --config FILE [--count N] [--events]",
    "talyn --help | --version",
};

// A form's further lines begin under its first word after the program's name.
constexpr int UsageIndentAfterLead = 6; // "talyn "

// The examples, as they are typed (a long one goes on after a backslash).
const QLatin1String Examples(
    "  talyn ports\n"
    "  talyn doctor --port ttyUSB0\n"
    "  talyn info -p ttyUSB0\n"
    "  talyn update firmware.fwp\n"
    "  talyn update firmware.fwp --port /dev/ttyUSB0 -v\n"
    "  talyn update firmware.fwp --port ttyUSB0 --port ttyUSB1 --report bench.jsonl\n"
    "  talyn update firmware.fwp --all --skip-unchanged\n"
    "  talyn verify firmware.fwp --port ttyUSB0\n"
    "  talyn firmware firmware.fwp -p COM3 -b 115200\n"
    "  talyn check firmware.fwp --dump images/\n"
    "  talyn station firmware.fwp --slots '/dev/serial/by-path/*' \\\n"
    "      --report sqlite:line.db\n"
    "  talyn station --config line2.station\n"
    "  talyn history --report sqlite:line.db \\\n"
    "      --since 2027-01-01T08:00 --until 2027-01-01T17:00\n");

// Puts one form on each line. The two leads have the same width, seven characters in English, so
// the word "talyn" lines up in one column; a translation has to keep them equal.
QString UsageLines()
{
    //: The usage's first line begins with this; the lines of the other forms
    //: begin with "  or:  ", which is as wide.
    const QString first = QCoreApplication::translate("TCliOptions", "Usage: ");
    //: As wide as "Usage: ".
    const QString other = QCoreApplication::translate("TCliOptions", "  or:  ");
    QString lines;
    for (const char* form : UsageForms) {
        // lines is empty only before the first form, and that is what picks the "Usage: " lead.
        lines += (lines.isEmpty() ? first : other) + QLatin1String(form) + QLatin1Char('\n');
    }
    return lines;
}

} // namespace

// Adds the full stop itself, so an error text must come without one, as the messages above and
// ParserError provide.
QString UsageErrorLine(const QString& error)
{
    return QCoreApplication::translate("TCliOptions", "talyn: %1. Try 'talyn --help'.").arg(error)
        + QLatin1Char('\n');
}

// Joins the usage forms, the description, the option list, the examples and the exit statuses. The
// options come from TOptionSet, but the usage forms and the command list are written by hand, so a
// new command or option has to be added there as well.
QString CliHelpText()
{
    //: Lines of at most 79 characters.
    const QString description = QCoreApplication::translate("TCliOptions",
        "Updates the firmware and the media data of Talyn devices on serial lines.\n"
        "The device is found by itself: every serial port of the system is tried\n"
        "unless --port names one. Log lines go to standard output, errors to\n"
        "standard error.\n"
        "\n"
        "Commands:\n"
        "  update PACKAGE     write the package's firmware, then its media data\n"
        "  firmware PACKAGE   write only the package's firmware\n"
        "  info               show the device's software version and date\n"
        "  verify PACKAGE     compare the device's media data with the package, and\n"
        "                     only those: the firmware cannot be read back through\n"
        "                     the boot loader. Nothing is written. A device found in\n"
        "                     its boot loader fails, and is left there\n"
        "  check PACKAGE      read the package and every image in it (no device needed)\n"
        "  ports              list the serial ports the search tries, in order\n"
        "  doctor             tell, for each serial port (or the ones named), what\n"
        "                     stands in the way of an update, and how to fix it\n"
        "  history            list the runs a ledger holds, and their yield; with\n"
        "                     --by, a shift's report: one row per group\n"
        "  station PACKAGE    update each device plugged into a slot, one after\n"
        "                     another or several at once, until stopped or --count\n"
        "Every command takes -q or -v.\n"
        "\n"
        "While blocks or pages are written, a progress bar is drawn on standard error\n"
        "when it is a terminal; with several devices, one line per device. Ctrl+C (or\n"
        "SIGTERM, SIGHUP) stops every running command and releases the devices; a\n"
        "second one quits at once.");
    //: Lines of at most 79 characters.
    const QString exitStatus = QCoreApplication::translate("TCliOptions",
        "Exit status: 0 success (with several devices: all of them; station: no\n"
        "cycle failed or was stopped), 1 failure, 2 usage error.");
    // The temporary TOptionSet lives until this whole expression is done, which keeps the pointers
    // from Listed good while OptionLines uses them. The description has no line end of its own,
    // hence two after it; Examples ends with one, so a single further one leaves the blank line.
    return UsageLines() + description + QStringLiteral("\n\n")
        + QCoreApplication::translate("TCliOptions", "Options:") + QLatin1Char('\n')
        + OptionLines(TOptionSet().Listed()) + QLatin1Char('\n')
        + QCoreApplication::translate("TCliOptions", "Examples:") + QLatin1Char('\n') + Examples
        + QLatin1Char('\n') + exitStatus + QLatin1Char('\n');
}
