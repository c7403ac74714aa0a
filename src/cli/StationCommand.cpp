#include "cli/StationCommand.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <optional>

#include "cli/TCliOptions.h"
#include "cli/TConsoleView.h"
#include "platform/Console.h"
#include "platform/StopSignals.h"
#include "station/TStation.h"
#include "station/TStationEvents.h"
#include "station/TStationScreen.h"

namespace {

void PrintUsageError(const QString& error)
{
    const QByteArray bytes = UsageErrorLine(error).toUtf8();
    fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    fflush(stderr);
}

// What the command line asks of the station.
TStationRequest RequestOf(const TCliOptions& options)
{
    TStationRequest request;
    request.StationFile = options.StationFile;
    request.Package = options.Package;
    request.SlotPatterns = options.SlotPatterns;
    request.Ledger = options.ReportPath;
    request.TimeoutSeconds = options.TimeoutSeconds;
    request.SkipUnchanged = options.SkipUnchanged;
    request.Count = options.Count;
    request.Baud = options.Baud;
    return request;
}

// Runs the cycles until the station ends: by --count, or by a stop signal.
void WatchSlots(TStation& station, const std::function<void(const QString&)>& note)
{
    QEventLoop loop;
    bool ended = false;
    QObject::connect(&station, &TStation::Ended, &loop, [&] {
        ended = true;
        loop.quit();
    });
    station.Start();
    note(QCoreApplication::translate("StationCommand", "talyn station: watching %1 for devices; Ctrl+C ends.")
             .arg(station.Watched()));
    if (!ended)
        loop.exec();
}

} // namespace

int RunStationCommand(const TCliOptions& options, const std::function<QStringList()>& portList)
{
    // Everything the station says goes through writers of their own: an
    // output that is not taken (a terminal stopped with Ctrl+S, a pipe
    // nobody reads) holds neither the cycles, nor the ledger, nor the
    // signals. The package's own lines (a loader's error) go where the
    // display goes.
    FILE* display = options.Events ? stderr : stdout;
    TOutputWriter displayOut(display);
    std::optional<TOutputWriter> ownErrorOut; // standard error, when the display is elsewhere
    if (display != stderr)
        ownErrorOut.emplace(stderr);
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
    TStation station(note);
    QString usageError;
    if (!station.Configure(RequestOf(options), &usageError)) {
        PrintUsageError(usageError);
        return 2;
    }
    // Stop signals are served from here to the last record: a first one ends
    // the cycles; a second one also sends every record the ledger has not
    // confirmed to the fallback file, and the station ends with 128 + its
    // number once the cycles have ended their stop.
    TInterruptWatcher interrupts;
    int quitStatus = 0;
    QObject::connect(&interrupts, &TInterruptWatcher::Interrupted, [&](int signalNumber) {
        note(TInterruptWatcher::StoppingNote(signalNumber));
        station.Stop();
    });
    QObject::connect(&interrupts, &TInterruptWatcher::QuitAsked, [&](int signalNumber) {
        quitStatus = 128 + signalNumber;
        station.SetAside();
    });
    if (!station.Open(view))
        return quitStatus ? quitStatus : 1;

    TStationRun& run = station.Run();
    if (portList)
        station.SetPortList(portList);
    std::optional<TOutputWriter> eventsOut;
    if (options.Events)
        eventsOut.emplace(stdout, TStationEvents::BoundBytes);
    TStationScreen shown(
        run, station.PackageLine(), displayOut, IsTerminal(display), eventsOut ? &*eventsOut : nullptr);
    screen = &shown;
    std::optional<TStationEvents> events;
    if (options.Events)
        events.emplace(run, *eventsOut, note);
    WatchSlots(station, note);

    const bool reported = station.FinishLedger();
    if (events)
        events->Finish();
    shown.Finish();
    // The display and standard error have the same short while to take what they hold.
    const QDeadlineTimer end(TOutputWriter::EndWaitMs);
    displayOut.Finish(end);
    errorOut.Finish(end);
    screen = nullptr;
    if (quitStatus)
        return quitStatus;
    return run.Failed() == 0 && run.Stopped() == 0 && reported ? 0 : 1;
}
