#pragma once

struct TCliOptions;

// talyn history: the runs a ledger holds (time, slot, result, reason, device
// version, package VERS), or with --by one row per group of them (runs,
// passed, failed, yield, the cycle time's median and 95th percentile), then
// a summary (runs, passed, failed, yield). With --csv the rows go out as CSV
// and the summary to standard error. Returns 0, or 1 when the ledger cannot
// be read.
int RunHistory(const TCliOptions& options);
