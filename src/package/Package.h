#pragma once

#include <QString>
#include <memory>

#include "package/PackageImages.h"

class TOperatorView;
class TPackageFile;

// The description of the open package (section "COMMON").
struct FWP_TYPE {
    QString FileName;  // the path as given to OpenPackage
    QString Name;      // NAME
    QString Maker;     // COPYRIGHT
    QString Support;   // SUPPORT (held, never shown)
    QString Version;   // VERS (required)
    QString Date;      // DATE
    QString Text;      // TEXT
    // The package file as read by the open that succeeded: its images are
    // loaded from these bytes, never from the file again.
    std::shared_ptr<const TPackageFile> Contents;
    // Its images, loaded and checked once for a run on several devices; null
    // when each device loads what it needs itself.
    std::shared_ptr<const TPackageImages> Images;
};

// The window's caption before any package is open.
QString DefaultCaption();
// The line that ends a package's open that succeeded (without an indent).
QString FileLoadedText();

// Opens a package: clears the log, reads the description into package and
// logs it. False after any failure, which is already logged. Raises nothing. The file is read once, whole; a file that
// is not a regular file (a FIFO, a device, a folder) is refused at once.
bool OpenPackage(const QString& path, FWP_TYPE& package, TOperatorView& view);
// The same for a package file already read; its path is the one shown.
bool OpenPackage(const std::shared_ptr<const TPackageFile>& contents, FWP_TYPE& package, TOperatorView& view);
// The window's caption while the package is open: "ORVEX - " and its file name.
QString PackageCaption(const FWP_TYPE& package);
