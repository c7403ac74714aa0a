#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

#include "fleet/TDeviceWorker.h"

class TFleetRun;

// Whether a device sits in a socket whose path is always there (a fixture
// that keeps its adapter): the device is there while it answers the identity
// query. A free socket is asked at most once a second; a socket whose device
// answered is asked every second, and a device that has not answered
// MissesToGone times in a row is gone. The socket is not asked while its
// cycle has the port (mayAsk false): the cycle's own questions and update
// say then whether the device is there.
class TAnswerPresence : public QObject {
    Q_OBJECT
public:
    static constexpr int AskIntervalMs = 1000;
    static constexpr int MissesToGone = 2;

    // probe: the job of the identity query, with the socket's port.
    TAnswerPresence(const TDeviceJob& probe, std::function<bool()> mayAsk, QObject* parent = nullptr);
    ~TAnswerPresence() override;

    // Asks the first time, then every second.
    void Start();
    // Asks no more; a question under way ends by itself.
    void Stop();
    bool Present() const { return Answered; }

signals:
    void Appeared();
    void Disappeared();

private:
    void Ask();
    void Told(bool answered);

    TDeviceJob Probe;
    std::function<bool()> MayAsk;
    QTimer Next;
    std::unique_ptr<TFleetRun> Run; // the question under way
    std::unique_ptr<TFleetRun> Retired; // the last one, gone once another ends
    bool Answered = false;
    bool Stopped = false;
    int Misses = 0;
};
