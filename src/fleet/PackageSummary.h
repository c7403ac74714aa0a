#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

#include "package/Package.h"
#include "update/CommandTable.h"

class TOperatorView;

// The package as a report names it, and as several devices share it: read
// and checked once, before any device is touched.

struct TImageSummary {
    QString Section;     // "CORE", "FLASH2C", ...
    int Bytes = -1;      // the image's length; -1 when it did not load
    QByteArray Sha256;   // of the image's bytes, lower-case hex
};

struct TPackageSummary {
    FWP_TYPE Description;
    QString Path;        // absolute
    qint64 Size = -1;    // bytes of the file; -1 when it could not be read
    QByteArray Sha256;   // of the whole file, lower-case hex
    std::vector<TImageSummary> Images;  // the image sections present, CORE first
    // The images that loaded and passed, for the devices to share.
    std::shared_ptr<const TPackageImages> Loaded;

    const TImageSummary* Image(const QString& section) const;
};

// Sums up an opened package from the bytes its open read: their size and
// SHA-256, and every image section present (CORE, FLASH2C, FLASH34,
// FLASH3C), loaded and checked as the update checks it before writing; the
// error lines go to the view. The images that passed are kept in Loaded, so
// that a run on several devices parses them once.
TPackageSummary SummarisePackage(const FWP_TYPE& description, TOperatorView& view);

// Whether the package can serve the command on any device: every image
// present loaded, CORE among them for update and firmware, a media section
// for update and verify. False with the reason, in the command line's words.
bool PackageServesCommand(const TPackageSummary& package, TCommand command, QString* why);
