#include "station/StationRecord.h"

#include "fleet/RunReport.h"
#include "station/TSlotCycle.h"

QJsonObject CycleRecord(
    const TCycleEnd& end, const TPackageSummary& package, const QString& socket, const QString& station)
{
    QJsonObject record = ReportRecord(end.Outcome, TCommand::Update, &package);
    record.insert(QStringLiteral("slot"), end.Slot);
    record.insert(QStringLiteral("result"), end.Result == TCycleEnd::Passed   ? QStringLiteral("ok")
                                            : end.Result == TCycleEnd::Failed ? QStringLiteral("failed")
                                                                              : QStringLiteral("stopped"));
    record.insert(QStringLiteral("failure"),
        end.RecordedReason.isEmpty() ? QJsonValue() : QJsonValue(end.RecordedReason));
    for (const auto& [key, time] : {std::pair{"start", end.Start}, std::pair{"end", end.End}})
        if (record.value(QLatin1String(key)).isNull())
            record.insert(QLatin1String(key), time.toString(Qt::ISODateWithMs));
    if (!station.isEmpty()) {
        record.insert(QStringLiteral("socket"), socket);
        record.insert(QStringLiteral("station"), station);
    }
    return record;
}
