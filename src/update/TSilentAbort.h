#pragma once

// Thrown by a failed step inside an update procedure; the procedure's own
// handler turns it into its one log line and a false result.
struct TSilentAbort {};

// A failed step of an update procedure ends it through the silent abort.
inline void Require(bool stepSucceeded)
{
    if (!stepSucceeded) throw TSilentAbort();
}
