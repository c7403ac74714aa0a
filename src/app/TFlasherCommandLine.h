#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

class QCoreApplication;

// The command line of talyn-flasher: an optional package to open at once,
// and the options that only print something (help, the version, the path of
// the settings file), which need no window and no display.
class TFlasherCommandLine {
    Q_DECLARE_TR_FUNCTIONS(TFlasherCommandLine)

public:
    TFlasherCommandLine();

    // True when argv asks only for text: the program then runs without a
    // display, as a QCoreApplication.
    static bool AsksForTextOnly(int argc, char** argv);

    // Parses the application's arguments. Help, the version and a usage error
    // are printed here and end the program (exit status 0, 0 and 1).
    void Process(const QCoreApplication& app);
    // Parses arguments (the program's name first) without printing or ending
    // anything; false on a usage error.
    bool Parse(const QStringList& arguments) { return Parser.parse(arguments); }

    bool PrintsSettingsPath() const { return Parser.isSet(SettingsPathOption); }
    // The packages named; the window opens the first and ignores the rest.
    QStringList Packages() const { return Parser.positionalArguments(); }
    // The station file of --station, or a file named alone whose name ends in
    // .station (a double-click on it): the station window instead of the
    // bench window. Empty when neither.
    QString StationFile() const;

    // What is wrong with arguments that did not parse, in the words of the
    // parser's own English, whatever the language: "Unknown option 'x'.".
    QString UsageError(const QStringList& arguments) const;

private:
    // The option one of whose names is given; null when none is.
    const QCommandLineOption* OptionNamed(const QString& name) const;
    // Prints "talyn-flasher: TEXT" on standard error and ends with status 1.
    [[noreturn]] static void FailUsage(const QString& text);

    QCommandLineParser Parser;
    QCommandLineOption HelpOption;
    QCommandLineOption VersionOption;
    QCommandLineOption SettingsPathOption;
    QCommandLineOption StationOption;
    QCommandLineOption LanguageOption;
};
