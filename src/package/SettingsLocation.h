#pragma once

#include <QString>

// Where the window keeps its settings file, decided in this one place for the
// window and for `talyn-flasher --settings-path`:
// - beside the program (SettingsPathFor) when the program's folder takes new
//   files: a build tree, or a copy on a USB stick;
// - otherwise, and always for a program in the folder where the installed
//   programs live (even when root could write there), in the user's
//   configuration folder: $XDG_CONFIG_HOME/talyn/talyn-flasher.INI,
//   ~/.config/talyn/talyn-flasher.INI by default; on Windows
//   %APPDATA%\talyn\talyn-flasher.INI.
// Nothing is created or changed by asking (on Windows a probe file in the
// program's folder comes and goes at once).
QString ChooseSettingsPath(const QString& programPath);

// $XDG_CONFIG_HOME/talyn/talyn-flasher.INI (Windows: %APPDATA%\talyn\talyn-flasher.INI).
QString UserSettingsPath();

// The window's settings file as the programs in the folder of programPath see
// it (talyn reads the operator's language there): ChooseSettingsPath of the
// window's program beside it.
QString WindowSettingsPathBeside(const QString& programPath);
