#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <memory>

#include "app/FlasherIdentity.h"
#include "app/RunStationWindow.h"
#include "package/SettingsLocation.h"
#include "app/TFlasherCommandLine.h"
#include "app/TMainForm.h"
#include "app/UnhandledFailureBox.h"
#include "fleet/UnhandledFailure.h"
#include "package/TSettings.h"
#include "platform/Console.h"
#include "view/Language.h"

int main(int argc, char* argv[])
{
    // Help, the version and the settings path print and end without a window,
    // so they work where there is no display.
    const bool textOnly = TFlasherCommandLine::AsksForTextOnly(argc, argv);
    if (textOnly)
        UseParentConsole();
    std::unique_ptr<QCoreApplication> app;
    if (textOnly)
        app = std::make_unique<TGuardedApplication<QCoreApplication>>(argc, argv);
    else
        app = std::make_unique<TGuardedApplication<QApplication>>(argc, argv);
    NameFlasherApplication();
    const QString settingsPath = ChooseSettingsPath(QCoreApplication::applicationFilePath());
    SetUpLanguage(QCoreApplication::arguments(), TSettings(settingsPath).Language(), QStringLiteral("talyn-flasher"),
        TQtTexts::FollowLanguage);
    // An exception no step handles: an error box (a line on standard error
    // when there is no window), the device released, and the status
    // UnhandledFailureStatus.
    TUnhandledFailureHandling handling;
    handling.Report = ShowUnhandledFailureBox;
    if (textOnly)
        handling.Report = [](const QString& what) {
            const QString line
                = QCoreApplication::translate("app_main", "talyn-flasher: internal error: %1\n");
            std::fputs(qPrintable(line.arg(what)), stderr);
        };
    handling.End = [] { QCoreApplication::exit(UnhandledFailureStatus); };
    HandleUnhandledFailuresWith(std::move(handling));

    return RunUnderHandler([&] {
        TFlasherCommandLine commandLine;
        commandLine.Process(*app);

        if (commandLine.PrintsSettingsPath()) {
            std::printf("%s\n", qPrintable(QDir::toNativeSeparators(settingsPath)));
            return 0;
        }

        if (!commandLine.StationFile().isEmpty())
            return RunStationWindow(commandLine.StationFile());

        TMainForm form(settingsPath);
        form.ShowAndOpen(commandLine.Packages());
        return app->exec();
    });
}
