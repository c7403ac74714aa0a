/*
 * Parses the flasher's arguments in two ways over the same options: a tolerant pass on raw argv,
 * which only tells whether text alone is wanted, and a strict one on the application's own
 * arguments, which ends the process on help, version or a fault. When the strict parse fails,
 * UsageError words the message by walking the arguments again, and FailUsage prints it. The
 * settings path, packages and station file are left for the caller to query after parsing.
 */
#include "app/TFlasherCommandLine.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "platform/Console.h"
#include "view/Language.h"

namespace {

// How the desktop tells a station file from a package when one is opened.
const char* const StationSuffix = ".station";
// Serves twice in UsageError: alone it ends the options, and as a prefix it marks a long option.
const QLatin1String NoMoreOptions("--");
const QLatin1Char Assign('=');

} // namespace

TFlasherCommandLine::TFlasherCommandLine()
    : HelpOption({ QStringLiteral("h"), QStringLiteral("help") }, tr("Show this help and exit."))
    , VersionOption(QStringLiteral("version"), tr("Show the version and exit."))
    , SettingsPathOption(QStringLiteral("settings-path"),
          tr("Print the path of the settings file the window uses, and exit."))
    , StationOption(QStringLiteral("station"),
          tr("Run the station that FILE describes in the station window: one tile per socket."),
          QStringLiteral("FILE"))
    , LanguageOption(QStringLiteral("language"),
          tr("The language of the window and of every text: ru (Russian, the default) or en "
             "(English). Without it, TALYN_LANGUAGE, then LANGUAGE in the settings file's "
             "[PARAMS], choose; never the system's locale."),
          QStringLiteral("LANG"))
{
    Parser.setApplicationDescription(
        tr("The window of Talyn Flasher: opens a firmware package (.fwp), finds the\n"
           "Talyn device on a serial port by itself, and writes the package's firmware\n"
           "and media data to it. A package named on the command line, or dropped on\n"
           "the window, is opened as the Open button would open it. A station file\n"
           "(.station), named with --station or alone, opens the station window: one\n"
           "tile per socket, running the station until the window is closed."));
    Parser.addOption(HelpOption);
    Parser.addOption(VersionOption);
    Parser.addOption(SettingsPathOption);
    Parser.addOption(StationOption);
    Parser.addOption(LanguageOption);
    Parser.addPositionalArgument(QStringLiteral("package"),
        tr("The firmware package to open at once; further ones are ignored."), QStringLiteral("[package]"));
}

bool TFlasherCommandLine::AsksForTextOnly(int argc, char** argv)
{
    // QCoreApplication::arguments() needs an application object, so argv is decoded here by hand.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    TFlasherCommandLine commandLine;
    // The options of the platform (-platform, -display, ...) are not known
    // here and make this parse fail; the options it does know are still set.
    commandLine.Parser.parse(arguments);
    return commandLine.Parser.isSet(commandLine.HelpOption)
        || commandLine.Parser.isSet(commandLine.VersionOption) || commandLine.PrintsSettingsPath();
}

void TFlasherCommandLine::Process(const QCoreApplication&)
{
    const QStringList arguments = QCoreApplication::arguments();
    // parse() only reports a failure, where the parser's process() would print its own message and
    // exit.
    if (!Parser.parse(arguments))
        FailUsage(UsageError(arguments));
    // The language itself was chosen before the parser was made.
    if (Parser.isSet(LanguageOption) && !LanguageNamed(Parser.value(LanguageOption)))
        FailUsage(tr("'--language' takes ru or en, not '%1'.").arg(Parser.value(LanguageOption)));
    // showHelp() ends the process, so --help together with --version prints the help alone.
    if (Parser.isSet(HelpOption))
        Parser.showHelp(0);
    if (Parser.isSet(VersionOption))
        Parser.showVersion();
}

// Never returns, so Process can go on after each call without a check of its own.
void TFlasherCommandLine::FailUsage(const QString& text)
{
    // Where the window was started from a console, the line shows there.
    UseParentConsole();
    std::fputs(
        qPrintable(QCoreApplication::applicationName() + QStringLiteral(": ") + text + QLatin1Char('\n')),
        stderr);
    std::exit(EXIT_FAILURE);
}

const QCommandLineOption* TFlasherCommandLine::OptionNamed(const QString& name) const
{
    // An option added to the parser must join this list too, or UsageError passes over its value
    // faults and examines its separate value as an argument of its own.
    for (const QCommandLineOption* option :
        { &HelpOption, &VersionOption, &SettingsPathOption, &StationOption, &LanguageOption })
        if (option->names().contains(name))
            return option;
    return nullptr;
}

QString TFlasherCommandLine::UsageError(const QStringList& arguments) const
{
    // A value missing after an option, or given to one that takes none: the
    // parser tells the last such fault before any unknown option.
    QString valueFault;
    // Starts at 1 to pass over the program's name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == NoMoreOptions)
            break;
        const qsizetype dashes = argument.startsWith(NoMoreOptions) ? 2
            : argument.startsWith(QLatin1Char('-'))                 ? 1
                                                                    : 0;
        if (dashes == 0)
            continue;
        // After a single dash each letter is an option of its own.
        const QString name = argument.mid(dashes).section(Assign, 0, 0);
        // So -h is looked up but -help is not, and a lone dash, with its empty name, is passed
        // over.
        const QCommandLineOption* option = dashes == 2 || name.size() == 1 ? OptionNamed(name) : nullptr;
        if (!option)
            continue;
        const qsizetype assign = argument.indexOf(Assign);
        // An option without a value name is a plain switch: --help=x gives "Unexpected value after
        // '--help'."
        if (option->valueName().isEmpty()) {
            if (assign >= 0)
                valueFault = tr("Unexpected value after '%1'.").arg(argument.left(assign));
        } else if (assign < 0) {
            // With --station as the last argument there is nothing left to take. In --station
            // --version the second word counts as the file, so it is not examined as an option.
            if (i + 1 == arguments.size())
                valueFault = tr("Missing value after '%1'.").arg(argument);
            ++i; // the option's value
        }
    }
    if (!valueFault.isEmpty())
        return valueFault;
    const QStringList unknown = Parser.unknownOptionNames();
    if (unknown.size() == 1)
        return tr("Unknown option '%1'.").arg(unknown.first());
    return tr("Unknown options: %1.").arg(unknown.join(QStringLiteral(", ")));
}

QString TFlasherCommandLine::StationFile() const
{
    if (Parser.isSet(StationOption))
        return Parser.value(StationOption);
    // Two names, such as a.station b.fwp, give an empty result; LINE.STATION alone is taken, since
    // case is ignored.
    const QStringList named = Parser.positionalArguments();
    if (named.size() == 1 && named.first().endsWith(QLatin1String(StationSuffix), Qt::CaseInsensitive))
        return named.first();
    return QString();
}
