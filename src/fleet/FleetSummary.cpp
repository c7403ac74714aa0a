/*
 * Turns the outcomes of a run on several devices into text, keeping the order of the vector it is
 * given. SummaryLine counts the devices that succeeded and asks FailureText for the reason of each
 * one that did not.
 */
#include "fleet/FleetSummary.h"

#include <QCoreApplication>
#include <QStringList>

QString GroupedLogs(const std::vector<TDeviceOutcome>& outcomes)
{
    QStringList lines;
    for (const TDeviceOutcome& outcome : outcomes)
        lines << QStringLiteral("=== ") + outcome.Port << outcome.Log;
    return lines.join(QLatin1Char('\n'));
}

TText FailureText(const TDeviceOutcome& outcome)
{
    const TText why = outcome.Facts.Failure.Told();
    if (!why.IsEmpty())
        return why.Trimmed();
    return outcome.StopRequested ? TText("FleetSummary", "stopped")
                                 : TText("FleetSummary", "no reason logged");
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
        failed << outcome.Port + QStringLiteral(" — ") + FailureText(outcome).Shown();
    }
    const QString line
        = QCoreApplication::translate("FleetSummary", "%1 of %2 devices %3")
              .arg(QString::number(succeeded), QString::number(outcomes.size()), DoneVerbText(command));
    if (failed.isEmpty())
        return line;
    // Both texts go in by one arg call, which replaces in a single pass, so a percent sign and
    // digit inside a port or a reason stay as they are.
    return QCoreApplication::translate("FleetSummary", "%1; failed: %2")
        .arg(line, failed.join(QStringLiteral("; ")));
}
