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
#include "station/StationFile.h"
#include "station/StationRecord.h"
#include "station/TStationEvents.h"
#include "station/TStationRun.h"
#include "station/TStationScreen.h"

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
    return line + QStringLiteral("  sha256 ") + QString::fromLatin1(package.Sha256.left(12));
}

}  // namespace

namespace {

// The slots (the patterns of --slots, or the station file's sockets), the
// cycle's limits and the update each device gets; false after a usage error
// was printed.
bool ReadSettings(const TCliOptions& options, TStationSettings& settings, TStationFile& file)
{
    QString error;
    settings.TimeoutSeconds = options.TimeoutSeconds;
    settings.Job.SkipUnchanged = options.SkipUnchanged;
    if (!options.StationFile.isEmpty()) {
        if (!ReadStationFile(options.StationFile, &file, &error)) {
            PrintUsageError(error);
            return false;
        }
        AddSockets(file.Sockets, settings);
        settings.Presence = file.Presence;
        settings.TimeoutSeconds = file.TimeoutSeconds;
        settings.Job.SkipUnchanged = file.SkipUnchanged;
    }
    for (const QString& text : options.SlotPatterns) {
        TSlotPattern pattern;
        if (!ParseSlotPattern(text, &pattern, &error)) {
            PrintUsageError(error);
            return false;
        }
        settings.Patterns.push_back(pattern);
    }
    settings.Count = options.Count;
    settings.Job.Command = QStringLiteral("update");
    settings.Job.Baud = options.Baud;
    return true;
}

// What the station watches, for the operator: the patterns, or the sockets' labels.
QString WatchedText(const TCliOptions& options, const TStationFile& file)
{
    if (options.StationFile.isEmpty())
        return options.SlotPatterns.join(QStringLiteral(", "));
    QStringList labels;
    for (const TSocket& socket : file.Sockets)
        labels << socket.Label;
    return QStringLiteral("the sockets %1 of %2").arg(labels.join(QStringLiteral(", ")), file.Name);
}

// A pinned package's hash must be the package's: empty when it is, else why not.
QString PinRefusal(const TStationFile& file, const TPackageSummary& package)
{
    if (file.PackageSha256.isEmpty() || file.PackageSha256 == QString::fromLatin1(package.Sha256))
        return QString();
    return QStringLiteral("talyn: the package %1 has SHA-256 %2, but %3 pins %4; no socket is touched.")
        .arg(package.Path, QString::fromLatin1(package.Sha256), file.File, file.PackageSha256);
}

// Runs the cycles until the station ends: by --count, or by a stop signal.
void WatchSlots(TStationRun& run, const QString& watched, const std::function<void(const QString&)>& note)
{
    QEventLoop loop;
    bool ended = false;
    QObject::connect(&run, &TStationRun::Ended, &loop, [&] {
        ended = true;
        loop.quit();
    });
    run.Start();
    note(QStringLiteral("talyn station: watching %1 for devices; Ctrl+C ends.").arg(watched));
    if (!ended) loop.exec();
}

}  // namespace

int RunStationCommand(const TCliOptions& options, const std::function<QStringList()>& portList)
{
    TStationSettings settings;
    TStationFile file;
    if (!ReadSettings(options, settings, file))
        return 2;
    const bool fromFile = !options.StationFile.isEmpty();
    const QString ledgerTarget = fromFile ? file.Ledger : options.ReportPath;
    const QString packagePath = fromFile ? file.Package : options.Package;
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
        if (running)
            running->Stop();
        ledger.SetAside();
    });
    if (!ledger.Open(ledgerTarget, packagePath))
        return quitStatus ? quitStatus : 1;
    const std::optional<TPackageSummary> package
        = ReadRunPackage(packagePath, QStringLiteral("update"), view);
    if (!package)
        return 1;
    const QString refusal = PinRefusal(file, *package);
    if (!refusal.isEmpty()) {
        view.Note(refusal);
        return 1;
    }
    settings.Job.Package = package->Description;

    TStationRun run(settings);
    running = &run; // a stop asked while the package was read is served once the cycles run
    if (portList)
        run.SetPortList(portList);
    std::optional<TOutputWriter> eventsOut;
    if (options.Events)
        eventsOut.emplace(stdout, TStationEvents::BoundBytes);
    TStationScreen shown(
        run, PackageLine(*package), displayOut, IsTerminal(display), eventsOut ? &*eventsOut : nullptr);
    screen = &shown;
    std::optional<TStationEvents> events;
    if (options.Events)
        events.emplace(run, *eventsOut, note);
    QObject::connect(&run, &TStationRun::SlotFinished, &run, [&](const TCycleEnd& end) {
        ledger.Add(CycleRecord(end, *package, fromFile ? run.Label(end.Slot) : QString(), file.Name));
    });
    WatchSlots(run, WatchedText(options, file), note);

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
