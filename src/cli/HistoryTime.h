#pragma once

#include <QString>

// The value of `talyn history --since` or `--until`: a date (YYYY-MM-DD), or
// a date and time (YYYY-MM-DDTHH:MM or YYYY-MM-DDTHH:MM:SS, a blank in place
// of the T), in local time unless it ends in Z or an offset (+03:00, -0500).
// A value stands for the whole day, minute or second it names: --since takes
// the runs that started from its beginning on, --until those that started
// before its end, so that the same value in both gives the runs within it.
enum class THistoryBound { Since, Until };

struct THistoryTime {
    QString Utc; // the bound as the ledger's records write times: ISO 8601 UTC with milliseconds
    QString ReadAs; // how the value was read, for the operator: "a date in local time, ..."
};

// False when the text is neither a date nor a date and time.
bool ReadHistoryTime(const QString& text, THistoryBound bound, THistoryTime* time);
