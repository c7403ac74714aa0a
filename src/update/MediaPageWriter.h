#pragma once

#include <QCoreApplication>

#include <cstdint>
#include <vector>

#include "package/SectionImage.h"
#include "update/MediaPageReader.h"

class TLink;
class TOperatorView;

// Writes media pages ("w" with the page header and the page) and reads each
// one back ("r") to compare it with the image.
class TMediaPageWriter {
    Q_DECLARE_TR_FUNCTIONS(TMediaPageWriter)

public:
    // Every page written and read back is counted in tally.
    TMediaPageWriter(TLink& link, int pageSize, TPageTally& tally);

    // Writes page `page` of the image (0xFF past its end) and verifies it.
    // True when the device holds it. False after the write-error line when
    // the read-back differs; false without a line when the operator asked to
    // stop; throws TSilentAbort when an exchange fails three times or the
    // device stopped answering.
    bool WriteOrAbort(const VAR_ARRAY& image, int page, TOperatorView& view);

private:
    TLink& Link;
    TPageTally& Tally;
    std::vector<uint8_t> Frame;  // the page header, then the page: built in place, kept for the next
    TMediaPageReader Reader;
};
