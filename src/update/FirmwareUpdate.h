#pragma once

#include <QCoreApplication>

#include <QByteArray>
#include <QString>

#include "package/PackageImages.h"

class TLink;
class TOperatorView;
struct TImageSource;

// Writes the CORE image through the device's boot loader in checked blocks.
class TFirmwareUpdate {
    Q_DECLARE_TR_FUNCTIONS(TFirmwareUpdate)

public:
    TFirmwareUpdate(TLink& link, TOperatorView& view) : Link(link), View(view) {}
    // The step's first part: logs that the firmware is being loaded, takes
    // CORE from the package and checks it can be written. False after the
    // loader's or the check's line and the cannot-load lines.
    bool LoadFirmware(const TImageSource& images);
    // The rest: writes the loaded image through the boot loader.
    bool UpdateFirmware();
    // Sends blocks 0 .. count - 1 of the image; false when a block was not
    // accepted in three attempts (later blocks are not sent). Logs nothing.
    bool WriteFirmwareBlocks(const VAR_ARRAY& image, int count);

    // What the step did and learned: the blocks the device accepted, and
    // its answer to "L" (empty when it gave none).
    int BlocksWritten() const { return Written; }
    const QByteArray& FuseLockAnswer() const { return FuseLock; }

private:
    TLink& Link;
    TOperatorView& View;
    TSharedImage Image;
    int Written = 0;
    QByteArray FuseLock;
};
