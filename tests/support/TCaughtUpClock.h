#pragma once

#include <chrono>

#include "link/TLinkClock.h"

class TDeviceSimulator;

// The system's clock for a session against the simulator in the test's own
// process, whose reply timer runs out only once the device has caught up:
// it has read every frame the link sent, handled it and written its answer
// (or its refusal, or nothing for a lost answer), every answer it owes that
// falls due before the timer's time is written too (a late answer inside the
// barrier's bound), and those bytes have reached the link's port. An answer
// due later stays on the device's own timer and still comes after the wait
// ran out. So a wait ends as it would on an idle machine, however loaded
// this one is, and a count of frames holds. The time and the pauses are the
// system's. A device that stops reading the line (a stall) holds the timer
// until it reads again: this clock is not for the tests of a stall.
class TCaughtUpClock final : public TLinkClock {
    Q_OBJECT
public:
    // The simulator is not started yet, and outlives the clock.
    explicit TCaughtUpClock(TDeviceSimulator& sim);

    qint64 NowMs() const override { return Wall.NowMs(); }
    void Start(int ms) override;
    void Stop() override;
    void Pause(int ms) override { Wall.Pause(ms); }

private:
    // Runs out if the timer's time has come and the device has caught up.
    void RunOutIfCaughtUp();

    const TDeviceSimulator& Sim;
    TSystemClock Wall;
    std::chrono::steady_clock::time_point Deadline; // the timer's time
    bool Due = false; // the time has come: running out waits for the device
};
