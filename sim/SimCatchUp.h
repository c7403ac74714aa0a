#pragma once

#include <atomic>
#include <functional>
#include <mutex>

#include "SimLineIn.h"

// Whether the device has done everything it does at once, for a harness that
// waits on it: the serving thread counts its reads of the line and tells,
// after each pass, whether all it has read is handled and when the next bytes
// it owes the line are due; the flasher's thread asks.
class TSimCatchUp {
public:
    // Set before serving begins. Called on the serving thread whenever what it
    // tells changes.
    void SetOnChange(std::function<void()> onChange) { OnChange = std::move(onChange); }

    // The serving thread: a read of the line begins.
    void BeginRead() { ++Reads; }
    // The serving thread, after a pass that wrote every answer due by now:
    // whether everything read so far is handled, and when the next bytes it
    // owes are due (SimNeverMs: none; minus SimNeverMs: at once, the line
    // being full).
    void Tell(bool readHandled, double nextDueMs);

    // The flasher's thread, between its writes: true when the device has read
    // everything on its end of the line (deviceEnd), handled it and written
    // every answer due by untilMs, and nothing it wrote is left on the
    // flasher's end (flasherEnd): the flasher has taken it all off the line.
    bool CaughtUp(double untilMs, int deviceEnd, int flasherEnd) const;

private:
    std::atomic<unsigned> Reads { 0 }; // reads of the line begun
    mutable std::mutex Mutex; // guards what the serving thread told
    unsigned HandledReads = 0; // reads whose bytes are all handled
    double NextDueMs = SimNeverMs;
    std::function<void()> OnChange;
};
