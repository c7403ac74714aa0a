#pragma once

#include <QString>

// The window's report of an exception that no step handles: an error box
// titled with the application's title (the window's caption, or the
// program's own caption before the window exists), over the window.
void ShowUnhandledFailureBox(const QString& what);

// Its text.
QString UnhandledFailureBoxText(const QString& what);
