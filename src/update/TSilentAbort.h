#pragma once

// Thrown by a failed step inside an update procedure; the procedure's own
// handler turns it into its one log line and a false result.
struct TSilentAbort {};
