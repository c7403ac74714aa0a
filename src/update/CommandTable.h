#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class TUpdateSession;

// The commands a run carries out on one device.
enum class TCommand {
    Update, // the firmware, then the media
    Firmware, // the firmware only
    Verify, // the media compared with the package, nothing written
    Info, // the device's information
    Probe, // only find out whether a device answers
};

// What a command needs of the package: CORE, and a media image (the one of
// the device's chip).
struct TImageNeeds {
    bool Firmware = false;
    bool Media = false;
};

// One command as the program knows it: its name on the command line and in
// the report record, the images it needs, the verb of the several devices'
// summary ("4 of 4 devices updated"), and the session's method that runs it
// (none for the probe, which is the search alone).
struct TCommandEntry {
    TCommand Command;
    const char* Name;
    TImageNeeds Needs;
    const char* DoneVerb;
    bool (TUpdateSession::*Run)();
};

const TCommandEntry& CommandEntry(TCommand command);
QString CommandName(TCommand command);
// The command's summary verb, as the summary line shows it.
QString DoneVerbText(TCommand command);
// The command a name on the command line asks for; none for any other name
// (the probe has no name there).
std::optional<TCommand> CommandNamed(const QString& name);
// The commands of the command line that run on a device, in the table's order.
const std::vector<TCommand>& DeviceCommands();

TImageNeeds ImagesNeeded(TCommand command);
// Whether the command is given a package file on the command line.
bool NeedsPackage(TCommand command);
// The commands a package serves that has CORE but no media image.
QStringList CommandsServedWithoutMedia();

// Runs the command on the session; false for the probe, which is no command
// of the session.
bool RunCommandOn(TUpdateSession& session, TCommand command);
