#pragma once

#include <QObject>
#include <QStringList>
#include <array>

#include "view/TOperatorView.h"
#include "view/TProgressState.h"

// The operator view of one device's run, used on the device's thread: keeps
// the device's whole log and the text of its error box, and tells everything
// as signals, which reach the main thread queued: each line, the progress of
// a transfer, the error box, and the device's state for its live line: the
// step it is in ("Обновление медиа данных...") and, at most every
// TProgressState::RedrawIntervalMs, the progress of a transfer.
class TDeviceLog : public QObject, public TOperatorView {
    Q_OBJECT
public:
    static constexpr int GaugeWidth = 16;

    void AddLine(const QString& line) override;
    void AddStepLine(const QString& line) override;
    void AddFailureLine(TFailureCause cause, const QString& line) override;
    // The log of a device run is kept whole.
    void ClearLog() override {}
    void DescribeProgress(const QString& unit, int bytesPerStep) override;
    void SetProgressMaximum(int maximum) override;
    void SetProgressPosition(int position) override;
    int ProgressPosition() const override { return Progress.Position(); }
    void ShowErrorBox(const QString& text) override;
    void SetCaption(const QString&) override {}
    bool CommandEnabled(int command) const override { return Enabled.at(size_t(command)); }
    void SetCommandEnabled(int command, bool enabled) override { Enabled.at(size_t(command)) = enabled; }

    const QStringList& Lines() const { return Log; }
    const QString& ErrorBox() const { return Box; }

signals:
    // Every line; cause is None unless the line says why the run fails.
    void LineAdded(const QString& line, TFailureCause cause);
    void StatusChanged(const QString& status);
    void ProgressDescribed(const QString& unit, int bytesPerStep);
    void ProgressMaximumSet(int maximum);
    void ProgressMoved(int position);
    void ErrorBoxShown(const QString& text);
    // A transfer's position, told as often as the status: the step it is
    // in, what one step of it is ("pages"), the position and the maximum
    // (one step past the last block or page).
    void TransferMoved(const QString& step, const QString& unit, int position, int maximum);

private:
    void Append(const QString& line, TFailureCause cause);
    void TellStatus();

    QStringList Log;
    QString Box;
    QString Step;  // the line that opened the current step
    std::array<bool, 4> Enabled{false, true, true, false};
    bool InTransfer = false;  // a transfer's bar stands on the live line
    TProgressState Progress;
};

// Shows a device's run on a view of the receiving thread as that view would
// show a run of its own: every line, the progress and the error box, in the
// order the run told them. context: the receiver, which ends the showing.
void ShowRunOn(TDeviceLog& log, TOperatorView& view, QObject* context);
