#pragma once

#include <QString>

// Runs the station that the file describes in the station window until the
// operator closes it. A station file that cannot be run: a message box that
// names the file, the line and what is wrong, and 2. A package or a ledger
// that is refused: a message box that says why, and 1.
int RunStationWindow(const QString& stationFile);
