#pragma once

struct TCliOptions;

// talyn history: the runs a ledger holds (time, slot, result, reason, device
// version, package VERS), then a summary (runs, passed, failed, yield). With
// --csv the runs go out as CSV and the summary to standard error. Returns 0,
// or 1 when the ledger cannot be read.
int RunHistory(const TCliOptions& options);
