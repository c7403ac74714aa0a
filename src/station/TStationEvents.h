#pragma once

#include <QElapsedTimer>
#include <QJsonObject>
#include <QObject>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

#include "platform/OutputWriter.h"

class TStationRun;
struct TCycleEnd;

// The station's events for a machine: one JSON object per line, written and
// flushed at once. Each has "schema": 1, "event", "time" (UTC, ISO 8601 with
// milliseconds) and "slot", and for a station file's socket "socket" (its label):
//   attached  a device settled in the slot
//   started   it answered; the update begins ("port": the port opened)
//   progress  "step", "unit", "done", "total", "percent"; at most four a
//             second per slot (the last position of a burst comes late, never
//             lost)
//   finished  "result" (passed, failed, stopped), "failure" (the line that
//             says why, or null), "port"
//   removed   the device was pulled
// They go through the output's own writer, so a reader that stops reading
// never holds the station: up to BoundBytes of events wait for it, and those
// past the bound are lost and counted. The operator is told once, through
// warn, when events are first lost: to a full queue, to an output that
// refuses them (a full disk, a closed pipe), or at the end.
class TStationEvents : public QObject {
    Q_OBJECT
public:
    static constexpr int Schema = 1;
    static constexpr int ProgressIntervalMs = 250;
    static constexpr qsizetype BoundBytes = qsizetype(4) << 20;

    TStationEvents(TStationRun& run, TOutputWriter& out, std::function<void(const QString&)> warn);
    ~TStationEvents() override;

    // Waits (within the writer's bound) for the events to be written; tells
    // of those that were lost, when it has not yet.
    void Finish();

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
    void Warn(const QString& text);

    const TStationRun& Run;
    TOutputWriter& Out;
    std::function<void(const QString&)> WarnOperator;
    bool Warned = false;
    std::map<QString, std::unique_ptr<TThrottle>> Throttles;
};
