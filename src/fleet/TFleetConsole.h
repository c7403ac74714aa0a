#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <cstdio>
#include <vector>

// What several devices show while they run, on standard error:
//   Live: one line per device, redrawn in place (a terminal): the port, the
//         step, and a transfer's progress, rate and time left;
//   Plain: each log line as it comes, prefixed with the port (a file or a pipe);
//   Silent: nothing (-q).
// Notes of the command line's own go above the live lines.
class TFleetConsole : public QObject {
    Q_OBJECT
public:
    enum TMode { Live, Plain, Silent };
    static constexpr int RedrawIntervalMs = 100;

    TFleetConsole(const QStringList& ports, TMode mode, FILE* err = stderr);

    void AddLine(int device, const QString& line);
    void SetStatus(int device, const QString& status);
    void Note(const QString& text);
    // Draws the last state of every line, and stops redrawing.
    void Finish();

private:
    void Redraw();
    void Write(const QByteArray& bytes);

    QStringList Ports;
    QStringList Statuses;
    TMode Mode;
    FILE* Err;
    int PortWidth = 0;
    bool Drawn = false;  // the live lines stand on the terminal, the cursor below them
    QTimer RedrawTimer;
};
