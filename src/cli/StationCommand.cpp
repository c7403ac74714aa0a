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
    settings.Job.Command = QStringLiteral("update");
    settings.Job.Baud = options.Baud;
    settings.Job.SkipUnchanged = options.SkipUnchanged;
    return true;
}

// Runs the cycles until the station ends: by --count, or by a stop signal.
void WatchSlots(TStationRun& run, const TCliOptions& options, TCommandLedger& ledger,
                const std::function<void(const QString&)>& note)
{
    TInterruptWatcher interrupts;
    QObject::connect(&interrupts, &TInterruptWatcher::Interrupted, &run, [&](int signalNumber) {
        note(TInterruptWatcher::StoppingNote(signalNumber));
        run.Stop();
        ledger.Stop();
    });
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
    // The package's own lines (a loader's error) go where the display goes.
    TConsoleView view(options.Events ? stderr : stdout, stderr, false);
    view.SetVerbosity(options.Level);
    TStationSettings settings;
    if (!ReadSettings(options, settings)) return 2;

    // Nothing is watched before the ledger and the package are known good.
    TStationScreen* screen = nullptr;
    const auto note = [&](const QString& text) {
        if (screen)
            screen->Note(text);
        else
            view.Note(text);
    };
    TCommandLedger ledger(note);
    if (!ledger.Open(options.ReportPath, options.Package)) return 1;
    const std::optional<TPackageSummary> package = ReadRunPackage(options.Package, QStringLiteral("update"), view);
    if (!package) return 1;
    settings.Job.Package = package->Description;

    TStationRun run(settings);
    if (portList) run.SetPortList(portList);
    FILE* display = options.Events ? stderr : stdout;
    TStationScreen shown(run, PackageLine(*package), display, IsTerminal(display));
    screen = &shown;
    std::optional<TStationEvents> events;
    if (options.Events) events.emplace(run, stdout);
    QObject::connect(&run, &TStationRun::SlotFinished, &run,
                     [&](const TCycleEnd& end) { ledger.Add(CycleRecord(end, *package)); });
    WatchSlots(run, options, ledger, note);

    const bool reported = ledger.Finish();
    shown.Finish();
    screen = nullptr;
    return run.Failed() == 0 && run.Stopped() == 0 && reported ? 0 : 1;
}
