#include "update/SearchLines.h"

#include "update/UpdateTexts.h"
#include "view/TOperatorView.h"

void TSearchLines::DeviceFound(const QString& port)
{
    View.AddStepLine(tr("ZELTORN Lite Version found on port %1").arg(port));
}

void TSearchLines::ChipNotInTable(const QString&)
{
    View.AddFailureLine(TFailureCause::DataFlashType, UpdateText::DataFlashError());
}

void TSearchLines::SearchStopped()
{
    View.AddFailureLine(TFailureCause::Stopped, UpdateText::Interrupted());
    View.AddLine(QString());
}

void TSearchLines::DeviceNotFound(const std::vector<TPassedPort>& passed)
{
    View.AddFailureLine(
        NotFoundCause(passed), TText("TSearchLines", "ERROR! The ZELTORN is not connected to the computer."));
    View.AddLine(QString());
    AddPortHints(passed);
    View.ShowErrorBox(tr("ERROR! The controller is not connected to the computer.") + QLatin1Char('\r')
        + tr("Check the cable and the power, and try again."));
}

void TSearchLines::AddPortHints(const std::vector<TPassedPort>& passed)
{
    if (!PortHintsInLog)
        return;
    bool added = false;
    for (const TPassedPort& port : passed) {
        const TPortHint hint = PortHint(port);
        if (!PortNotOpened(hint.Obstacle))
            continue;
        View.AddLine(hint.Text);
        added = true;
    }
    if (added)
        View.AddLine(QString()); // the report still ends with an empty line
}

TFailureCause NotFoundCause(const std::vector<TPassedPort>& passed)
{
    if (passed.size() != 1)
        return TFailureCause::NoDevice;
    switch (PortObstacle(passed.front())) {
    case TPortObstacle::NotAPortName:
    case TPortObstacle::Missing:
        return TFailureCause::PortMissing;
    case TPortObstacle::NoPermission:
        return TFailureCause::PortDenied;
    case TPortObstacle::InUse:
        return TFailureCause::PortBusy;
    case TPortObstacle::NotSerialPort:
        return TFailureCause::PortNotSerial;
    case TPortObstacle::NotOpened:
        return TFailureCause::PortRefused;
    case TPortObstacle::NoAnswer:
    case TPortObstacle::PassedOver:
    case TPortObstacle::NotFound:
        break;
    }
    return TFailureCause::NoDevice;
}
