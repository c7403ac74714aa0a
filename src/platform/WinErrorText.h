#pragma once

#include <QString>

// For the Windows sides: Windows' own words for an error code, without the
// full stop; "system error N" when Windows has none.
QString WinErrorText(unsigned long error);
// "Windows error N", where only the code is told.
QString WinErrorNumber(unsigned long error);
