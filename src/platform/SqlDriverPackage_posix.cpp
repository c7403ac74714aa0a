/*
 * Turns a Qt SQL driver's name into advice on installing it, naming the Debian package for the
 * drivers in its table and giving a general hint for others.
 */
#include "platform/SqlDriverPackage.h"

#include <QCoreApplication>

QString SqlDriverInstallAdvice(const QString& driver)
{
    // Debian's packages of Qt's SQL drivers, by the driver's name.
    struct TDriverPackage {
        const char* Driver;
        const char* Package;
    };
    static const TDriverPackage packages[] = {
        { "QSQLITE", "libqt6sql6-sqlite" },
        { "QPSQL", "libqt6sql6-psql" },
        { "QMYSQL", "libqt6sql6-mysql" },
        { "QODBC", "libqt6sql6-odbc" },
        { "QIBASE", "libqt6sql6-ibase" },
    };
    // The match is exact, case included. One arg call fills both %1 places, so QPSQL puts
    // libqt6sql6-psql into the text twice.
    for (const TDriverPackage& entry : packages)
        if (driver == QLatin1String(entry.Driver))
            return QCoreApplication::translate("SqlDriverPackage", "install the package %1 (apt install %1)")
                .arg(QLatin1String(entry.Package));
    return QCoreApplication::translate(
        "SqlDriverPackage", "install the Qt 6 SQL driver package that holds it");
}
