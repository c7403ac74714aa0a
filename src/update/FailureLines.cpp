/*
 * Scans the log from its end to the last failure line, then climbs to the top of that block:
 * failures at 2, 5 and 6 give 5.
 */
#include "update/FailureLines.h"

#include "update/UpdateTexts.h"

bool IsFailureLine(const QString& line)
{
    return line.contains(u"ОШИБКА") || line.contains(u"Ошибка") ||
           line == UpdateText::Interrupted();
}

QString FailureCause(const QStringList& log)
{
    qsizetype last = log.size() - 1;
    while (last >= 0 && !IsFailureLine(log.at(last))) --last;
    if (last < 0) return QString();
    while (last > 0 && IsFailureLine(log.at(last - 1))) --last;
    return log.at(last);
}
