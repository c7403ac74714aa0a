#include "cli/StationCommand.h"

#include <QEventLoop>
#include <QFileInfo>
#include <optional>

#include "cli/CommandLedger.h"
#include "cli/RunPackage.h"
#include "cli/TCliOptions.h"
#include "cli/TConsoleView.h"
#include "fleet/PackageSummary.h"
#include "platform/Console.h"
#include "platform/StopSignals.h"
#include "station/StationRecord.h"
#include "station/TStationEvents.h"
#include "station/TStationRun.h"
#include "station/TStationScreen.h"
#include "view/ShownText.h"

namespace {

void PrintUsageError(const QString& error)
{
    const QByteArray bytes = QStringLiteral("talyn: %1. Try 'talyn --help'.\n").arg(error).toUtf8();
    fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    fflush(stderr);
}

// "ORVEX 2.15  sha256 0123456789ab"
QString PackageLine(const TPackageSummary& package)
{
    QString line = package.Description.Name;
    if (!package.Description.Version.isEmpty()) line += QLatin1Char(' ') + package.Description.Version;
    if (line.isEmpty()) line = QFileInfo(package.Path).fileName();
    return ShownText(line) + QStringLiteral("  sha256 ") + QString::fromLatin1(package.Sha256.left(12));
}

}  // namespace

namespace {

// The slots' patterns, the cycle's limits and the update each device gets;
// false after a usage error was printed.
bool ReadSettings(const TCliOptions& options, TStationSettings& settings)
{
    for (const QString& text : options.SlotPatterns) {
        TSlotPattern pattern;
        QString error;
        if (!ParseSlotPattern(text, &pattern, &error)) {
            PrintUsageError(error);
            return false;
        }
        settings.Patterns.push_back(pattern);
    }
    settings.TimeoutSeconds = options.TimeoutSeconds;
    settings.Count = options.Count;
    settings.Job.Command = TCommand::Update;
    settings.Job.Baud = options.Baud;
    settings.Job.SkipUnchanged = options.SkipUnchanged;
    return true;
}

// Runs the cycles until the station ends: by --count, or by a stop signal.
void WatchSlots(TStationRun& run, const TCliOptions& options, const std::function<void(const QString&)>& note)
{
    QEventLoop loop;
    bool ended = false;
    QObject::connect(&run, &TStationRun::Ended, &loop, [&] {
        ended = true;
        loop.quit();
    });
    run.Start();
    note(QStringLiteral("talyn station: watching %1 for devices; Ctrl+C ends.")
             .arg(options.SlotPatterns.join(QStringLiteral(", "))));
    if (!ended) loop.exec();
}

}  // namespace

int RunStationCommand(const TCliOptions& options, const std::function<QStringList()>& portList)
{
    TStationSettings settings;
    if (!ReadSettings(options, settings)) return 2;
    // Everything the station says goes through writers of their own: an
    // output that is not taken (a terminal stopped with Ctrl+S, a pipe
    // nobody reads) holds neither the cycles, nor the ledger, nor the
    // signals. The package's own lines (a loader's error) go where the
    // display goes.
    FILE* display = options.Events ? stderr : stdout;
    TOutputWriter displayOut(display);
    std::optional<TOutputWriter> ownErrorOut;  // standard error, when the display is elsewhere
    if (display != stderr) ownErrorOut.emplace(stderr);
    TOutputWriter& errorOut = ownErrorOut ? *ownErrorOut : displayOut;
    TConsoleView view(display, stderr, false);
    view.SendThrough(&displayOut, &errorOut);
    view.SetVerbosity(options.Level);

    // Nothing is watched before the ledger and the package are known good.
    TStationScreen* screen = nullptr;
    const auto note = [&](const QString& text) {
        if (screen)
            screen->Note(text);
        else
            view.Note(text);
    };
    TCommandLedger ledger(note);
    // Stop signals are served from here to the last record: a first one ends
    // the cycles; a second one also sends every record the ledger has not
    // confirmed to the fallback file, and the station ends with 128 + its
    // number once the cycles have ended their stop.
    TInterruptWatcher interrupts;
    TStationRun* running = nullptr;
    int quitStatus = 0;
    QObject::connect(&interrupts, &TInterruptWatcher::Interrupted, [&](int signalNumber) {
        note(TInterruptWatcher::StoppingNote(signalNumber));
        if (running) running->Stop();
        ledger.Stop();
    });
    QObject::connect(&interrupts, &TInterruptWatcher::QuitAsked, [&](int signalNumber) {
        quitStatus = 128 + signalNumber;
        if (running) running->Stop();
        ledger.SetAside();
    });
    if (!ledger.Open(options.ReportPath, options.Package)) return quitStatus ? quitStatus : 1;
    const std::optional<TPackageSummary> package = ReadRunPackage(options.Package, TCommand::Update, view);
    if (!package) return 1;
    settings.Job.Package = package->Description;

    TStationRun run(settings);
    running = &run;  // a stop asked while the package was read is served once the cycles run
    if (portList) run.SetPortList(portList);
    std::optional<TOutputWriter> eventsOut;
    if (options.Events) eventsOut.emplace(stdout, TStationEvents::BoundBytes);
    TStationScreen shown(run, PackageLine(*package), displayOut, IsTerminal(display),
                         eventsOut ? &*eventsOut : nullptr);
    screen = &shown;
    std::optional<TStationEvents> events;
    if (options.Events) events.emplace(run, *eventsOut, note);
    QObject::connect(&run, &TStationRun::SlotFinished, &run,
                     [&](const TCycleEnd& end) { ledger.Add(CycleRecord(end, *package)); });
    WatchSlots(run, options, note);

    const bool reported = ledger.Finish();
    if (events) events->Finish();
    shown.Finish();
    // The display and standard error have the same short while to take what they hold.
    const QDeadlineTimer end(TOutputWriter::EndWaitMs);
    displayOut.Finish(end);
    errorOut.Finish(end);
    screen = nullptr;
    running = nullptr;
    if (quitStatus) return quitStatus;
    return run.Failed() == 0 && run.Stopped() == 0 && reported ? 0 : 1;
}
