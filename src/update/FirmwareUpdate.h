#pragma once

#include <QString>

#include "package/SectionImage.h"

class TLink;
class TOperatorView;

// Writes the CORE image through the device's boot loader in checked blocks.
class TFirmwareUpdate {
public:
    TFirmwareUpdate(TLink& link, TOperatorView& view) : Link(link), View(view) {}
    // Loader exceptions (an unsizable image) pass to the caller.
    bool UpdateFirmware(const QString& packagePath);
    // Sends blocks 0 .. count - 1 of the image; false when a block was not
    // accepted in three attempts (later blocks are not sent). Logs nothing.
    bool WriteFirmwareBlocks(const VAR_ARRAY& image, int count);

private:
    TLink& Link;
    TOperatorView& View;
};
