#pragma once

#include <QStringList>

// Runs the command line `talyn` with these arguments (without the program
// name) inside a running QCoreApplication; returns the exit status: 0 success,
// 1 failure, 2 usage error.
int RunTalyn(const QStringList& arguments);
