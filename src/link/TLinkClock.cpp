#include "link/TLinkClock.h"

#include <QThread>

TSystemClock::TSystemClock()
{
    Timer.setSingleShot(true);
    Timer.setTimerType(Qt::PreciseTimer);
    connect(&Timer, &QTimer::timeout, this, &TLinkClock::RanOut);
    Since.start();
}

void TSystemClock::Pause(int ms)
{
    if (ms > 0)
        QThread::msleep(ms);
}
