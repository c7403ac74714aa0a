#include "app/TFlasherCommandLine.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "view/Language.h"

namespace {

// How the desktop tells a station file from a package when one is opened.
const char* const StationSuffix = ".station";

} // namespace

TFlasherCommandLine::TFlasherCommandLine()
    : HelpOption({ QStringLiteral("h"), QStringLiteral("help") }, QStringLiteral("Show this help and exit."))
    , VersionOption(QStringLiteral("version"), QStringLiteral("Show the version and exit."))
    , SettingsPathOption(QStringLiteral("settings-path"),
          QStringLiteral("Print the path of the settings file the window uses, and exit."))
    , StationOption(QStringLiteral("station"),
          QStringLiteral("Run the station that FILE describes in the station window: one tile per socket."),
          QStringLiteral("FILE"))
    , LanguageOption(QStringLiteral("language"),
          QStringLiteral("The language of the window and of every text: ru (Russian, the default) or en "
                         "(English). Without it, TALYN_LANGUAGE, then LANGUAGE in the settings file's "
                         "[PARAMS], choose; never the system's locale."),
          QStringLiteral("LANG"))
{
    Parser.setApplicationDescription(
        QStringLiteral("The window of Talyn Flasher: opens a firmware package (.fwp), finds the\n"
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
        QStringLiteral("The firmware package to open at once; further ones are ignored."),
        QStringLiteral("[package]"));
}

bool TFlasherCommandLine::AsksForTextOnly(int argc, char** argv)
{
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

void TFlasherCommandLine::Process(const QCoreApplication& app)
{
    Parser.process(app);
    // The language itself was chosen before the parser was made.
    if (Parser.isSet(LanguageOption) && !LanguageNamed(Parser.value(LanguageOption))) {
        std::fprintf(stderr, "%s\n",
            qPrintable(QStringLiteral("talyn-flasher: '--language' takes ru or en, not '%1'.")
                           .arg(Parser.value(LanguageOption))));
        std::exit(EXIT_FAILURE);
    }
    if (Parser.isSet(HelpOption))
        Parser.showHelp(0);
    if (Parser.isSet(VersionOption))
        Parser.showVersion();
}

QString TFlasherCommandLine::StationFile() const
{
    if (Parser.isSet(StationOption))
        return Parser.value(StationOption);
    const QStringList named = Parser.positionalArguments();
    if (named.size() == 1 && named.first().endsWith(QLatin1String(StationSuffix), Qt::CaseInsensitive))
        return named.first();
    return QString();
}
