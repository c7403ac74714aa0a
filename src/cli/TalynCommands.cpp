#include "cli/TalynCommands.h"

#include <optional>
#include <cstdio>
#include <vector>

#include "BuildConfig.h"
#include "cli/CheckCommand.h"
#include "cli/DoctorCommand.h"
#include "cli/CommandLedger.h"
#include "cli/FleetCommand.h"
#include "cli/TCliOptions.h"
#include "cli/TConsoleView.h"
#include "cli/HistoryCommand.h"
#include "cli/StationCommand.h"
#include "cli/TextTable.h"
#include "fleet/PackageSummary.h"
#include "fleet/RunReport.h"
#include "fleet/TDeviceLog.h"
#include "fleet/TDeviceWorker.h"
#include "link/PortHint.h"
#include "link/TDeviceFinder.h"
#include "platform/Console.h"
#include "platform/StopSignals.h"
#include "update/TUpdateSession.h"

namespace {

void PrintTo(FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    fflush(stream);
}

// What `talyn ports` shows: the system's ports in the order the search tries
// them, one line each, in aligned columns.
int RunPorts()
{
    const QList<TSystemPort> ports = SystemSerialPorts();
    if (ports.isEmpty()) {
        PrintTo(stdout, QStringLiteral("No serial ports found.\n"));
        return 0;
    }
    auto orDash = [](const QString& text) { return text.isEmpty() ? QStringLiteral("-") : text; };
    std::vector<QStringList> rows;
    rows.push_back({QStringLiteral("PORT"), QStringLiteral("PATH"), QStringLiteral("DESCRIPTION"),
                    QStringLiteral("MANUFACTURER"), QStringLiteral("VID:PID"), QStringLiteral("SERIAL")});
    for (const TSystemPort& port : ports)
        rows.push_back({port.Name, orDash(port.Path), orDash(port.Description), orDash(port.Manufacturer),
                        orDash(port.UsbId), orDash(port.SerialNumber)});
    PrintTo(stdout, AlignedColumns(rows));
    return 0;
}

// The run's record for the report.
QJsonObject RunRecord(const TDeviceOutcome& outcome, const TCliOptions& options, const TUpdateSession& session)
{
    std::optional<TPackageSummary> package;
    if (!session.Package().FileName.isEmpty()) {
        TDeviceLog loaderLines;  // the update has shown them already
        package = SummarisePackage(session.Package(), loaderLines);
    }
    return ReportRecord(outcome, options.Command, package ? &*package : nullptr);
}

// update, firmware, info, verify: the window's commands over a session of our
// own, on one device.
int RunDeviceCommand(const TCliOptions& options, TConsoleView& view)
{
    TUpdateSession session(view);
    session.Link().SetBaudRate(options.Baud);

    QString lastReason;
    QStringList passedOver;
    session.Finder().SetProbeReport([&](const QString& port, const QString& reason) {
        lastReason = reason;
        passedOver << port;
        if (options.Level == TConsoleView::Verbose)
            view.Note(QStringLiteral("talyn: passed over %1: %2").arg(port, reason));
    });
    const QString port = options.Ports.value(0);
    if (!port.isEmpty()) {
        session.Finder().SetPortName(port);
        session.Finder().SetPortList([] { return QStringList(); });
    }

    // Ctrl+C, SIGTERM and SIGHUP ask the running operation to stop, like Esc
    // in the window.
    TInterruptWatcher interrupts;
    bool stopRequested = false;
    TCommandLedger ledger([&view](const QString& text) { view.Note(text); });
    QObject::connect(&interrupts, &TInterruptWatcher::Interrupted, [&](int signalNumber) {
        view.Note(TInterruptWatcher::StoppingNote(signalNumber));
        stopRequested = true;
        session.RequestCancel();
        ledger.Stop();
    });
    if (!ledger.Open(options.ReportPath, options.Package)) {
        view.Finish();
        return 1;
    }

    const bool needsPackage = options.Command != QLatin1String("info");
    if (needsPackage && !session.OpenPackage(options.Package)) {
        view.Finish();
        return 1;
    }
    session.SetSkipUnchanged(options.SkipUnchanged);
    const bool ok = RunCommandOn(session, options.Command);
    // A failed search forgets the port; then say what to do about it.
    if (!ok && session.Finder().PortName().isEmpty() && options.Level != TConsoleView::Verbose) {
        if (!port.isEmpty())
            view.Note(QStringLiteral("talyn: ") + PortHint(port, lastReason).Text);
        else if (passedOver.isEmpty())
            view.Note(QStringLiteral("talyn: the system lists no serial port; plug the device in, "
                                     "or name its port with --port."));
        else
            view.Note(QStringLiteral("talyn: no device on %1; '-v' tells why each port was passed over, "
                                     "'--port' tries one port only.")
                          .arg(passedOver.join(QStringLiteral(", "))));
    }
    if (!options.ReportPath.isEmpty())
        ledger.Add(RunRecord({port, ok, stopRequested, view.Lines(), session.Facts()}, options, session));
    const bool reported = ledger.Finish();
    view.Finish();
    return ok && reported ? 0 : 1;
}

}  // namespace

int RunTalyn(const QStringList& arguments)
{
    PrepareConsole();
    TCliOptions options;
    QString error;
    if (!ParseCliOptions(arguments, options, &error) || !ResolvePortNames(options.Ports, &error)) {
        PrintTo(stderr, QStringLiteral("talyn: %1. Try 'talyn --help'.\n").arg(error));
        return 2;
    }
    if (options.Help) {
        PrintTo(stdout, CliHelpText());
        return 0;
    }
    if (options.Version) {
        PrintTo(stdout, QStringLiteral("talyn " TALYN_VERSION_STRING "\n"));
        return 0;
    }
    if (options.Command == QLatin1String("ports")) return RunPorts();
    if (options.Command == QLatin1String("doctor")) return RunDoctor(options.Ports, options.Baud);
    if (options.Command == QLatin1String("history")) return RunHistory(options);

    if (options.Command == QLatin1String("station")) return RunStationCommand(options);

    TConsoleView view;
    view.SetVerbosity(options.Level);
    if (options.Command == QLatin1String("check")) {
        const int status = RunCheck(options.Package, {options.DumpDir, options.Strict}, view);
        view.Finish();
        return status;
    }
    if (options.SeveralDevices()) return RunFleetCommand(options, view);
    return RunDeviceCommand(options, view);
}
