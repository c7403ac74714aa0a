/*
 * Runs child programs for tests with bounded waits. Start returns once the simulator has printed
 * its terminal's path, which goes into Port; Stop signals it and leaves the verdict on its exit to
 * Ended. RunProgram handles a whole run in one call.
 */
#include "TSimProgram.h"

#include <csignal>

#include "SignalProgram.h"
#include "TalynProcess.h"

namespace {
constexpr int SimStartMs = 30000;
}  // namespace

bool TSimProgram::Start(const QStringList& arguments)
{
    Process.start(QStringLiteral(TALYN_SIM_PATH), arguments);
    if (!Process.waitForStarted(SimStartMs)) return false;
    // Output may arrive in pieces, so this loops until a full line is there; each turn gets the
    // full limit anew.
    while (!Process.canReadLine())
        if (!Process.waitForReadyRead(SimStartMs)) return false;
    Port = QString::fromLocal8Bit(Process.readLine()).trimmed();
    return Port.startsWith(QLatin1String("/dev/"));
}

bool TSimProgram::Stop()
{
    SignalProgram(Process, SIGTERM);
    return Ended();
}

bool TSimProgram::Ended()
{
    return Process.waitForFinished(TalynRunTimeoutMs) && Process.exitStatus() == QProcess::NormalExit &&
           Process.exitCode() == 0;
}

int RunProgram(const QString& program, const QStringList& arguments, QByteArray* output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // On this return *output is untouched, and QProcess's destructor kills a program still
    // running.
    if (!process.waitForFinished(TalynRunTimeoutMs)) return -1;
    if (output) *output = process.readAll();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}
