#include "app/FlasherIdentity.h"

#include <QGuiApplication>

#include "BuildConfig.h"

const char* const FlasherName = "talyn-flasher";

QIcon FlasherIcon()
{
    // The icons are compiled into a static library: its resources must be
    // registered by name, or the linker leaves them out.
    Q_INIT_RESOURCE(flasher);
    QIcon icon;
    for (const int size : { 16, 24, 32, 48, 64, 128, 256 })
        icon.addFile(QStringLiteral(":/icons/talyn-flasher-%1.png").arg(size), QSize(size, size));
    return icon;
}

void NameFlasherApplication()
{
    QCoreApplication::setApplicationName(QString::fromLatin1(FlasherName));
    QCoreApplication::setApplicationVersion(QStringLiteral(TALYN_VERSION_STRING));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(FlasherName));
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setWindowIcon(FlasherIcon());
}
