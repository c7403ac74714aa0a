/*
 * Guards two flags with one mutex and wakes pauses through a condition variable; neither flag is
 * ever cleared, so a stopped gate stays stopped.
 */
#include "ledger/TWaitGate.h"

#include <chrono>

bool TWaitGate::Pause(int ms)
{
    std::unique_lock<std::mutex> lock(Mutex);
    // The predicate is checked before waiting, so a stop asked earlier returns false at once.
    return !Changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return StopAsked; });
}

void TWaitGate::Stop()
{
    {
        std::lock_guard<std::mutex> lock(Mutex);
        StopAsked = true;
    }
    Changed.notify_all();
}

bool TWaitGate::Stopped() const
{
    std::lock_guard<std::mutex> lock(Mutex);
    return StopAsked;
}

void TWaitGate::Withdraw()
{
    {
        std::lock_guard<std::mutex> lock(Mutex);
        WithdrawAsked = true;
        StopAsked = true;
    }
    Changed.notify_all();
}

bool TWaitGate::Withdrawn() const
{
    std::lock_guard<std::mutex> lock(Mutex);
    return WithdrawAsked;
}
