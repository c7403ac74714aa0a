#pragma once

#include <QStringList>
#include <functional>

class TConsoleView;
struct TCliOptions;

// update, firmware, info or verify on several devices at once (more than one
// --port, or --all): the package read and checked once before any device is
// touched, a thread per device, one live line per device on a terminal (or
// plain lines prefixed with the port), then every device's log grouped by
// port and a summary line; a report line per device with --report. Ctrl+C,
// SIGTERM and SIGHUP stop every device and release it. Returns 0 only when
// every device succeeded. systemPorts lists the ports --all tries (the
// system's serial ports when empty).
int RunFleetCommand(const TCliOptions& options, TConsoleView& view,
                    const std::function<QStringList()>& systemPorts = {});
