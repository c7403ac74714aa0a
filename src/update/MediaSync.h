#pragma once

#include "package/SectionImage.h"

class TLink;
class TDeviceFinder;
class TOperatorView;

// Writes only the media pages that differ: each page is read first; a page
// that already equals the image is left alone, any other is written and read
// back by the media update's own page writer.
class TMediaSync {
public:
    TMediaSync(TLink& link, TDeviceFinder& finder, TOperatorView& view) : Link(link), Finder(finder), View(view) {}

    // Pages 0 .. count - 1 with the finder's PageSize; one progress step per
    // page. The same outcomes as TMediaUpdate::WriteMediaPages: throws
    // TSilentAbort when an exchange fails three times; false after the
    // write-error line when a read-back differs; false without a line when the
    // operator asked to stop.
    bool SyncMediaPages(const VAR_ARRAY& image, int count);
    // Pages found right so far.
    int Unchanged() const { return UnchangedPages; }

private:
    TLink& Link;
    TDeviceFinder& Finder;
    TOperatorView& View;
    int UnchangedPages = 0;
};
