#pragma once

#include <QStringList>
#include <functional>

struct TCliOptions;

// talyn station PACKAGE --slots GLOB ...: the package read and checked once,
// the ledger opened, then a cycle per device plugged into a slot until
// --count cycles have ended or the operator stops it (Ctrl+C, SIGTERM,
// SIGHUP: each running device stopped and released); then the totals. The
// display goes to standard output, or with --events to standard error while
// the events go to standard output. Returns 0 when no cycle failed or was
// stopped, 1 otherwise, 2 for slot patterns that cannot be watched.
// portList lists the system's ports for patterns without a folder (the
// system's own list when empty).
int RunStationCommand(const TCliOptions& options, const std::function<QStringList()>& portList = {});
