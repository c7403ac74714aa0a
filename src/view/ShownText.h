#pragma once

#include <QString>

// Text that comes from outside the program (the device, a package, a slot's
// file name, a ledger) as it is shown to the operator: every control
// character (C0, DEL, C1; line ends and escapes among them) as "?", so that
// it stays on its own line and never drives the terminal.
QString ShownText(QString text);
