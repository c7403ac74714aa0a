#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

// Running the command line `talyn` as a real program.

constexpr int TalynRunTimeoutMs = 300000;  // generous: a slow, shared machine under ASan

struct TRun {
    int Status = -1;  // -1 when the program did not end normally in time
    QStringList Out;  // standard output, one entry per line
    QString Err;      // standard error as it came
};

// Lines of UTF-8 text, without the last line's end.
QStringList SplitLines(const QByteArray& bytes);

void StartTalyn(QProcess& process, const QStringList& arguments);
// Waits for the end (killing the program after TalynRunTimeoutMs) and collects
// its output.
TRun FinishTalyn(QProcess& process);
// childSetup runs in the child between fork and exec.
TRun RunTalyn(const QStringList& arguments, const std::function<void()>& childSetup = {});
// A device command of `talyn` run in this process, the system's serial ports
// being systemPorts (no terminal); Status -1 when the arguments do not parse.
TRun RunFleetInProcess(const QStringList& arguments, const std::function<QStringList()>& systemPorts);
