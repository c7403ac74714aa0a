#include "TCaughtUpClock.h"

#include <QAbstractEventDispatcher>

#include "TDeviceSimulator.h"

TCaughtUpClock::TCaughtUpClock(TDeviceSimulator& sim)
    : Sim(sim)
{
    // Whatever the device does wakes this thread's loop, and the loop looks
    // at the device again each time before it sleeps: so do the bytes the
    // port takes off the line.
    QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
    sim.SetOnProgress([loop] { loop->wakeUp(); });
    connect(loop, &QAbstractEventDispatcher::aboutToBlock, this, &TCaughtUpClock::RunOutIfCaughtUp);
    connect(&Wall, &TLinkClock::RanOut, this, [this] {
        Due = true;
        RunOutIfCaughtUp();
    });
}

void TCaughtUpClock::Start(int ms)
{
    Due = false;
    Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    Wall.Start(ms);
}

void TCaughtUpClock::Stop()
{
    Due = false;
    Wall.Stop();
}

void TCaughtUpClock::RunOutIfCaughtUp()
{
    if (!Due || !Sim.CaughtUp(Deadline))
        return;
    Due = false;
    emit RanOut();
    // Told just before the loop sleeps: it must not sleep on it.
    QAbstractEventDispatcher::instance()->wakeUp();
}
