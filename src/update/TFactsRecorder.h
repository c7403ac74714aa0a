#pragma once

#include <QElapsedTimer>
#include <map>

#include "link/TLink.h"
#include "update/RunFacts.h"

// Fills a TRunFacts from the link's exchanges and the session's steps: what
// the device answered to "n", "v", "d", "L" and "c", and how many "W", "w"
// and "r" frames were sent and accepted in each step.
class TFactsRecorder : public TExchangeObserver {
public:
    void FrameSent(const QByteArray& command) override;
    void ReplyEnded(const QByteArray& command, bool ok, const QByteArray& reply) override;

    // A command begins: forgets the facts of the one before.
    void BeginCommand(TCommand command);
    void EndCommand(const QString& port);

    // Times a step from now until EndStep.
    void BeginStep(const QString& step);
    void EndStep();
    // Ends a step that wrote an image, with what its frames did.
    void EndFirmwareStep();
    // unchanged: pages found right and not written.
    void EndMediaStep(int unchanged);
    void AddComparison(const TCompareFacts& compared) { Facts.Compared.push_back(compared); }
    // A step gives up, with the line it logged. The first failure of a step
    // stands: the specific line before the step's general one after it. A
    // later step that fails again replaces it.
    void Failed(TFailureCause cause, const QString& line);
    // How the device search ended: the ports it passed over, and whether it
    // ended without a device (a stop is not that).
    void EndSearch(const std::vector<TPassedPort>& passedOver, bool notFound);

    const TRunFacts& RunFacts() const { return Facts; }
    // Whether the command sent the device a firmware block or a media page.
    bool DeviceWritten() const { return Written; }

private:
    struct TCount {
        int Sent = 0;
        int Accepted = 0;
    };
    // Frames of a command in the current step.
    TCount Count(const char* command) const;

    TRunFacts Facts;
    std::map<QByteArray, TCount> Counts;  // since the step began
    QString Step;
    QElapsedTimer StepClock;
    bool FailedInStep = false;  // a failure of the step last begun stands
    bool Written = false;  // a "W" or "w" frame went out in this command
};
