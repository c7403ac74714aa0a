/*
 * Suspends the line's output when a stall begins and resumes it at the first Check made once the
 * time is up.
 */
#include "SimStall.h"

#include <termios.h>

void TSimStall::Begin(int ms, double now)
{
    Stalled = true;
    StallUntilMs = now + ms;
    if (Line >= 0)
        tcflow(Line, TCOOFF);
}

bool TSimStall::Check(double now)
{
    if (!Stalled)
        return false;
    if (now < StallUntilMs)
        return true;
    Stalled = false;
    if (Line >= 0)
        tcflow(Line, TCOON);
    return false;
}
