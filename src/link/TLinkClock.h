#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// The time the link runs on: a single-shot reply timer, a steady count of
// milliseconds (how long a wait has run, how long the line has been quiet),
// and the pauses that dispatch nothing (before a search, between the steps
// of an update). The link runs on the system's clock; a harness that owns
// the time gives its own, and ends every wait and pause the moment nothing
// else can happen.
class TLinkClock : public QObject {
    Q_OBJECT
public:
    ~TLinkClock() override = default;

    // Milliseconds since a fixed point; never goes back.
    virtual qint64 NowMs() const = 0;
    // (Re)starts the reply timer: RanOut follows once, ms from now, from the
    // event loop, unless the timer is stopped or started again first.
    virtual void Start(int ms) = 0;
    virtual void Stop() = 0;
    // Holds the calling thread for ms, dispatching nothing.
    virtual void Pause(int ms) = 0;

signals:
    void RanOut();
};

// The system's clock: a precise QTimer and a QElapsedTimer.
class TSystemClock final : public TLinkClock {
    Q_OBJECT
public:
    TSystemClock();

    qint64 NowMs() const override { return Since.elapsed(); }
    void Start(int ms) override { Timer.start(ms); }
    void Stop() override { Timer.stop(); }
    void Pause(int ms) override;

private:
    QTimer Timer;
    QElapsedTimer Since;
};
