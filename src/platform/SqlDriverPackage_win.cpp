#include "platform/SqlDriverPackage.h"

QString SqlDriverInstallAdvice(const QString&)
{
    // The installer puts the drivers beside the programs.
    return QStringLiteral(
        "install Talyn Flasher again: its installer puts the driver in the sqldrivers folder "
        "beside the programs");
}
