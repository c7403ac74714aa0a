#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

#include "view/TOperatorView.h"
#include "view/TProgressState.h"

// The operator view of one device's run, used on the device's thread: keeps
// the device's whole log, and tells everything
// as signals, which reach the main thread queued: each line, the progress of
// a transfer (its first and last step, and between them at most every
// PositionIntervalMs), the error box, and the device's state for its live
// line: the step it is in ("Обновление медиа данных...") and, at most every
// TProgressState::RedrawIntervalMs, the progress of a transfer.
class TDeviceLog : public QObject, public TOperatorView {
    Q_OBJECT
public:
    static constexpr int GaugeWidth = 16;
    // How often at most a transfer's position is told between its first and
    // last step: a fraction of the bar's redraw interval, so that a view that
    // redraws its bar every TProgressState::RedrawIntervalMs draws it that
    // often still, while the receiving thread is woken a few times a second
    // rather than for every block and page.
    static constexpr qint64 PositionIntervalMs = TProgressState::RedrawIntervalMs / 4;

    void AddLine(const QString& line) override;
    void AddStepLine(const QString& line) override;
    void AddFailureLine(TFailureCause cause, const QString& line) override;
    // The log of a device run is kept whole.
    void ClearLog() override { }
    void BeginProgress(const QString& unit, int bytesPerStep, int maximum) override;
    void ShowProgress(int position, int maximum) override;
    void ShowErrorBox(const QString& text) override;
    void ShowBusy() override;
    void ShowIdle() override;

    const QStringList& Lines() const { return Log; }

signals:
    // Every line; cause is None unless the line says why the run fails.
    void LineAdded(const QString& line, TFailureCause cause);
    void StatusChanged(const QString& status);
    void ProgressBegun(const QString& unit, int bytesPerStep, int maximum);
    void ProgressShown(int position, int maximum);
    void ErrorBoxShown(const QString& text);
    void BusyShown();
    void IdleShown();
    // A transfer's position, told as often as the status: the step it is
    // in, what one step of it is ("pages"), the position and the maximum
    // (one step past the last block or page).
    void TransferMoved(const QString& step, const QString& unit, int position, int maximum);

private:
    void Append(const QString& line, TFailureCause cause);
    void TellStatus();
    // Moves the bar; the live line is told when that is due in a transfer.
    void MoveBar(int position);

    QStringList Log;
    QString Step; // the line that opened the current step
    bool InTransfer = false; // a transfer's bar stands on the live line
    TProgressState Progress;
    QElapsedTimer SincePositionTold; // invalid until the transfer's first position was told
};

// Shows a device's run on a view of the receiving thread as that view would
// show a run of its own: every line, the progress and the error box, in the
// order the run told them, and when it was busy and idle. context: the
// receiver, which ends the showing.
void ShowRunOn(TDeviceLog& log, TOperatorView& view, QObject* context);
