#include "update/TFactsRecorder.h"

#include <algorithm>

#include "link/FlashTypes.h"
#include "link/HexCodec.h"
#include "update/DeviceInfo.h"
#include "update/UpdateTexts.h"

namespace {

bool IsHexText(const QByteArray& reply)
{
    return reply.size() % 2 == 0 &&
           std::all_of(reply.begin(), reply.end(), [](char c) { return HexDigitValue(c) >= 0; });
}

// True when a reply is what the command's exchange counts as accepted.
bool Accepted(const QByteArray& command, bool ok, const QByteArray& reply)
{
    if (!ok) return false;
    if (command == DeviceCommand::WriteBlock || command == DeviceCommand::WritePage) return IsDoneReply(reply);
    if (command == DeviceCommand::ReadPage) return IsHexText(reply);
    return true;
}

}  // namespace

void TFactsRecorder::FrameSent(const QByteArray& command)
{
    ++Counts[command].Sent;
    if (command == DeviceCommand::WriteBlock || command == DeviceCommand::WritePage) Written = true;
}

void TFactsRecorder::ReplyEnded(const QByteArray& command, bool ok, const QByteArray& reply)
{
    if (Accepted(command, ok, reply)) ++Counts[command].Accepted;
    if (!ok) return;
    TDeviceFacts& device = Facts.Device;
    if (command == DeviceCommand::Identity && device.Identity.isEmpty() &&
        (reply == IdentityApplication || reply == IdentityBootLoader))
        device.Identity = reply;
    else if (command == DeviceCommand::Version)
        device.Version = ShownDeviceText(reply);
    else if (command == DeviceCommand::Date)
        device.Date = ShownDeviceText(reply);
    else if (command == DeviceCommand::FuseLock && reply.size() == FuseLockLength)
        device.FuseLock = reply;
    else if (command == DeviceCommand::FlashStatus && DecodeFlashType(reply) >= 0)
        device.FlashType = DecodeFlashType(reply);
}

void TFactsRecorder::BeginCommand(TCommand command)
{
    Facts = TRunFacts();
    FailedInStep = false;
    Written = false;
    Facts.Command = command;
    Facts.Start = QDateTime::currentDateTimeUtc();
}

void TFactsRecorder::EndCommand(const QString& port)
{
    EndStep();  // a step left by an exception
    Facts.Port = port;
    Facts.End = QDateTime::currentDateTimeUtc();
}

void TFactsRecorder::BeginStep(const QString& step)
{
    EndStep();
    Step = step;
    FailedInStep = false;
    Counts.clear();
    StepClock.start();
}

void TFactsRecorder::Failed(TFailureCause cause, const QString& line)
{
    if (FailedInStep) return;
    FailedInStep = true;
    Facts.Failure = {cause, line};
}

void TFactsRecorder::EndSearch(const std::vector<TPassedPort>& passedOver, bool notFound)
{
    Facts.Search = {passedOver, notFound};
}

void TFactsRecorder::EndStep()
{
    if (Step.isEmpty()) return;
    Facts.Steps.push_back({Step, StepClock.elapsed()});
    Step.clear();
}

TFactsRecorder::TCount TFactsRecorder::Count(const char* command) const
{
    const auto it = Counts.find(QByteArray(command));
    return it == Counts.end() ? TCount() : it->second;
}

void TFactsRecorder::EndFirmwareStep()
{
    const TCount blocks = Count(DeviceCommand::WriteBlock);
    Facts.Images.push_back({QStringLiteral("CORE"), false, blocks.Accepted, 0, blocks.Sent - blocks.Accepted});
    EndStep();
}

void TFactsRecorder::EndMediaStep(int unchanged)
{
    // Without a chip the step never reached its image.
    if (Facts.Device.FlashType >= 0) {
        const TCount writes = Count(DeviceCommand::WritePage), reads = Count(DeviceCommand::ReadPage);
        const int retries = (writes.Sent - writes.Accepted) + (reads.Sent - reads.Accepted);
        Facts.Images.push_back({MediaSectionName(Facts.Device.FlashType), true, writes.Accepted, unchanged, retries});
    }
    EndStep();
}
