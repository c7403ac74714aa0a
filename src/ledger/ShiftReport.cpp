/*
 * Summarises ledger records into one row per socket, failure reason, hour or day. Each record is
 * put in a group by its key, adding to the run and pass counts and, when its times are usable, a
 * cycle time. RowOf then turns each group's times into a median and a 95th percentile.
 */
#include "ledger/ShiftReport.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <map>

#include "ledger/LedgerColumns.h"

namespace {

// The share of the runs the 95th percentile stands for.
constexpr double TailShare = 0.95;

QDateTime RecordTime(const QJsonObject& record, const char* key)
{
    // Converting to UTC puts records written with different offsets into the same hour and day
    // groups.
    return QDateTime::fromString(record.value(QLatin1String(key)).toString(), Qt::ISODateWithMs).toUTC();
}

QString GroupOf(const QJsonObject& record, TShiftGroup by)
{
    switch (by) {
    case TShiftGroup::Socket:
        return RecordSocket(record);
    case TShiftGroup::Reason:
        return record.value(QLatin1String("failure")).toString().trimmed();
    case TShiftGroup::Hour:
    case TShiftGroup::Day: {
        // Runs whose start cannot be read share the group with the empty name, so they still
        // count.
        const QDateTime start = RecordTime(record, "start");
        if (!start.isValid())
            return QString();
        return start.toString(
            by == TShiftGroup::Hour ? QStringLiteral("yyyy-MM-ddTHH:00Z") : QStringLiteral("yyyy-MM-dd"));
    }
    }
    return QString();
}

struct TGroupRuns {
    int Runs = 0;
    int Passed = 0;
    std::vector<qint64> Times;
};

TShiftRow RowOf(const QString& group, TGroupRuns& runs)
{
    // The number of timed runs is kept apart from Runs, since a run without a usable cycle time
    // counts in one and not the other. With no times, both figures stay 0.
    TShiftRow row { group, runs.Runs, runs.Passed, int(runs.Times.size()), 0, 0 };
    std::vector<qint64>& times = runs.Times;
    if (times.empty())
        return row;
    std::sort(times.begin(), times.end());
    const size_t count = times.size();
    // An even count takes the mean of the middle two, in whole milliseconds: 10, 20, 30 and 41
    // give 25.
    row.MedianMs = count % 2 ? times[count / 2] : (times[count / 2 - 1] + times[count / 2]) / 2;
    // Nearest rank, counted from 1: 30 times give 28.5, rounded up to 29, so index 28. With 10
    // times the rank is 10, the slowest run.
    const size_t rank = size_t(std::ceil(TailShare * double(count)));
    row.P95Ms = times[std::max<size_t>(rank, 1) - 1];
    return row;
}

} // namespace

namespace {

const std::pair<const char*, TShiftGroup> GroupNames[] = { { "socket", TShiftGroup::Socket },
    { "reason", TShiftGroup::Reason }, { "hour", TShiftGroup::Hour }, { "day", TShiftGroup::Day } };

} // namespace

bool ReadShiftGroup(const QString& name, TShiftGroup* group)
{
    for (const auto& [text, value] : GroupNames)
        if (name == QLatin1String(text)) {
            *group = value;
            return true;
        }
    return false;
}

QString ShiftGroupName(TShiftGroup group)
{
    for (const auto& [text, value] : GroupNames)
        if (value == group)
            return QLatin1String(text);
    return QString();
}

qint64 CycleMs(const QJsonObject& record)
{
    const QDateTime start = RecordTime(record, "start"), end = RecordTime(record, "end");
    // -1 marks a run without a usable time; a run of 0 ms is valid and is counted.
    if (!start.isValid() || !end.isValid() || end < start)
        return -1;
    return start.msecsTo(end);
}

std::vector<TShiftRow> ShiftReport(const QList<QJsonObject>& records, TShiftGroup by)
{
    // The map orders the rows by name, which for hours and days is also the order of time.
    std::map<QString, TGroupRuns> groups;
    for (const QJsonObject& record : records) {
        TGroupRuns& runs = groups[GroupOf(record, by)];
        ++runs.Runs;
        runs.Passed += record.value(QLatin1String("result")).toString() == QLatin1String("ok") ? 1 : 0;
        const qint64 ms = CycleMs(record);
        if (ms >= 0)
            runs.Times.push_back(ms);
    }
    std::vector<TShiftRow> rows;
    for (auto& [group, runs] : groups)
        rows.push_back(RowOf(group, runs));
    // Reasons go by number of runs, most first; the stable sort leaves equal counts in name order.
    // Runs with no failure text form a row with an empty name.
    if (by == TShiftGroup::Reason)
        std::stable_sort(
            rows.begin(), rows.end(), [](const TShiftRow& a, const TShiftRow& b) { return a.Runs > b.Runs; });
    return rows;
}
