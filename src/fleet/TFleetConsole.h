#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <vector>

#include "fleet/TLiveBlock.h"

// What several devices show while they run, on standard error:
//   Live: one line per device, redrawn in place (a terminal): the port, the
//         step, and a transfer's progress, rate and time left;
//   Plain: each log line as it comes, prefixed with the port (a file or a pipe);
//   Silent: nothing (-q).
// Notes of the command line's own go above the live lines. With more devices
// than the terminal has rows, the running and failed devices are shown first
// and the rest folded into one line of counts. Everything goes through the
// output's own writer, so a terminal stopped with Ctrl+S or a pipe nobody
// reads never holds the run: redraws are dropped meanwhile.
class TFleetConsole : public QObject {
    Q_OBJECT
public:
    enum TMode { Live, Plain, Silent };
    static constexpr int RedrawIntervalMs = 100;

    TFleetConsole(const QStringList& ports, TMode mode, TOutputWriter& err);

    void AddLine(int device, const QString& line);
    void SetStatus(int device, const QString& status);
    // The device's run has ended; a device that succeeded gives its row up
    // first when the terminal is too short for all.
    void SetFinished(int device, bool ok);
    void Note(const QString& text);
    // Draws the last state of every line, and stops redrawing.
    void Finish();

private:
    enum TState { Running, Succeeded, Failed };

    void Redraw(TOutputWriter::TKind kind = TOutputWriter::Redraw);

    QStringList Ports;
    QStringList Statuses;
    std::vector<TState> States;
    TMode Mode;
    TOutputWriter& Err;
    TLiveBlock Block;
    int PortWidth = 0;
    QTimer RedrawTimer;
};
