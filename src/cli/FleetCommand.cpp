#include "cli/FleetCommand.h"

#include <algorithm>
#include <optional>

#include "cli/CommandLedger.h"
#include "cli/TCliOptions.h"
#include "cli/TConsoleView.h"
#include "platform/StopSignals.h"
#include "fleet/FleetSummary.h"
#include "fleet/PackageSummary.h"
#include "fleet/RunReport.h"
#include "fleet/TFleetConsole.h"
#include "fleet/TFleetRun.h"
#include "link/TDeviceFinder.h"

namespace {

// Everything one run on several devices needs, and the one it is running.
class TFleetCommand {
public:
    TFleetCommand(const TCliOptions& options, TConsoleView& view)
        : Options(options), View(view), Ledger([this](const QString& text) { Note(text); })
    {
    }

    int Run(const std::function<QStringList()>& systemPorts);

private:
    bool ReadPackage();
    QStringList AnsweringPorts(const QStringList& candidates);
    void RunOnDevices(TFleetRun& run, TFleetConsole* console);
    void Report(const TDeviceOutcome& outcome);
    void Note(const QString& text);

    const TCliOptions& Options;
    TConsoleView& View;
    TDeviceJob Job;
    std::optional<TPackageSummary> Package;
    TInterruptWatcher Interrupts;
    TFleetRun* Current = nullptr;   // the run a stop request goes to
    TFleetConsole* Console = nullptr;
    TCommandLedger Ledger;
};

void TFleetCommand::Note(const QString& text)
{
    if (Console)
        Console->Note(text);
    else
        View.Note(text);
}

// The package is read and checked here, once, before any device is touched;
// every device's session then takes the package as read here, so the images
// each device is written from are these same bytes.
bool TFleetCommand::ReadPackage()
{
    FWP_TYPE description;
    if (!OpenPackage(Options.Package, description, View)) return false;
    Package = SummarisePackage(description, View);
    QString why;
    if (!PackageServesCommand(*Package, Options.Command, &why)) {
        View.Note(QStringLiteral("talyn: %1; no device was touched.").arg(why));
        return false;
    }
    Job.Package = description;
    return true;
}

QStringList TFleetCommand::AnsweringPorts(const QStringList& candidates)
{
    TDeviceJob probe = Job;
    probe.Command = QStringLiteral("probe");
    TFleetRun run(probe, candidates);
    RunOnDevices(run, nullptr);
    QStringList found;
    for (const TDeviceOutcome& outcome : run.Outcomes())
        if (outcome.Ok) found << outcome.Port;
    return found;
}

void TFleetCommand::RunOnDevices(TFleetRun& run, TFleetConsole* console)
{
    for (int device = 0; device < run.Count(); ++device) {
        TDeviceWorker& worker = run.Worker(device);
        if (console) {
            QObject::connect(&worker.Log(), &TDeviceLog::LineAdded, console,
                             [console, device](const QString& line) { console->AddLine(device, line); });
            QObject::connect(&worker.Log(), &TDeviceLog::StatusChanged, console,
                             [console, device](const QString& status) { console->SetStatus(device, status); });
        }
        QObject::connect(&worker, &TDeviceWorker::Noted, &run, [this](const QString& note) { Note(note); });
    }
    if (console)
        QObject::connect(&run, &TFleetRun::DeviceFinished, console,
                         [console, &run](int device) { console->SetFinished(device, run.Outcome(device).Ok); });
    Current = &run;
    run.Start();
    run.WaitForAll();
    Current = nullptr;
}

void TFleetCommand::Report(const TDeviceOutcome& outcome)
{
    Ledger.Add(ReportRecord(outcome, Options.Command, Package ? &*Package : nullptr));
}

int TFleetCommand::Run(const std::function<QStringList()>& systemPorts)
{
    QObject::connect(&Interrupts, &TInterruptWatcher::Interrupted, [this](int signalNumber) {
        Note(TInterruptWatcher::StoppingNote(signalNumber));
        if (Current) Current->StopAll();
        Ledger.Stop();
    });
    Job.Command = Options.Command;
    Job.Baud = Options.Baud;
    Job.SkipUnchanged = Options.SkipUnchanged;
    Job.ReportPassedOver = Options.Level == TConsoleView::Verbose;
    if (!Ledger.Open(Options.ReportPath, Options.Package)) return 1;
    if (!Options.Package.isEmpty() && !ReadPackage()) return 1;

    QStringList ports = Options.Ports;
    if (Options.AllPorts) {
        const QStringList candidates = systemPorts ? systemPorts() : SystemPortNames();
        ports = AnsweringPorts(candidates);
        if (ports.isEmpty()) {
            View.Note(candidates.isEmpty()
                          ? QStringLiteral("talyn: the system lists no serial port; plug the devices in.")
                          : QStringLiteral("talyn: no device answered on %1.").arg(candidates.join(QStringLiteral(", "))));
            return 1;
        }
    }

    const TFleetConsole::TMode mode = Options.Level == TConsoleView::Quiet ? TFleetConsole::Silent
                                      : View.OnTerminal()                 ? TFleetConsole::Live
                                                                          : TFleetConsole::Plain;
    TFleetConsole console(ports, mode, View.ErrorStream());
    Console = &console;
    TFleetRun run(Job, ports);
    if (!Options.ReportPath.isEmpty())
        QObject::connect(&run, &TFleetRun::DeviceFinished, &run, [&](int device) { Report(run.Outcome(device)); });
    RunOnDevices(run, &console);
    const bool reported = Ledger.Finish();
    console.Finish();
    Console = nullptr;

    const std::vector<TDeviceOutcome> outcomes = run.Outcomes();
    if (Options.Level != TConsoleView::Quiet) View.Print(GroupedLogs(outcomes));
    View.Print(SummaryLine(Options.Command, outcomes));
    const bool allSucceeded =
        std::all_of(outcomes.begin(), outcomes.end(), [](const TDeviceOutcome& outcome) { return outcome.Ok; });
    return allSucceeded && reported ? 0 : 1;
}

}  // namespace

int RunFleetCommand(const TCliOptions& options, TConsoleView& view, const std::function<QStringList()>& systemPorts)
{
    TFleetCommand command(options, view);
    return command.Run(systemPorts);
}
