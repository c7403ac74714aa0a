/*
 * Turns a date or time typed on the command line into one UTC bound and a sentence saying how it
 * was read. ReadHistoryTime matches the text, checks the calendar and clock values, and has
 * ReadZone settle the zone. It then works out the start and end of the span the value names and
 * keeps the start for Since, the end for Until. The output is written only once every check has
 * passed, so a false return leaves it as it was.
 */
#include "cli/HistoryTime.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

namespace {

constexpr int SecondsPerMinute = 60;
constexpr int SecondsPerHour = 3600;
constexpr int MinutesPerHour = 60;
// The zones of the world lie from UTC-12:00 to UTC+14:00.
constexpr int LargestOffsetHours = 14;

// How much of a day the value names.
enum class TPrecision { Day, Minute, Second };

QString ShownTime(const QDateTime& time, TPrecision precision)
{
    return time.toString(precision == TPrecision::Day ? QStringLiteral("yyyy-MM-dd")
            : precision == TPrecision::Minute         ? QStringLiteral("yyyy-MM-dd HH:mm")
                                                      : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The conversion must come first: the quoted Z in the format is plain text and would be printed
// after a time in any zone.
QString ShownUtc(const QDateTime& time)
{
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss'Z'"));
}

// The zone a time is written in: local, UTC ("Z") or an offset ("+03:00").
bool ReadZone(const QString& text, QTimeZone* zone, QString* shown)
{
    if (text.isEmpty()) {
        *zone = QTimeZone::systemTimeZone();
        *shown = QCoreApplication::translate("HistoryTime", "local time");
        return true;
    }
    if (text == QLatin1String("Z")) {
        *zone = QTimeZone::utc();
        *shown = QStringLiteral("UTC");
        return true;
    }
    // The colon is optional, so +03:00 and +0300 read alike, and the shown form always has it.
    static const QRegularExpression offset(QStringLiteral("^([+-])(\\d\\d):?(\\d\\d)$"));
    const QRegularExpressionMatch match = offset.match(text);
    const int hours = match.captured(2).toInt(), minutes = match.captured(3).toInt();
    if (!match.hasMatch() || hours > LargestOffsetHours || minutes >= MinutesPerHour)
        return false;
    // The sign applies to hours and minutes together: -05:30 gives -(5 * 3600 + 30 * 60) = -19800
    // seconds.
    const int seconds = (match.captured(1) == QLatin1String("-") ? -1 : 1)
        * (hours * SecondsPerHour + minutes * SecondsPerMinute);
    *zone = QTimeZone(seconds);
    *shown = QStringLiteral("UTC%1%2:%3").arg(match.captured(1), match.captured(2), match.captured(3));
    return true;
}

} // namespace

bool ReadHistoryTime(const QString& text, THistoryBound bound, THistoryTime* time)
{
    // A zone is accepted only after a time, so a bare date is always local. Groups 4 to 7 are
    // empty when their part is absent, which the length tests below rely on.
    static const QRegularExpression form(QStringLiteral(
        "^(\\d{4})-(\\d\\d)-(\\d\\d)(?:[T ](\\d\\d):(\\d\\d)(?::(\\d\\d))?(Z|[+-]\\d\\d:?\\d\\d)?)?$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return false;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const bool hasTime = match.capturedLength(4) > 0, hasSeconds = match.capturedLength(6) > 0;
    // The pattern checks digits only; 2023-02-30 or 24:00 passes it and is refused by the isValid
    // tests below.
    const QTime clock = hasTime ? QTime(match.captured(4).toInt(), match.captured(5).toInt(),
                            hasSeconds ? match.captured(6).toInt() : 0)
                                : QTime(0, 0);
    QTimeZone zone;
    QString zoneShown;
    if (!date.isValid() || !clock.isValid() || !ReadZone(match.captured(7), &zone, &zoneShown))
        return false;

    const TPrecision precision = !hasTime ? TPrecision::Day
        : hasSeconds                      ? TPrecision::Second
                                          : TPrecision::Minute;
    // A local day begins at its first valid moment, even where a change of
    // the clock skips midnight.
    const QDateTime start = hasTime ? QDateTime(date, clock, zone) : date.startOfDay(zone);
    if (!start.isValid())
        return false;
    // A day's end is the start of the next date, not 24 hours on, since a clock change makes a
    // local day shorter or longer. For a minute, 10:15 ends at 10:16.
    const QDateTime end = precision == TPrecision::Day ? date.addDays(1).startOfDay(zone)
        : precision == TPrecision::Minute              ? start.addSecs(SecondsPerMinute)
                                                       : start.addSecs(1);
    const bool since = bound == THistoryBound::Since;
    const QDateTime edge = since ? start : end;
    // Until with 2024-05-01T10:15+03:00 gives 2024-05-01T07:16:00.000Z.
    time->Utc = edge.toUTC().toString(Qt::ISODateWithMs);

    const QString kind = precision == TPrecision::Day ? QCoreApplication::translate("HistoryTime", "a date")
        : precision == TPrecision::Minute
        ? QCoreApplication::translate("HistoryTime", "a date and time to the minute")
        : QCoreApplication::translate("HistoryTime", "a date and time to the second");
    time->ReadAs
        = QCoreApplication::translate("HistoryTime", "%1 in %2, %3: the runs that started %4")
              .arg(kind, zoneShown, ShownTime(start, precision),
                  since ? QCoreApplication::translate("HistoryTime", "at %1 or later").arg(ShownUtc(edge))
                        : QCoreApplication::translate("HistoryTime", "before %1").arg(ShownUtc(edge)));
    return true;
}
