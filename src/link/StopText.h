#pragma once

#include <QCoreApplication>
#include <QString>

// The log line that says an operation ended because the operator asked it to
// stop (Esc in the window, Ctrl+C or a signal on the command line).
inline QString InterruptedLine()
{
    return QCoreApplication::translate("StopText", "Stopped by the operator!");
}
