#pragma once

#include <QElapsedTimer>
#include <QJsonObject>
#include <QObject>
#include <QTimer>
#include <cstdio>
#include <map>
#include <memory>

class TStationRun;
struct TCycleEnd;

// The station's events for a machine: one JSON object per line, written and
// flushed at once. Each has "schema": 1, "event", "time" (UTC, ISO 8601 with
// milliseconds) and "slot":
//   attached  a device settled in the slot
//   started   it answered; the update begins ("port": the port opened)
//   progress  "step", "unit", "done", "total", "percent"; at most four a
//             second per slot (the last position of a burst comes late, never
//             lost)
//   finished  "result" (passed, failed, stopped), "failure" (the line that
//             says why, or null), "port"
//   removed   the device was pulled
class TStationEvents : public QObject {
    Q_OBJECT
public:
    static constexpr int Schema = 1;
    static constexpr int ProgressIntervalMs = 250;

    TStationEvents(TStationRun& run, FILE* out);
    ~TStationEvents() override;

private:
    struct TThrottle {
        QElapsedTimer LastSent;
        QJsonObject Pending;  // a progress event held back; empty when none
        QTimer Timer;
    };

    void Write(const QString& slot, const QString& event, QJsonObject fields = {});
    void Progress(const QString& slot, const QJsonObject& fields);
    void Finished(const TCycleEnd& end);
    TThrottle& ThrottleOf(const QString& slot);

    FILE* Out;
    std::map<QString, std::unique_ptr<TThrottle>> Throttles;
};
