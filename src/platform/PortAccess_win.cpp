#include "platform/PortAccess.h"

#include <QCoreApplication>

// A COM port has no owner, group or mode to check: Windows lets any user open
// it, one program at a time.
TPortAccess DiagnosePortAccess(const QString&)
{
    TPortAccess access;
    access.CanOpen = true;
    access.Reason = QCoreApplication::translate(
        "PortAccess", "Windows lets every user open a COM port, one program at a time");
    return access;
}
