#pragma once

#include <QStringList>
#include <functional>

class TConsoleView;
struct TCliOptions;

// update, firmware, info or verify, on the device the search finds, on the
// one --port names, or on several at once (more than one --port, or --all):
// the package read once before any device is touched, a thread per device.
// One device shows as the window shows it (its log on standard output as it
// comes, the bar and the error box on standard error); several show one live
// line each on a terminal (or plain lines prefixed with the port), then every
// device's log grouped by port and a summary line, their package checked
// before any of them is touched. A device not found gets a line that says
// what to do about its port; a report line per device with --report.
// Ctrl+C, SIGTERM and SIGHUP stop every device and release it. Returns 0
// only when every device succeeded. systemPorts lists the ports --all tries
// (the system's serial ports when empty).
int RunFleetCommand(const TCliOptions& options, TConsoleView& view,
                    const std::function<QStringList()>& systemPorts = {});
