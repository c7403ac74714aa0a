#pragma once

#include <QString>
#include <vector>

#include "fleet/TDeviceWorker.h"

// The end of a run on several devices.

// Every device's full log, in port order, each under a line "=== PORT";
// lines joined by line ends, without one at the end.
QString GroupedLogs(const std::vector<TDeviceOutcome>& outcomes);

// One line: "3 of 4 devices updated; failed: /dev/ttyUSB2 — <the line that
// says why>", the failed devices in port order, separated by "; ".
QString SummaryLine(const QString& command, const std::vector<TDeviceOutcome>& outcomes);
