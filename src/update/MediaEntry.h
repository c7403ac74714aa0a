#pragma once

#include "link/FoundDevice.h"
#include "package/SectionImage.h"
#include "update/PackagePreflight.h"

class TLink;
class TOperatorView;

// The first steps of every media step: "X", "PFLASH", "n" (the application
// firmware must answer), "c" (the chip, set on the device), with their lines.
// False after the programming-mode error line; throws TSilentAbort when an
// exchange fails or the chip is not in the table. True once the device
// named a chip of the table.
bool EnterProgrammingMode(TLink& link, TFoundDevice& device, TOperatorView& view);

// The media step's image for the device's chip, with its lines: the one
// taken ahead when there is one, else taken from the package now. Returns
// its number of pages, or 0 after the cannot-load lines.
int TakeMediaImage(const TImageSource& images, const TMediaImages* prepared, const TFoundDevice& device,
    TSharedImage& image, TOperatorView& view);
