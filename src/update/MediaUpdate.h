#pragma once

#include <QString>
#include <cstdint>

#include "package/SectionImage.h"

class TLink;
class TDeviceFinder;
class TOperatorView;

// Writes the media image into the device's DataFlash page by page and reads
// every page back to verify it.
class TMediaUpdate {
public:
    TMediaUpdate(TLink& link, TDeviceFinder& finder, TOperatorView& view)
        : Link(link), Finder(finder), View(view) {}
    bool UpdateMediaData(const QString& packagePath);
    // Writes and verifies count pages from firstPage on, with the finder's
    // PageSize. Throws TSilentAbort when an exchange fails three times; false
    // after its own line when a read-back differs; false without a line when
    // the exchanges failed because the operator asked to stop, or when the
    // pages cannot be numbered in 16 bits (nothing is sent then).
    bool WriteMediaPages(const VAR_ARRAY& image, uint16_t firstPage, int count);

private:
    TLink& Link;
    TDeviceFinder& Finder;
    TOperatorView& View;
};
