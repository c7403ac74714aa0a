/*
 * Runs the command line either as a child process or inside the calling process, and reduces both
 * to a TRun. StartTalyn and FinishTalyn are separate so that a test can act on the running program
 * between them; RunTalyn joins the two. The in-process run collects its output through temporary
 * files instead of pipes.
 */
#include "TalynProcess.h"

#include <cstdio>

#include "cli/FleetCommand.h"
#include "cli/TCliOptions.h"
#include "cli/TConsoleView.h"

namespace {
QByteArray ReadAndClose(FILE* file)
{
    // Writing left the position at the end, so without this the read would find nothing.
    std::rewind(file);
    QByteArray bytes;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, qsizetype(n));
    std::fclose(file);
    return bytes;
}
}  // namespace

QStringList SplitLines(const QByteArray& bytes)
{
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    // "a\n" splits into "a" and "", and the "" goes. Only one is dropped, so "a\n\n" keeps its
    // empty line, and empty input gives no lines.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();  // the last line's end
    return lines;
}

void StartTalyn(QProcess& process, const QStringList& arguments)
{
    process.setProgram(QStringLiteral(TALYN_CLI_PATH));
    process.setArguments(arguments);
    process.start();
}

TRun FinishTalyn(QProcess& process)
{
    TRun run;
    // A program that ended while the test's event loop ran is finished already.
    if (process.error() == QProcess::FailedToStart) return run;
    // The state is asked first because waitForFinished returns false for a process that has
    // already ended.
    const bool ended = process.state() == QProcess::NotRunning || process.waitForFinished(TalynRunTimeoutMs);
    if (!ended || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.Status = process.exitCode();
    run.Out = SplitLines(process.readAllStandardOutput());
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

TRun RunTalyn(const QStringList& arguments, const std::function<void()>& childSetup)
{
    QProcess process;
    if (childSetup) process.setChildProcessModifier(childSetup);
    StartTalyn(process, arguments);
    return FinishTalyn(process);
}

TRun RunFleetInProcess(const QStringList& arguments, const std::function<QStringList()>& systemPorts)
{
    TRun run;
    TCliOptions options;
    QString error;
    if (!ParseCliOptions(arguments, options, &error)) {
        run.Err = error;
        return run;
    }
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    {
        // The inner scope destroys the view while both files are still open; ReadAndClose closes
        // them afterwards.
        TConsoleView view(out, err, false);
        run.Status = RunFleetCommand(options, view, systemPorts);
    }
    run.Out = SplitLines(ReadAndClose(out));
    run.Err = QString::fromUtf8(ReadAndClose(err));
    return run;
}
