#pragma once

#include <QString>

class TOperatorView;

// `talyn check PACKAGE [--dump DIR]`: reads the package's description (the
// same lines the window logs when it opens a package), then loads every image
// section whose header stands in the file, of CORE, FLASH2C, FLASH34 and
// FLASH3C, reporting the loader's own error line or "SECTION: N bytes". With
// a dump folder each loaded image is written to DIR/SECTION.bin.
// Returns 0 when the description and every present section load, 1 otherwise.
int RunCheck(const QString& packagePath, const QString& dumpDir, TOperatorView& view);
