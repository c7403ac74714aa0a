#include "update/CommandTable.h"

#include <QCoreApplication>

#include "update/TUpdateSession.h"

namespace {

// The summary verbs, in English: DoneVerbText translates them.
const char* const Updated = QT_TRANSLATE_NOOP("CommandTable", "updated");
const char* const Verified = QT_TRANSLATE_NOOP("CommandTable", "verified");
const char* const Read = QT_TRANSLATE_NOOP("CommandTable", "read");

const TCommandEntry Commands[] = {
    { TCommand::Update, "update", { true, true }, Updated, &TUpdateSession::FullUpdateCommand },
    { TCommand::Firmware, "firmware", { true, false }, Updated, &TUpdateSession::FirmwareUpdateCommand },
    { TCommand::Verify, "verify", { false, true }, Verified, &TUpdateSession::VerifyCommand },
    { TCommand::Info, "info", { false, false }, Read, &TUpdateSession::InfoCommand },
    { TCommand::Probe, "probe", { false, false }, Updated, nullptr },
};

} // namespace

const TCommandEntry& CommandEntry(TCommand command)
{
    for (const TCommandEntry& entry : Commands)
        if (entry.Command == command)
            return entry;
    return Commands[0]; // every command has its row
}

QString CommandName(TCommand command) { return QString::fromLatin1(CommandEntry(command).Name); }

const std::vector<TCommand>& DeviceCommands()
{
    static const std::vector<TCommand> commands = [] {
        std::vector<TCommand> all;
        for (const TCommandEntry& entry : Commands)
            if (entry.Run)
                all.push_back(entry.Command);
        return all;
    }();
    return commands;
}

std::optional<TCommand> CommandNamed(const QString& name)
{
    for (TCommand command : DeviceCommands())
        if (name == QLatin1String(CommandEntry(command).Name))
            return command;
    return std::nullopt;
}

TImageNeeds ImagesNeeded(TCommand command) { return CommandEntry(command).Needs; }

bool NeedsPackage(TCommand command)
{
    const TImageNeeds needs = ImagesNeeded(command);
    return needs.Firmware || needs.Media;
}

QStringList CommandsServedWithoutMedia()
{
    QStringList commands;
    for (TCommand command : DeviceCommands()) {
        const TImageNeeds needs = ImagesNeeded(command);
        if (needs.Firmware && !needs.Media)
            commands << CommandName(command);
    }
    return commands;
}

bool RunCommandOn(TUpdateSession& session, TCommand command)
{
    const auto run = CommandEntry(command).Run;
    return run && (session.*run)();
}

QString DoneVerbText(TCommand command)
{
    return QCoreApplication::translate("CommandTable", CommandEntry(command).DoneVerb);
}
