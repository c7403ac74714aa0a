#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <memory>

#include "app/FlasherIdentity.h"
#include "app/SettingsLocation.h"
#include "app/TFlasherCommandLine.h"
#include "app/TMainForm.h"
#include "platform/Console.h"

int main(int argc, char* argv[])
{
    // Help, the version and the settings path print and end without a window,
    // so they work where there is no display.
    const bool textOnly = TFlasherCommandLine::AsksForTextOnly(argc, argv);
    if (textOnly)
        UseParentConsole();
    const std::unique_ptr<QCoreApplication> app(
        textOnly ? new QCoreApplication(argc, argv) : new QApplication(argc, argv));
    NameFlasherApplication();
    TFlasherCommandLine commandLine;
    commandLine.Process(*app);

    const QString settingsPath = ChooseSettingsPath(QCoreApplication::applicationFilePath());
    if (commandLine.PrintsSettingsPath()) {
        std::printf("%s\n", qPrintable(QDir::toNativeSeparators(settingsPath)));
        return 0;
    }

    TMainForm form(settingsPath);
    form.ShowAndOpen(commandLine.Packages());
    return app->exec();
}
