/*
 * Turns a JSON record into the row a database ledger stores, and decides whether a record answers
 * a history query. The column names and values are two parallel lists matched by position alone.
 * Slot and socket fall back in a chain, socket to slot to port, which the filter uses for slots.
 */
#include "ledger/LedgerColumns.h"

namespace {

// A missing field and one that is not a string, such as a number, both give a null string.
QString Text(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

}  // namespace

QStringList LedgerColumnNames()
{
    return {QStringLiteral("start_time"),     QStringLiteral("end_time"),       QStringLiteral("station"),
            QStringLiteral("slot"),           QLatin1String(LedgerSocketColumn), QStringLiteral("command"),
            QStringLiteral("result"),         QStringLiteral("failure"),        QStringLiteral("device_version"),
            QStringLiteral("device_date"),    QStringLiteral("package_sha256"), QStringLiteral("package_name"),
            QStringLiteral("package_vers")};
}

QString RecordSlot(const QJsonObject& record)
{
    const QString slot = Text(record, "slot");
    return slot.isEmpty() ? Text(record, "port") : slot;
}

QString RecordSocket(const QJsonObject& record)
{
    const QString socket = Text(record, LedgerSocketColumn);
    return socket.isEmpty() ? RecordSlot(record) : socket;
}

// A field added here needs its name at the same place in LedgerColumnNames. The socket column
// takes the bare label, without RecordSocket's fallback, so a record without a label stays empty
// there.
QStringList LedgerColumnValues(const QJsonObject& record)
{
    const QJsonObject device = record.value(QLatin1String("device")).toObject();
    const QJsonObject package = record.value(QLatin1String("package")).toObject();
    return {Text(record, "start"),           Text(record, "end"),     Text(record, "station"),
            RecordSlot(record),              Text(record, LedgerSocketColumn), Text(record, "command"),
            Text(record, "result"),          Text(record, "failure"), Text(device, "version"),
            Text(device, "date"),            Text(package, "sha256"), Text(package, "name"),
            Text(package, "vers")};
}

bool MatchesQuery(const QJsonObject& record, const THistoryQuery& query)
{
    // ISO 8601 times in UTC order as text.
    const QString start = Text(record, "start");
    if (!query.SinceUtc.isEmpty() && start < query.SinceUtc) return false;
    // The end is exclusive: a run that started exactly at UntilUtc is left out, so adjoining
    // periods never count it twice.
    if (!query.UntilUtc.isEmpty() && start >= query.UntilUtc) return false;
    return query.Slot.isEmpty() || SlotAnswers(RecordSlot(record), query.Slot);
}

bool SlotAnswers(const QString& recordSlot, const QString& asked)
{
    if (recordSlot == asked) return true;
    // For slots/s3 the last slash is at 5 and the rest is s3, so s3 matches but 3 does not.
    const int slash = int(recordSlot.lastIndexOf(QLatin1Char('/')));
    return slash >= 0 && QStringView(recordSlot).mid(slash + 1) == asked;
}
