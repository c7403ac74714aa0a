#pragma once

#include <QString>

class TOperatorView;

struct TCheckOptions {
    QString DumpDir;      // --dump: write each image that passed to DIR/SECTION.bin
    bool Strict = false;  // --strict: a warning fails the check
};

// `talyn check PACKAGE [--dump DIR] [--strict]`: reads the package once, shows
// its description (the lines the window logs when it opens a package), then
// checks what the update would write: CORE must load and pass the firmware
// checks, every media section present must load and fit its chip; each is
// reported as "SECTION: N bytes" or with the loader's or the check's own
// error line. A package without any media section is told in one line (it
// serves the firmware update only). Lines the loader passes over that look
// like damage are told on lines of their own that begin with "warning:".
// Returns 0 when the description and every image pass (and, with Strict, no
// warning was told), 1 otherwise.
int RunCheck(const QString& packagePath, const TCheckOptions& options, TOperatorView& view);
