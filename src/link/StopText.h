#pragma once

#include "view/TText.h"

// The log line that says an operation ended because the operator asked it to
// stop (Esc in the window, Ctrl+C or a signal on the command line).
inline TText InterruptedLine() { return TText("StopText", "Stopped by the operator!"); }
