#pragma once

#include "link/DeviceTimings.h"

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
