#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

// Whether what the simulated device holds equals a package's images. Each
// appends its verdict (and the loader's error line, if any) to report.

// The firmware the device received equals the whole 69-byte blocks of the
// package's CORE image (a shorter tail is never sent).
bool CompareFirmware(const QString& packagePath, const QByteArray& firmware, QStringList& report);

// The DataFlash image (page 0 on, as in a dump) holds the package's media
// image for the chip with that status: every image byte in place, and no page
// written beyond the image's last page. Bytes of the last page past the
// image's end are the flasher's choice and not compared.
bool CompareMedia(const QString& packagePath, uint8_t status, int pageSize, const QByteArray& chipImage,
                  QStringList& report);

// Compares the files talyn-sim wrote (--firmware-out, --flash-out; an empty
// path is not compared) with the package, and ends the report with the verdict.
bool CompareDeviceFiles(const QString& packagePath, const QString& firmwarePath, const QString& flashPath,
                        QStringList& report);
