#pragma once

#include <QString>
#include <cstdint>

#include "package/SectionImage.h"
#include "update/PackagePreflight.h"
#include "update/RunFacts.h"

class TLink;
class TDeviceFinder;
class TOperatorView;

// Writes the media image into the device's DataFlash page by page and reads
// every page back to verify it.
class TMediaUpdate {
public:
    TMediaUpdate(TLink& link, TDeviceFinder& finder, TOperatorView& view)
        : Link(link), Finder(finder), View(view) {}
    // With skipUnchanged, each page is read first and only the pages that
    // differ are written (and read back); one more line tells the counts.
    void SetSkipUnchanged(bool skipUnchanged) { SkipUnchanged = skipUnchanged; }
    // Writes the package's media image for the chip the device names. An
    // image taken ahead for that chip (by the pre-flight) is used as it is.
    bool UpdateMediaData(const TImageSource& images, const TMediaImages* prepared = nullptr);
    // Pages the last update with SkipUnchanged found right and left alone.
    int UnchangedPages() const { return Unchanged; }
    // The pages the device took in the last update, written or read.
    const TPageTally& Pages() const { return Tally; }
    // The chip the device named in the last update; -1 when it named none.
    int ToldFlashType() const { return ToldChip; }
    // Writes and verifies count pages from firstPage on, with the finder's
    // PageSize (with SkipUnchanged, only those that differ). Throws TSilentAbort when an exchange fails three times; false
    // after its own line when a read-back differs; false without a line when
    // the exchanges failed because the operator asked to stop, or when the
    // pages cannot be numbered in 16 bits (nothing is sent then).
    bool WriteMediaPages(const VAR_ARRAY& image, uint16_t firstPage, int count);

private:
    TLink& Link;
    TDeviceFinder& Finder;
    TOperatorView& View;
    bool SkipUnchanged = false;
    int Unchanged = 0;
    TPageTally Tally;
    int ToldChip = -1;
};

// The first steps of every media step: "X", "PFLASH", "n" (the application
// firmware must answer), "c" (the chip, set on the finder), with their lines.
// False after the programming-mode error line; throws TSilentAbort when an
// exchange fails or the chip is not in the table. True once the device
// named a chip of the table.
bool EnterProgrammingMode(TLink& link, TDeviceFinder& finder, TOperatorView& view);

// The media step's image for the finder's chip, with its lines: the one
// taken ahead when there is one, else taken from the package now. Returns
// its number of pages, or 0 after the cannot-load lines.
int TakeMediaImage(const TImageSource& images, const TMediaImages* prepared, const TDeviceFinder& finder,
                   TSharedImage& image, TOperatorView& view);
