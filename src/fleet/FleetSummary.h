#pragma once

#include <QString>
#include <vector>

#include "fleet/TDeviceWorker.h"

// The end of a run on several devices.

// Every device's full log, in port order, each under a line "=== PORT";
// lines joined by line ends, without one at the end.
QString GroupedLogs(const std::vector<TDeviceOutcome>& outcomes);

// Why a device's run failed, in a few words: the line that said it, without
// its indent; "stopped" or "no reason logged" when no line said it. Shown to
// the operator, and kept in a station's records in their own language.
TText FailureText(const TDeviceOutcome& outcome);

// One line: "3 of 4 devices updated; failed: /dev/ttyUSB2 — <the line that
// says why>", the failed devices in port order, separated by "; ".
QString SummaryLine(TCommand command, const std::vector<TDeviceOutcome>& outcomes);
