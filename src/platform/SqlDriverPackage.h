#pragma once

#include <QString>

// What the operator does to get a Qt SQL driver that is not installed (the
// ledger loads them as plugins at run time): on Debian, the package that
// holds it; on Windows, the installer that ships it.
QString SqlDriverInstallAdvice(const QString& driver);
