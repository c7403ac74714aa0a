#include "fleet/TDeviceLog.h"


void TDeviceLog::AddLine(const QString& line)
{
    Log << line;
    emit LineAdded(line);
    // A line at the margin opens a step; the transfer, if any, is over.
    if (!line.isEmpty() && !line.at(0).isSpace()) {
        Step = line;
        InTransfer = false;
        TellStatus();
    }
}

void TDeviceLog::DescribeProgress(const QString& unit, int bytesPerStep)
{
    Progress.Describe(unit, bytesPerStep);
    Unit = unit;
}

void TDeviceLog::SetProgressMaximum(int maximum)
{
    Progress.SetMaximum(maximum);
    Maximum = maximum;
    InTransfer = true;
}

void TDeviceLog::SetProgressPosition(int position)
{
    if (!Progress.MoveTo(position) || !InTransfer) return;
    TellStatus();
    emit ProgressMoved(Step, Unit, position, Maximum);
}

void TDeviceLog::TellStatus()
{
    QString status = Step;
    if (InTransfer && Progress.Showing()) status += QStringLiteral("  ") + Progress.Text(GaugeWidth);
    emit StatusChanged(status);
}
