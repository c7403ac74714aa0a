#include "update/TFactsRecorder.h"

#include "link/FlashTypes.h"

void TFactsRecorder::FrameSent(const QByteArray& command)
{
    ++SentFrames[command];
    if (command == DeviceCommand::WriteBlock || command == DeviceCommand::WritePage) Written = true;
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

void TFactsRecorder::BeginStep(TStep step)
{
    EndStep();
    Step = step;
    FailedInStep = false;
    SentFrames.clear();
    StepClock.start();
}

void TFactsRecorder::Failed(TFailureCause cause, const TText& line)
{
    if (FailedInStep) return;
    FailedInStep = true;
    Facts.Failure = { cause, line.Shown(), line };
}

void TFactsRecorder::EndSearch(const std::vector<TPassedPort>& passedOver, bool notFound)
{
    Facts.Search = {passedOver, notFound};
}

void TFactsRecorder::EndStep()
{
    if (!Step) return;
    Facts.Steps.push_back({*Step, StepClock.elapsed()});
    Step.reset();
}

int TFactsRecorder::Sent(const char* command) const
{
    const auto it = SentFrames.find(QByteArray(command));
    return it == SentFrames.end() ? 0 : it->second;
}

void TFactsRecorder::EndFirmwareStep(int written)
{
    Facts.Images.push_back({QStringLiteral("CORE"), false, written, 0, Sent(DeviceCommand::WriteBlock) - written});
    EndStep();
}

void TFactsRecorder::EndMediaStep(const TPageTally& pages, int unchanged)
{
    // Without a chip the step never reached its image.
    if (Facts.Device.FlashType >= 0) {
        const int retries =
            (Sent(DeviceCommand::WritePage) - pages.Written) + (Sent(DeviceCommand::ReadPage) - pages.Read);
        Facts.Images.push_back({MediaSectionName(Facts.Device.FlashType), true, pages.Written, unchanged, retries});
    }
    EndStep();
}
