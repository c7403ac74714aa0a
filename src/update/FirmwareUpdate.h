#pragma once

#include <QString>

#include "package/PackageImages.h"

class TLink;
class TOperatorView;
struct TImageSource;

// Writes the CORE image through the device's boot loader in checked blocks.
class TFirmwareUpdate {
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

private:
    TLink& Link;
    TOperatorView& View;
    TSharedImage Image;
};
