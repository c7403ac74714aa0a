#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// The real `talyn-sim` program, serving on the pseudo-terminal it prints first.
class TSimProgram {
public:
    bool Start(const QStringList& arguments);
    // Ends it as an operator would (SIGTERM), so it writes its files.
    bool Stop();
    // True when it ended normally with status 0 (by itself or after Stop()).
    bool Ended();

    QProcess Process;
    QString Port;
};

// Runs a program to its end; its exit status, or -1 when it did not end
// normally. Standard output and error, merged, in *output.
int RunProgram(const QString& program, const QStringList& arguments, QByteArray* output = nullptr);
