#include "platform/SqlDriverPackage.h"

#include <QCoreApplication>

QString SqlDriverInstallAdvice(const QString&)
{
    // The installer puts the drivers beside the programs.
    return QCoreApplication::translate("SqlDriverPackage",
        "install Talyn Flasher again: its installer puts the driver in the sqldrivers folder "
        "beside the programs");
}
