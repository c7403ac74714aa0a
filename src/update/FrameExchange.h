#pragma once

#include "link/TLink.h"
#include "link/Protocol.h"

// How much is known of an answer when it is judged.
enum class TAnswerKnown {
    // What the frame's own wait got, whole: more may still be on its way.
    InTime,
    // The same, and the barrier found nothing more after it.
    InTimeAndAlone,
    // Everything the device said before the barrier, after a wait that was not whole.
    Settled,
};

// What one attempt's answer tells.
enum class TAnswerVerdict {
    // The frame did what it was sent for: the exchange is over.
    Taken,
    // Only for an answer InTime: settle the line before judging it.
    Unsure,
    // The device did not act on the frame: another attempt may go out.
    Again,
    // What the device did cannot be told: nothing more is sent.
    Ambiguous,
};

// One frame that writes or reads the device ("W", "w", "r"), tried up to
// the link's ExchangeAttempts times: send() sends it and waits for its answer
// (true when the answer's length came in time), judge(bytes, known) says
// what the answer means.
//
// An answer that is not taken at once is settled by the link's barrier
// before anything else goes out: whatever arrived before the device's
// identity is the frame's, so no byte of it is ever taken for a later
// frame's answer, however late or however many bytes came. Only then is
// another attempt sent, if the judge says the device did not act on the
// frame. When the barrier itself gets no answer, nothing more is sent: what
// the device did cannot be told, so the exchange fails.
//
// True when an answer was taken; false when every attempt failed, an answer
// was ambiguous, the line could not be settled, or a stop was requested.
template <typename TSend, typename TJudge> bool ExchangeFrame(TLink& link, TSend&& send, TJudge&& judge)
{
    const int attempts = link.Timings().ExchangeAttempts;
    for (int attempt = 0; attempt < attempts && !link.CancelRequested(); ++attempt) {
        const bool whole = send();
        const qsizetype inTime = link.RxBuffer().size();
        if (whole && judge(link.RxBuffer(), TAnswerKnown::InTime) == TAnswerVerdict::Taken)
            return true;
        if (!link.SettleAnswer())
            return false;
        const bool alone = whole && link.RxBuffer().size() == inTime;
        const TAnswerVerdict verdict =
            judge(link.RxBuffer(), alone ? TAnswerKnown::InTimeAndAlone : TAnswerKnown::Settled);
        if (verdict == TAnswerVerdict::Taken)
            return true;
        if (verdict == TAnswerVerdict::Ambiguous)
            return false;
    }
    return false;
}
