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
    InTransfer = false;
    TellStatus();
}

void TDeviceLog::AddFailureLine(TFailureCause cause, const QString& line) { Append(line, cause); }

void TDeviceLog::DescribeProgress(const QString& unit, int bytesPerStep)
{
    Progress.Describe(unit, bytesPerStep);
    emit ProgressDescribed(unit, bytesPerStep);
}

void TDeviceLog::SetProgressMaximum(int maximum)
{
    Progress.SetMaximum(maximum);
    InTransfer = true;
    emit ProgressMaximumSet(maximum);
}

void TDeviceLog::SetProgressPosition(int position)
{
    if (Progress.MoveTo(position) && InTransfer) {
        TellStatus();
        emit TransferMoved(Step, Progress.StepUnit(), position, Progress.MaximumPosition());
    }
    emit ProgressMoved(position);
}

void TDeviceLog::ShowErrorBox(const QString& text)
{
    Box = text;
    emit ErrorBoxShown(text);
}

void TDeviceLog::TellStatus()
{
    QString status = Step;
    if (InTransfer && Progress.Showing()) status += QStringLiteral("  ") + Progress.Text(GaugeWidth);
    emit StatusChanged(status);
}

void ShowRunOn(TDeviceLog& log, TOperatorView& view, QObject* context)
{
    QObject::connect(&log, &TDeviceLog::LineAdded, context, [&view](const QString& line, TFailureCause cause) {
        if (cause == TFailureCause::None)
            view.AddLine(line);
        else
            view.AddFailureLine(cause, line);
    });
    QObject::connect(&log, &TDeviceLog::ProgressDescribed, context,
                     [&view](const QString& unit, int bytesPerStep) { view.DescribeProgress(unit, bytesPerStep); });
    QObject::connect(&log, &TDeviceLog::ProgressMaximumSet, context,
                     [&view](int maximum) { view.SetProgressMaximum(maximum); });
    QObject::connect(&log, &TDeviceLog::ProgressMoved, context,
                     [&view](int position) { view.SetProgressPosition(position); });
    QObject::connect(&log, &TDeviceLog::ErrorBoxShown, context,
                     [&view](const QString& text) { view.ShowErrorBox(text); });
}
