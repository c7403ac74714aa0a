#pragma once

#include <QString>

class TOperatorView;

// The description of the open package (section "COMMON").
struct FWP_TYPE {
    QString FileName;  // the path as given to OpenPackage
    QString Name;      // NAME
    QString Maker;     // COPYRIGHT
    QString Support;   // SUPPORT (held, never shown)
    QString Version;   // VERS (required)
    QString Date;      // DATE
    QString Text;      // TEXT
};

// The window's caption before any package is open.
extern const char* const DefaultCaption;  // UTF-8

// Opens a package: sets the default caption, clears the log, disables the
// full update, reads the description and logs it, then enables the full
// update and names the file in the caption. False after any failure, which
// is already logged. Raises nothing.
bool OpenPackage(const QString& path, FWP_TYPE& package, TOperatorView& view);
