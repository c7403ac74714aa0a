/*
 * Starts the command-line program: it creates the application, sets its name and language,
 * installs the handler for unhandled exceptions and runs RunTalyn under it. The status leaves the
 * inner block in a variable and goes to EndProcess.
 */
#include <QCoreApplication>
#include <cstdio>

#include "cli/TalynCommands.h"
#include "fleet/UnhandledFailure.h"
#include "package/SettingsLocation.h"
#include "package/TSettings.h"
#include "platform/Console.h"
#include "view/Language.h"

int main(int argc, char* argv[])
{
    int status = 0;
    {
        // The application lives only in this block, so its destructor has run before EndProcess is
        // called.
        TGuardedApplication<QCoreApplication> app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("talyn"));
        SetUpLanguage(QCoreApplication::arguments(),
            TSettings(WindowSettingsPathBeside(QCoreApplication::applicationFilePath())).Language(),
            QStringLiteral("talyn"));
        // An exception no step handles: one line on standard error, the devices
        // released, and the status UnhandledFailureStatus.
        HandleUnhandledFailuresWith(
            { [](const QString& what) {
                 const QString line
                     = QCoreApplication::translate("cli_main", "talyn: internal error: %1").arg(what)
                     + QLatin1Char('\n');
                 std::fputs(line.toUtf8().constData(), stderr);
                 std::fflush(stderr);
             },
                [] { QCoreApplication::exit(UnhandledFailureStatus); } });
        // The first argument is the program's name, which RunTalyn does not expect.
        status = RunUnderHandler([] { return RunTalyn(QCoreApplication::arguments().mid(1)); });
    }
    return EndProcess(status);
}
