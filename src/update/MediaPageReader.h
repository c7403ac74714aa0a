#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

#include "link/Protocol.h"
#include "package/SectionImage.h"

class TLink;
struct TPageTally;

// Page `page` of the image as the device must hold it: the image's bytes,
// and 0xFF past the image's end. Writes pageSize bytes to out.
void ImagePage(const VAR_ARRAY& image, int page, int pageSize, uint8_t* out);

// Reads media pages back from the device ("r" with the page header) and
// compares them with the image, for the commands that look before they
// write, or instead of writing.
class TMediaPageReader {
public:
    // Every page read is counted in tally.
    TMediaPageReader(TLink& link, int pageSize, TPageTally& tally);

    // What a page read that differs from the image leads to.
    enum class TDifference {
        // The operator is told: believed only when the barrier finds nothing more on the line.
        Reported,
        // The page is written (and read back) again, which a shifted read cannot harm.
        Rewritten,
    };

    // Reads a page and compares it with the image's page: up to three
    // attempts, each a whole page of hex digits within its wait (a page that
    // comes late is read again), and no attempt once a stop is asked for. A
    // page that differs is believed only when the barrier then finds nothing
    // more on the line: a stray byte ahead of the answer would have shifted
    // it, and the page is read again; a page that is only to be written
    // again is believed at once. True with the page in Page() and the
    // comparison in Matches(). False without a line when the operator asked
    // to stop; throws TSilentAbort when every attempt failed or the device
    // stopped answering.
    bool ReadOrAbort(const VAR_ARRAY& image, int page, TDifference difference = TDifference::Reported);
    const QByteArray& Page() const { return Bytes; }
    // True when the page last read equals the image's page: its bytes, and
    // 0xFF past the image's end.
    bool Matches() const { return Same; }

private:
    TLink& Link;
    TPageTally& Tally;
    int PageSize;
    uint8_t Header[PageHeaderSize] = {};
    QByteArray Bytes;
    std::vector<uint8_t> Expected;
    bool Same = false;
};
