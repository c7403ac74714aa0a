#pragma once

#include <QString>

#include "package/Package.h"
#include "update/TUpdateSession.h"

class TOperatorView;

// Opens a package as the front ends do and gives it to the session; false
// after the lines that say why it cannot be opened.
inline bool OpenPackageFor(TUpdateSession& session, const QString& path, TOperatorView& view)
{
    FWP_TYPE package;
    if (!OpenPackage(path, package, view))
        return false;
    session.UsePackage(package);
    return true;
}
