#include "update/CommandTable.h"

#include "update/TUpdateSession.h"

namespace {

const TCommandEntry Commands[] = {
    { TCommand::Update, "update", { true, true }, "updated", &TUpdateSession::FullUpdateCommand },
    { TCommand::Firmware, "firmware", { true, false }, "updated", &TUpdateSession::FirmwareUpdateCommand },
    { TCommand::Verify, "verify", { false, true }, "verified", &TUpdateSession::VerifyCommand },
    { TCommand::Info, "info", { false, false }, "read", &TUpdateSession::InfoCommand },
    { TCommand::Probe, "probe", { false, false }, "updated", nullptr },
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
