#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <map>
#include <optional>

#include "link/TLink.h"
#include "update/RunFacts.h"

// Fills a TRunFacts from what the session's steps report: what the device
// told of itself, what each step wrote, the steps' times, the search and the
// failure. From the link it only counts the frames each step sent, so that
// a step's retries are the frames it sent beyond those the device took.
class TFactsRecorder : public TExchangeObserver {
public:
    void FrameSent(const QByteArray& command) override;

    // A command begins: forgets the facts of the one before.
    void BeginCommand(TCommand command);
    void EndCommand(const QString& port);

    // Times a step from now until EndStep.
    void BeginStep(TStep step);
    void EndStep();
    // What the device told of itself, for the steps to fill as they learn it.
    TDeviceFacts& Device() { return Facts.Device; }
    // Ends the firmware step: written, the blocks the device accepted.
    void EndFirmwareStep(int written);
    // Ends the media step, with what its pages did; unchanged: pages found
    // right and not written.
    void EndMediaStep(const TPageTally& pages, int unchanged);
    void AddComparison(const TCompareFacts& compared) { Facts.Compared.push_back(compared); }
    // A step gives up, with the line it logged. The first failure of a step
    // stands: the specific line before the step's general one after it. A
    // later step that fails again replaces it.
    void Failed(TFailureCause cause, const TText& line);
    // How the device search ended: the ports it passed over, and whether it
    // ended without a device (a stop is not that).
    void EndSearch(const std::vector<TPassedPort>& passedOver, bool notFound);

    const TRunFacts& RunFacts() const { return Facts; }
    // Whether the command sent the device a firmware block or a media page.
    bool DeviceWritten() const { return Written; }

private:
    // Frames of a command sent in the current step.
    int Sent(const char* command) const;

    TRunFacts Facts;
    std::map<QByteArray, int> SentFrames;  // since the step began
    std::optional<TStep> Step;  // the step being timed
    QElapsedTimer StepClock;
    bool FailedInStep = false;  // a failure of the step last begun stands
    bool Written = false;  // a "W" or "w" frame went out in this command
};
