#include "fleet/FleetSummary.h"

#include <QStringList>

QString GroupedLogs(const std::vector<TDeviceOutcome>& outcomes)
{
    QStringList lines;
    for (const TDeviceOutcome& outcome : outcomes)
        lines << QStringLiteral("=== ") + outcome.Port << outcome.Log;
    return lines.join(QLatin1Char('\n'));
}

QString FailureText(const TDeviceOutcome& outcome)
{
    const QString why = outcome.Facts.Failure.Line.trimmed();
    if (!why.isEmpty())
        return why;
    return outcome.StopRequested ? QStringLiteral("stopped") : QStringLiteral("no reason logged");
}

QString SummaryLine(TCommand command, const std::vector<TDeviceOutcome>& outcomes)
{
    int succeeded = 0;
    QStringList failed;
    for (const TDeviceOutcome& outcome : outcomes) {
        if (outcome.Ok) {
            ++succeeded;
            continue;
        }
        failed << outcome.Port + QStringLiteral(" — ") + FailureText(outcome);
    }
    QString line = QStringLiteral("%1 of %2 devices %3").arg(succeeded).arg(outcomes.size()).arg(QLatin1String(CommandEntry(command).DoneVerb));
    if (!failed.isEmpty()) line += QStringLiteral("; failed: ") + failed.join(QStringLiteral("; "));
    return line;
}
