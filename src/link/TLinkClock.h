#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// The time the link's reply waits run on: a single-shot reply timer and a
// steady count of milliseconds (how long a wait has run, how long the line
// has been quiet). The link runs on the system's clock; a harness that owns
// the time gives its own, and ends every wait the moment nothing else can
// happen.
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

private:
    QTimer Timer;
    QElapsedTimer Since;
};
