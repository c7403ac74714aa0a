#pragma once

#include "link/DeviceTimings.h"
#include "station/StationTimings.h"

// The device's timings for tests of the protocol's logic against a simulated
// device or a scripted peer, which needs no time to restart or to settle: the
// pauses are left out and the barrier's bound is shorter. The reply wait
// stays the device's, so an answer sent at once is never taken for a late one
// on a loaded machine; so does the pause after the release "X", since closing
// the port discards whatever the device has not read yet.
inline TDeviceTimings QuickTimings()
{
    TDeviceTimings timings;
    timings.SearchPauseMs = 0;
    timings.LeaveBootLoaderPauseMs = 0;
    timings.StepPauseMs = 0;
    timings.HandshakePauseMs = 0;
    timings.BarrierTimeoutMs = 2000;
    return timings;
}

// The simulator in the test's own process answers each frame as soon as it
// has read it, within a few milliseconds even under a sanitizer on a loaded
// machine; a spoken reply (an identity, a version) is still taken only at the
// end of its wait. A session against it waits this long for each reply: far
// longer than such an answer takes, far shorter than the device's own wait,
// and shorter than every late answer the tests make (600 ms and more).
constexpr int SimulatedReplyTimeoutMs = 100;

// The quick timings with that reply wait, for sessions against the simulator
// whose tests do not prove the device's own reply wait.
inline TDeviceTimings SimulatedDeviceTimings()
{
    TDeviceTimings timings = QuickTimings();
    timings.ReplyTimeoutMs = SimulatedReplyTimeoutMs;
    return timings;
}

// The station's timings for tests of its logic in the test's own process:
// a path that appeared is asked about soon, a device that did not answer is
// asked again soon, and the slots are looked at often. The watcher still
// follows the file system's notices as it does with its own timings.
inline TStationTimings QuickStationTimings()
{
    TStationTimings timings;
    timings.SettleMs = 50;
    timings.ProbeIntervalMs = 100;
    timings.PollIntervalMs = 50;
    return timings;
}
