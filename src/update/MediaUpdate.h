#pragma once

#include <QCoreApplication>

#include <QString>
#include <cstdint>

#include "package/SectionImage.h"
#include "link/FoundDevice.h"
#include "update/PackagePreflight.h"
#include "update/RunFacts.h"

class TLink;
class TOperatorView;

// Writes the media image into the device's DataFlash page by page and reads
// every page back to verify it.
class TMediaUpdate {
    Q_DECLARE_TR_FUNCTIONS(TMediaUpdate)

public:
    // The device as the search found it; the update keeps the chip it is told.
    TMediaUpdate(TLink& link, const TFoundDevice& device, TOperatorView& view)
        : Link(link), Device(device), View(view) {}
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
    // Writes and verifies count pages from firstPage on, with the device's
    // PageSize (with SkipUnchanged, only those that differ). Throws TSilentAbort when an exchange fails three times; false
    // after its own line when a read-back differs; false without a line when
    // the exchanges failed because the operator asked to stop, or when the
    // pages cannot be numbered in 16 bits (nothing is sent then).
    bool WriteMediaPages(const VAR_ARRAY& image, uint16_t firstPage, int count);

private:
    TLink& Link;
    TFoundDevice Device;
    TOperatorView& View;
    bool SkipUnchanged = false;
    int Unchanged = 0;
    TPageTally Tally;
    int ToldChip = -1;
};
