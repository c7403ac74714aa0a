#pragma once

#include <QCoreApplication>

#include <QString>

#include "link/FoundDevice.h"
#include "update/RunFacts.h"

class TLink;
struct TImageSource;
class TOperatorView;

// Compares the device's media data with the package without writing: the
// media step's entry into programming mode and its image, then every page of
// the image read back ("r") and compared, bytes past the image's end as 0xFF.
class TMediaVerify {
    Q_DECLARE_TR_FUNCTIONS(TMediaVerify)

public:
    static constexpr int PagesNamed = 10;  // differing pages named in the log

    // The device as the search found it; the comparison keeps the chip it is told.
    TMediaVerify(TLink& link, const TFoundDevice& device, TOperatorView& view)
        : Link(link), Device(device), View(view) {}

    // True when every page equals the image. Logs the media step's lines, then
    // how many pages differ and the first of them. Never throws.
    bool VerifyMediaData(const TImageSource& images);
    const TCompareFacts& Result() const { return Compared; }
    // The chip the device named; -1 when it named none.
    int ToldFlashType() const { return ToldChip; }

private:
    bool ComparePages(const TImageSource& images);

    TLink& Link;
    TFoundDevice Device;
    TOperatorView& View;
    TCompareFacts Compared;
    TPageTally Tally;
    int ToldChip = -1;
};
