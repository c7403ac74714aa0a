#pragma once

#include <QString>

// Where this system keeps a user's settings, and whether a program's own
// folder may hold its settings file.

// The folder for the user's own settings, through QStandardPaths: POSIX
// $XDG_CONFIG_HOME (~/.config), Windows %APPDATA% (the roaming application
// data). Empty when the system names none.
QString UserSettingsFolder();

// True when the settings file may live in the program's folder: the folder
// takes new files and the program was not installed there (Windows: the
// installer leaves its uninstaller in the folder above the programs).
bool ProgramFolderTakesSettings(const QString& folder);
