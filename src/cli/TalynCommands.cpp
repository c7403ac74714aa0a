/*
 * Turns the command line into one command and its exit status. RunTalyn parses the options and
 * resolves the port names first, so a mistake in either ends with status 2 before any command
 * starts. Help and version come next, then the commands that get no console view, and last the
 * check and fleet commands, which are given the view set up here.
 */
#include "cli/TalynCommands.h"

#include <QCoreApplication>
#include <cstdio>
#include <vector>

#include "BuildConfig.h"
#include "cli/CheckCommand.h"
#include "cli/DoctorCommand.h"
#include "cli/FleetCommand.h"
#include "cli/TCliOptions.h"
#include "cli/HistoryCommand.h"
#include "cli/StationCommand.h"
#include "cli/TextTable.h"
#include "platform/SerialPortFactory.h"
#include "platform/Console.h"

namespace {

// Writes the text as UTF-8 and flushes the stream, so that nothing waits in its buffer after the
// call.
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
    // Having no port is an answer, not a failure: the status is 0 and no heading is printed.
    if (ports.isEmpty()) {
        PrintTo(stdout,
            QCoreApplication::translate("TalynCommands", "No serial ports found.") + QLatin1Char('\n'));
        return 0;
    }
    // A dash keeps a cell with no value visible, so that the columns after it can still be told
    // apart.
    auto orDash = [](const QString& text) { return text.isEmpty() ? QStringLiteral("-") : text; };
    std::vector<QStringList> rows;
    rows.push_back({ QCoreApplication::translate("TalynCommands", "PORT"),
        QCoreApplication::translate("TalynCommands", "PATH"),
        QCoreApplication::translate("TalynCommands", "DESCRIPTION"),
        QCoreApplication::translate("TalynCommands", "MANUFACTURER"),
        QCoreApplication::translate("TalynCommands", "VID:PID"),
        QCoreApplication::translate("TalynCommands", "SERIAL") });
    for (const TSystemPort& port : ports)
        rows.push_back({port.Name, orDash(port.Path), orDash(port.Description), orDash(port.Manufacturer),
                        orDash(port.UsbId), orDash(port.SerialNumber)});
    PrintTo(stdout, AlignedColumns(rows));
    return 0;
}

}  // namespace

int RunTalyn(const QStringList& arguments)
{
    PrepareConsole();
    TCliOptions options;
    QString error;
    // The names are resolved only after a successful parse; both steps report through the same
    // error text.
    if (!ParseCliOptions(arguments, options, &error) || !ResolvePortNames(options.Ports, &error)) {
        PrintTo(stderr, UsageErrorLine(error));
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
    if (options.Command == TTalynCommand::Ports) return RunPorts();
    if (options.Command == TTalynCommand::Doctor) return RunDoctor(options.Ports, options.Baud);
    if (options.Command == TTalynCommand::History) return RunHistory(options);

    if (options.Command == TTalynCommand::Station) return RunStationCommand(options);

    TConsoleView view;
    view.SetVerbosity(options.Level);
    // What info answers is two lines: the software's version and its date.
    constexpr int InfoAnswerLines = 2;
    if (options.Command == TTalynCommand::Device && options.DeviceCommand == TCommand::Info) view.SetQuietAnswerLines(InfoAnswerLines);
    if (options.Command == TTalynCommand::Check) {
        const int status = RunCheck(options.Package, {options.DumpDir, options.Strict}, view);
        // In quiet mode the collected answer is printed only here, so the call stands between the
        // check and the return.
        view.Finish();
        return status;
    }
    return RunFleetCommand(options, view);
}
