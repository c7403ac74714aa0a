#pragma once

#include <QJsonObject>

struct TCycleEnd;
struct TPackageSummary;

// The ledger's record of one station cycle: the record of its update run
// (see fleet/RunReport.h), or of the device that never got that far, with
// the slot, the cycle's result ("ok", "failed", "stopped") and the line that
// says why (an unplugged device, a time-out). The times are the update's, or
// the cycle's when no update ran. A station file's station adds "socket"
// (the slot's label) and "station" (the station's name); an empty station
// adds neither.
QJsonObject CycleRecord(const TCycleEnd& end, const TPackageSummary& package, const QString& socket = {},
    const QString& station = {});
