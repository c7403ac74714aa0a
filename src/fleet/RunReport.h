#pragma once

#include <QJsonObject>
#include <QString>

#include "fleet/TDeviceWorker.h"

struct TPackageSummary;

// The record of each device run, as the ledger keeps it (see src/ledger/).

// "ok", "failed", or "stopped" when the operator asked to stop.
QString RunResult(const TDeviceOutcome& outcome);

// The record of one run: start and end (UTC, ISO 8601), the station's host
// name, port, command,
// result and the failure's log line, what the device told, the package
// (path, size, SHA-256, NAME, VERS), each image step (section, bytes,
// SHA-256, blocks or pages written, retries), a comparison, and the time of
// each step. package may be null (info).
QJsonObject ReportRecord(const TDeviceOutcome& outcome, TCommand command, const TPackageSummary* package);
