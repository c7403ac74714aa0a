#pragma once

#include "link/TLink.h"
#include "link/Protocol.h"

// Whether a late answer, once the barrier has settled the line, may be taken
// for its frame or the frame is sent again.
enum class TLateAnswer { Taken, AskedAgain };

// One frame that writes or reads the device ("W", "w", "r"), tried up to
// the link's ExchangeAttempts times: send() sends it and waits for `expected` bytes
// (true when they came in time), accept(reply) judges a whole answer.
//
// A wait that runs out short of its answer is settled by the link's barrier
// before anything else goes out, so an answer however late is taken for its
// own frame: a block or page write whose "done" came late was stored and is
// not sent again; a read-back that came late is asked again (late). An attempt
// whose answer the device never gave counts as failed, and the next one goes
// out. When the barrier itself gets no answer, nothing more is sent: what the
// device did cannot be told, so the exchange fails.
//
// True when an answer was accepted; false when every attempt failed, the
// line could not be settled, or a stop was requested.
template <typename TSend, typename TAccept>
bool ExchangeFrame(TLink& link, int expected, TLateAnswer late, TSend&& send, TAccept&& accept)
{
    const int attempts = link.Timings().ExchangeAttempts;
    for (int attempt = 0; attempt < attempts && !link.CancelRequested(); ++attempt) {
        bool whole = send();
        if (!whole) {
            const TLink::TLateReply settled = link.SettleLateReply(expected, late == TLateAnswer::Taken);
            if (settled == TLink::TLateReply::Unsettled) return false;
            whole = settled == TLink::TLateReply::Whole;
        }
        if (whole && accept(link.RxBuffer())) return true;
    }
    return false;
}
