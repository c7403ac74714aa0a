#pragma once

#include <QJsonObject>
#include <QString>

#include "fleet/TDeviceWorker.h"

struct TPackageSummary;

// The report of device runs: one JSON object per run, one per line (JSON
// Lines), appended to a file that several runs, and several programs, may
// share.

// "ok", "failed", or "stopped" when the operator asked to stop.
QString RunResult(const TDeviceOutcome& outcome);

// The record of one run: start and end (UTC, ISO 8601), port, command,
// result and the failure's log line, what the device told, the package
// (path, size, SHA-256, NAME, VERS), each image step (section, bytes,
// SHA-256, blocks or pages written, retries), a comparison, and the time of
// each step. package may be null (info).
QJsonObject ReportRecord(const TDeviceOutcome& outcome, const QString& command, const TPackageSummary* package);

// Appends the record as one line with a single write to the file opened for
// appending, under an exclusive lock, so that lines written at the same time
// never mix. False with the reason.
bool AppendReportLine(const QString& path, const QJsonObject& record, QString* error);
