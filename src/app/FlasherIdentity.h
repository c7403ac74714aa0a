#pragma once

#include <QIcon>

// The name the desktop knows the window by: the window class (WM_CLASS) and
// the desktop file name, both "talyn-flasher" like the desktop entry, so the
// taskbar shows the entry's name ("Talyn CORE FLASHER") and icon. No display
// name is set: it would be appended to every title bar, and the window's
// caption stands alone there.
extern const char* const FlasherName;

// Names the application, gives it the build's version and, in a GUI
// application, the program's icon for every window.
void NameFlasherApplication();

// The program's icon, in the sizes the package installs.
QIcon FlasherIcon();
