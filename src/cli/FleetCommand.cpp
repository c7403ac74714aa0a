#include "cli/FleetCommand.h"

#include <QCoreApplication>
#include <algorithm>
#include <memory>
#include <optional>

#include "ledger/CommandLedger.h"
#include "fleet/RunPackage.h"
#include "cli/TCliOptions.h"
#include "cli/TConsoleView.h"
#include "fleet/FleetSummary.h"
#include "fleet/PackageSummary.h"
#include "fleet/RunReport.h"
#include "fleet/TFleetConsole.h"
#include "fleet/TFleetRun.h"
#include "link/PortHint.h"
#include "link/PortNames.h"
#include "platform/StopSignals.h"
#include "view/TLineView.h"

namespace {

// What to do about a device the search did not find, in one line; empty when
// the device was found, or the search was stopped.
QString SearchHint(const TDeviceOutcome& outcome)
{
    const TSearchFacts& search = outcome.Facts.Search;
    if (outcome.Ok || !search.NotFound) return QString();
    if (!outcome.Port.isEmpty()) {
        TPassedPort passed;
        passed.Port = outcome.Port;
        if (!search.PassedOver.empty() && search.PassedOver.back().Port == outcome.Port) passed = search.PassedOver.back();
        return QStringLiteral("talyn: ") + PortHint(passed).Text;
    }
    if (search.PassedOver.empty())
        return QCoreApplication::translate("FleetCommand",
            "talyn: the system lists no serial port; plug the device in, "
            "or name its port with --port.");
    QStringList ports;
    for (const TPassedPort& passed : search.PassedOver) ports << passed.Port;
    return QCoreApplication::translate("FleetCommand",
        "talyn: no device on %1; '-v' tells why each port was passed over, "
        "'--port' tries one port only.")
        .arg(ports.join(QStringLiteral(", ")));
}

// How a run shows on the console while its devices work and once they have
// ended.
class TRunConsole {
public:
    virtual ~TRunConsole() = default;
    // Before the run starts: shows what its devices tell.
    virtual void Follow(TFleetRun& run) = 0;
    // A line of the command line's own, on standard error.
    virtual void Note(const QString& text) = 0;
    virtual void DeviceEnded(int device, const TDeviceOutcome& outcome) = 0;
    virtual void Finish(const std::vector<TDeviceOutcome>& outcomes) = 0;
    // The operator asked to quit: nothing more of the devices is shown, and
    // no Finish() follows.
    virtual void Mute() = 0;
};

// One device, as the window shows it: its log on standard output as it comes,
// the progress bar and the error box on standard error.
class TOneDeviceConsole : public TRunConsole {
public:
    explicit TOneDeviceConsole(TConsoleView& view) : View(view) {}
    void Follow(TFleetRun& run) override { ShowRunOn(run.Worker(0).Log(), View, Receiver.get()); }
    void Note(const QString& text) override { View.Note(text); }
    void DeviceEnded(int, const TDeviceOutcome&) override {}
    void Finish(const std::vector<TDeviceOutcome>&) override { View.Finish(); }
    void Mute() override
    {
        Receiver.reset();  // with it go the device's lines still on their way
        View.Finish();
    }

private:
    TConsoleView& View;
    // On the main thread, where the device's signals are shown.
    std::unique_ptr<QObject> Receiver = std::make_unique<QObject>();
};

// Several devices: a live line each on a terminal (plain lines prefixed with
// the port otherwise, nothing when quiet), then every device's log grouped
// by port and a summary line. Both go through the command's writers.
class TSeveralDevicesConsole : public TRunConsole {
public:
    TSeveralDevicesConsole(const QStringList& ports, const TCliOptions& options, TConsoleView& view,
                           TOutputWriter& err)
        : View(view), Command(options.DeviceCommand), Quiet(options.Level == TConsoleView::Quiet),
          Console(ports,
                  Quiet               ? TFleetConsole::Silent
                  : view.OnTerminal() ? TFleetConsole::Live
                                      : TFleetConsole::Plain,
                  err)
    {
    }
    void Follow(TFleetRun& run) override
    {
        for (int device = 0; device < run.Count(); ++device) {
            TDeviceLog& log = run.Worker(device).Log();
            QObject::connect(&log, &TDeviceLog::LineAdded, Receiver.get(),
                             [this, device](const QString& line) { Console.AddLine(device, line); });
            QObject::connect(&log, &TDeviceLog::StatusChanged, Receiver.get(),
                             [this, device](const QString& status) { Console.SetStatus(device, status); });
        }
    }
    void Note(const QString& text) override { Console.Note(text); }
    void DeviceEnded(int device, const TDeviceOutcome& outcome) override
    {
        if (Muted) return;
        // A device that failed ends its live line with why.
        if (!outcome.Ok)
            Console.SetStatus(device, FailureText(outcome).Shown());
        Console.SetFinished(device, outcome.Ok);
    }
    void Finish(const std::vector<TDeviceOutcome>& outcomes) override
    {
        Console.Finish();
        if (!Quiet) View.Print(GroupedLogs(outcomes));
        View.Print(SummaryLine(Command, outcomes));
    }
    void Mute() override
    {
        Receiver.reset();
        Muted = true;
        Console.Finish();
    }

private:
    TConsoleView& View;
    TCommand Command;
    bool Quiet;
    TFleetConsole Console;
    std::unique_ptr<QObject> Receiver = std::make_unique<QObject>();  // where the devices' lines are shown
    bool Muted = false;
};

// Everything a run of update, firmware, info or verify on its devices needs,
// and the run under way.
class TFleetCommand {
public:
    TFleetCommand(const TCliOptions& options, TConsoleView& view)
        : Options(options), View(view), Ledger([this](const QString& text) { Note(text); })
    {
    }
    // The writers end (within their bound) after the view stops using them.
    ~TFleetCommand() { View.SendThrough(nullptr, nullptr); }

    int Run(const std::function<QStringList()>& systemPorts);

private:
    bool ReadPackage();
    QStringList AnsweringPorts(const QStringList& candidates);
    void RunToEnd(TFleetRun& run);
    void DeviceEnded(int device, const TDeviceOutcome& outcome);
    void Note(const QString& text);

    const TCliOptions& Options;
    TConsoleView& View;
    TDeviceJob Job;
    std::optional<TPackageSummary> Package;
    TInterruptWatcher Interrupts;
    // Several devices: standard output and error through writers of their
    // own, so that an output that is not taken (Ctrl+S, a pipe nobody reads)
    // never holds the run, the stop signals or, beyond a short wait, the exit.
    std::optional<TOutputWriter> Out, Err;
    TFleetRun* Current = nullptr;  // the run a stop request goes to
    TRunConsole* Console = nullptr;  // while the devices run
    TCommandLedger Ledger;
    int QuitStatus = 0;  // 128 + the signal's number once the operator asked to quit
};

// While the console exists, notes go through it so that they share one writer with the device
// lines; before and after that they go straight to the view.
void TFleetCommand::Note(const QString& text)
{
    if (Console)
        Console->Note(text);
    else
        View.Note(text);
}

// The package is read once, before any device is touched; every device's
// session then takes it as read here, so the images each device is written
// from are these same bytes. Several devices have their images loaded and
// checked here first, so that a package that cannot serve the command
// touches none of them; one device loads them in its own steps, as the
// window does.
bool TFleetCommand::ReadPackage()
{
    if (!Options.SeveralDevices()) {
        FWP_TYPE description;
        if (!OpenPackage(Options.Package, description, View)) return false;
        Job.Package = description;
        TLineView unshown;  // the device's own steps show these lines
        if (!Options.ReportPath.isEmpty()) Package = SummarisePackage(description, unshown);
        return true;
    }
    Package = ReadRunPackage(Options.Package, Options.DeviceCommand, View, [this](const QString& text) { View.Note(text); });
    if (!Package) return false;
    Job.Package = Package->Description;
    return true;
}

QStringList TFleetCommand::AnsweringPorts(const QStringList& candidates)
{
    TDeviceJob probe = Job;
    probe.Command = TCommand::Probe;
    TFleetRun run(probe, candidates);
    RunToEnd(run);
    QStringList found;
    for (const TDeviceOutcome& outcome : run.Outcomes())
        if (outcome.Ok) found << outcome.Port;
    return found;
}

void TFleetCommand::RunToEnd(TFleetRun& run)
{
    for (int device = 0; device < run.Count(); ++device)
        QObject::connect(&run.Worker(device), &TDeviceWorker::Noted, &run,
                         [this](const QString& note) { Note(note); });
    Current = &run;
    run.Start();
    run.WaitForAll();
    Current = nullptr;
}

void TFleetCommand::DeviceEnded(int device, const TDeviceOutcome& outcome)
{
    // With -v the notes of the ports passed over have told it already.
    if (Options.Level != TConsoleView::Verbose) {
        const QString hint = SearchHint(outcome);
        if (!hint.isEmpty()) Note(hint);
    }
    Console->DeviceEnded(device, outcome);
    Ledger.Add(ReportRecord(outcome, Options.DeviceCommand, Package ? &*Package : nullptr));
}

int TFleetCommand::Run(const std::function<QStringList()>& systemPorts)
{
    // Ctrl+C, SIGTERM and SIGHUP ask every device to stop, like Esc in the
    // window; each releases its device.
    QObject::connect(&Interrupts, &TInterruptWatcher::Interrupted, [this](int signalNumber) {
        Note(TInterruptWatcher::StoppingNote(signalNumber));
        if (Current) Current->StopAll();
        Ledger.Stop();
    });
    // A second one: the devices end their stop, their records and every one
    // the ledger has not confirmed go to the fallback file, and the program
    // ends.
    QObject::connect(&Interrupts, &TInterruptWatcher::QuitAsked, [this](int signalNumber) {
        QuitStatus = 128 + signalNumber;
        if (Console) Console->Mute();
        if (Current) Current->StopAll();
        Ledger.SetAside();
    });
    Job.Command = Options.DeviceCommand;
    Job.Baud = Options.Baud;
    Job.SkipUnchanged = Options.SkipUnchanged;
    Job.ReportPassedOver = Options.Level == TConsoleView::Verbose;
    if (Options.SeveralDevices()) {
        Out.emplace(View.OutputStream());
        Err.emplace(View.ErrorStream());
        View.SendThrough(&*Out, &*Err);
    }
    if (!Ledger.Open(Options.ReportPath, Options.Package)) return QuitStatus ? QuitStatus : 1;
    if (!Options.Package.isEmpty() && !ReadPackage()) return 1;

    QStringList ports = Options.Ports;
    if (Options.AllPorts) {
        const QStringList candidates = systemPorts ? systemPorts() : SystemPortNames();
        ports = AnsweringPorts(candidates);
        if (QuitStatus) return QuitStatus;
        if (ports.isEmpty()) {
            View.Note(candidates.isEmpty()
                    ? QCoreApplication::translate(
                        "FleetCommand", "talyn: the system lists no serial port; plug the devices in.")
                    : QCoreApplication::translate("FleetCommand", "talyn: no device answered on %1.")
                          .arg(candidates.join(QStringLiteral(", "))));
            return 1;
        }
    }
    if (ports.isEmpty()) ports << QString();  // one device, wherever the search finds it

    std::unique_ptr<TRunConsole> console;
    if (Options.SeveralDevices())
        console = std::make_unique<TSeveralDevicesConsole>(ports, Options, View, *Err);
    else
        console = std::make_unique<TOneDeviceConsole>(View);
    TFleetRun run(Job, ports);
    Console = console.get();
    Console->Follow(run);
    QObject::connect(&run, &TFleetRun::DeviceFinished, &run,
                     [&](int device) { DeviceEnded(device, run.Outcome(device)); });
    RunToEnd(run);
    const bool reported = Ledger.Finish();
    const std::vector<TDeviceOutcome> outcomes = run.Outcomes();
    if (QuitStatus) {
        Console = nullptr;
        return QuitStatus;
    }
    Console->Finish(outcomes);
    Console = nullptr;
    if (Out) {
        // Both outputs have the same short while to take what they hold.
        const QDeadlineTimer end(TOutputWriter::EndWaitMs);
        Err->Finish(end);
        Out->Finish(end);
    }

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
