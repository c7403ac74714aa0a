#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

#include "link/PortHint.h"
#include "link/Protocol.h"
#include "update/CommandTable.h"
#include "view/FailureCause.h"
#include "view/TText.h"

// What one command learned from a device and did to it: the facts a report
// is made of. The session fills them; it does not format them.

// What the device told about itself.
struct TDeviceFacts {
    QByteArray Identity;  // the first answer to "n": "RZ_UNIT" or "QLOADER"; empty when none came
    QString Version;      // the answer to "v", decoded as the log shows it
    QString Date;         // the answer to "d"
    QByteArray FuseLock;  // the three bytes answered to "L"; empty when not asked
    int FlashType = -1;   // index into FlashTypes from the last "c" answer; -1 when not told

    // An answer to "n": the first that names the device stands.
    void Identified(const QByteArray& answer)
    {
        if (Identity.isEmpty() && (answer == IdentityApplication || answer == IdentityBootLoader)) Identity = answer;
    }
};

// One image step: firmware blocks or media pages.
struct TImageFacts {
    QString Section;    // "CORE", "FLASH2C", ...
    bool Pages = false; // media pages, not firmware blocks
    int Written = 0;    // blocks or pages the device accepted
    int Unchanged = 0;  // pages read and found right, so not written (skip-unchanged)
    int Retries = 0;    // frames of the step sent again after a failed attempt
};

// What a media step's pages did: those the device took, written or read.
struct TPageTally {
    int Written = 0;  // "w" frames the device accepted
    int Read = 0;     // "r" frames answered with a whole page
};

// A media comparison without writing (verify).
struct TCompareFacts {
    QString Section;
    int Pages = 0;      // pages of the image
    int Read = 0;       // pages read back and compared
    int Differing = 0;
    std::vector<int> FirstDiffering;  // the first few differing page numbers
};

// The timed steps of a command.
enum class TStep { Search, Info, Firmware, Media, Verify };
// Its name in the report record: "search", "info", "firmware", "media", "verify".
inline QString StepName(TStep step)
{
    static const char* const names[] = {"search", "info", "firmware", "media", "verify"};
    return QString::fromLatin1(names[int(step)]);
}

struct TStepTime {
    TStep Step = TStep::Search;
    qint64 Ms = 0;
};

// Why the command failed: the cause, and the line that said it where the
// failing step gave up (the specific line, such as the loader's or the
// read-back's, rather than the step's general one after it), as the operator
// was shown it and, when the step told it so, as the program's text, which
// the records keep in their own language.
struct TFailureFacts {
    TFailureCause Cause = TFailureCause::None;
    QString Line;
    std::optional<TText> Text {};

    // The line as a text: the program's, or else the line as it stands.
    TText Told() const { return Text ? *Text : TText::Data(Line); }
};

// The device search of the command.
struct TSearchFacts {
    std::vector<TPassedPort> PassedOver;  // every port tried in vain, in order
    bool NotFound = false;  // the search ended without a device, not by a stop
};

struct TRunFacts {
    TCommand Command = TCommand::Info;  // the command that learned them
    QDateTime Start;  // UTC
    QDateTime End;
    QString Port;     // where the device was found; empty when it was not
    TDeviceFacts Device;
    std::vector<TImageFacts> Images;
    std::vector<TCompareFacts> Compared;
    std::vector<TStepTime> Steps;
    TSearchFacts Search;
    TFailureFacts Failure;  // None when nothing failed
};
