/*
 * Keeps the lines of a device's run and passes lines, progress, error boxes and the busy state on
 * as signals. Plain, step and failure lines meet in Append; progress calls go through MoveBar,
 * which tells the live status when the progress state says it is due. ShowRunOn is the receiving
 * half, turning the signals back into calls on another view.
 */
#include "fleet/TDeviceLog.h"

void TDeviceLog::Append(const QString& line, TFailureCause cause)
{
    Log << line;
    emit LineAdded(line, cause);
}

void TDeviceLog::AddLine(const QString& line) { Append(line, TFailureCause::None); }

void TDeviceLog::AddStepLine(const QString& line)
{
    Append(line, TFailureCause::None);
    // A new step; the transfer, if any, is over.
    Step = line;
    // Cleared before TellStatus, so that the new step's status does not carry the old transfer's
    // gauge.
    InTransfer = false;
    TellStatus();
}

void TDeviceLog::AddFailureLine(TFailureCause cause, const QString& line) { Append(line, cause); }

void TDeviceLog::BeginProgress(const QString& unit, int bytesPerStep, int maximum)
{
    MoveBar(0);
    Progress.Describe(unit, bytesPerStep);
    Progress.SetMaximum(maximum);
    InTransfer = true;
    // An invalid timer lets the first position through at once, however soon it follows the last
    // transfer.
    SincePositionTold.invalidate();
    emit ProgressBegun(unit, bytesPerStep, maximum);
}

void TDeviceLog::ShowProgress(int position, int maximum)
{
    MoveBar(position);
    // The maximum is one past the last position: with 100, position 99 is the last and is told
    // even inside the interval.
    const bool last = position >= maximum - 1;
    if (!last && SincePositionTold.isValid() && SincePositionTold.elapsed() < PositionIntervalMs)
        return;
    SincePositionTold.start();
    emit ProgressShown(position, maximum);
}

void TDeviceLog::MoveBar(int position)
{
    if (Progress.MoveTo(position) && InTransfer) {
        TellStatus();
        emit TransferMoved(Step, Progress.StepUnit(), position, Progress.MaximumPosition());
    }
}

void TDeviceLog::ShowErrorBox(const QString& text) { emit ErrorBoxShown(text); }

void TDeviceLog::ShowBusy() { emit BusyShown(); }

void TDeviceLog::ShowIdle()
{
    MoveBar(0);
    emit IdleShown();
}

void TDeviceLog::TellStatus()
{
    QString status = Step;
    if (InTransfer && Progress.Showing())
        status += QStringLiteral("  ") + Progress.Text(GaugeWidth);
    emit StatusChanged(status);
}

void ShowRunOn(TDeviceLog& log, TOperatorView& view, QObject* context)
{
    // Given a context, each lambda runs in the context's thread, and the connection ends when the
    // context is destroyed. The view is held by reference, so it must live at least that long.
    QObject::connect(
        &log, &TDeviceLog::LineAdded, context, [&view](const QString& line, TFailureCause cause) {
            if (cause == TFailureCause::None)
                view.AddLine(line);
            else
                view.AddFailureLine(cause, line);
        });
    QObject::connect(&log, &TDeviceLog::ProgressBegun, context,
        [&view](const QString& unit, int bytesPerStep, int maximum) {
            view.BeginProgress(unit, bytesPerStep, maximum);
        });
    QObject::connect(&log, &TDeviceLog::ProgressShown, context,
        [&view](int position, int maximum) { view.ShowProgress(position, maximum); });
    QObject::connect(
        &log, &TDeviceLog::ErrorBoxShown, context, [&view](const QString& text) { view.ShowErrorBox(text); });
    QObject::connect(&log, &TDeviceLog::BusyShown, context, [&view] { view.ShowBusy(); });
    QObject::connect(&log, &TDeviceLog::IdleShown, context, [&view] { view.ShowIdle(); });
}
