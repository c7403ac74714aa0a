#include "update/SearchLines.h"

#include "update/UpdateTexts.h"
#include "view/TOperatorView.h"

void TSearchLines::DeviceFound(const QString& port)
{
    View.AddStepLine(QStringLiteral("ЗЕЛТОРН Lite Version обнаружен на порту ") + port);
}

void TSearchLines::ChipNotInTable(const QString&)
{
    View.AddFailureLine(TFailureCause::DataFlashType, QStringLiteral("Ошибка DATA FLASH!"));
}

void TSearchLines::SearchStopped()
{
    View.AddFailureLine(TFailureCause::Stopped, UpdateText::Interrupted());
    View.AddLine(QString());
}

void TSearchLines::DeviceNotFound(const std::vector<TPassedPort>& passed)
{
    View.AddFailureLine(NotFoundCause(passed), QStringLiteral("ОШИБКА! ЗЕЛТОРН не подключен к компьютеру."));
    View.AddLine(QString());
    AddPortHints(passed);
    View.ShowErrorBox(QStringLiteral("ОШИБКА! Контроллер не подключен к компьютеру.") + QLatin1Char('\r')
        + QStringLiteral("Проверьте кабель, питание и повторите снова."));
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
