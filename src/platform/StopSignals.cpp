#include "platform/StopSignals.h"

QString TInterruptWatcher::CtrlCNote() { return tr("talyn: stopping; press Ctrl+C again to quit at once."); }

// Both sides hand each request on here, on the main thread, in order.
void TInterruptWatcher::Serve(int signalNumber)
{
    ++Served;
    if (Served == 1)
        emit Interrupted(signalNumber);
    else if (Served == 2)
        emit QuitAsked(signalNumber);
}
