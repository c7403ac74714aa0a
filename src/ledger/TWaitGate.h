#pragma once

#include <condition_variable>
#include <mutex>

// A pause that a stop request cuts short, shared between the thread that
// waits (the ledger's writer) and the one that asks it to stop. A record's
// own gate is also withdrawn when the writer has given up on it (it went to
// the fallback file): a sink never completes a write after that.
class TWaitGate {
public:
    // Waits ms milliseconds; false at once, or as soon as Stop() or
    // Withdraw() is called.
    bool Pause(int ms);
    void Stop();
    bool Stopped() const;
    // The record is no longer the sink's to write; stops every pause too.
    void Withdraw();
    bool Withdrawn() const;

private:
    mutable std::mutex Mutex;
    std::condition_variable Changed;
    bool StopAsked = false;
    bool WithdrawAsked = false;
};
