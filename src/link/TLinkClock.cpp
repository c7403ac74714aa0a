#include "link/TLinkClock.h"

TSystemClock::TSystemClock()
{
    Timer.setSingleShot(true);
    Timer.setTimerType(Qt::PreciseTimer);
    connect(&Timer, &QTimer::timeout, this, &TLinkClock::RanOut);
    Since.start();
}
