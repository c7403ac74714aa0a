#pragma once

#include <condition_variable>
#include <mutex>

// A pause that a stop request cuts short, shared between the thread that
// waits (the ledger's writer) and the one that asks it to stop.
class TWaitGate {
public:
    // Waits ms milliseconds; false at once, or as soon as Stop() is called.
    bool Pause(int ms);
    void Stop();
    bool Stopped() const;

private:
    mutable std::mutex Mutex;
    std::condition_variable Changed;
    bool StopAsked = false;
};
