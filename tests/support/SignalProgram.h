#pragma once

#include <QProcess>
#include <cerrno>
#include <csignal>
#include <sys/types.h>

// Sends signal to a program the test started, as kill(2) does (0, or -1 with
// errno), but never to a process id of 0 or less: a QProcess that has ended
// has none, and kill(0, ...) would reach the suite's whole process group,
// kill(-1, ...) every process it may signal.
inline int SignalProgram(qint64 pid, int signal)
{
    if (pid <= 0) {
        errno = ESRCH;
        return -1;
    }
    return ::kill(pid_t(pid), signal);
}

inline int SignalProgram(const QProcess& process, int signal) { return SignalProgram(process.processId(), signal); }
