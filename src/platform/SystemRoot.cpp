#include "platform/SystemRoot.h"

#include <QDir>
#include <QFile>

QString SystemRoot()
{
    const QString root = qEnvironmentVariable("TALYN_SYSTEM_ROOT");
    return root.isEmpty() ? QStringLiteral("/") : QDir::cleanPath(root);
}

QString SystemPath(const QString& absolutePath)
{
    const QString root = SystemRoot();
    if (root == QLatin1String("/"))
        return absolutePath;
    // With root /tmp/sys, /etc/group becomes /tmp/sys/etc/group; cleanPath folds the doubled
    // slash.
    return QDir::cleanPath(root + QLatin1Char('/') + absolutePath);
}

QByteArray ReadSystemFile(const QString& absolutePath)
{
    QFile file(SystemPath(absolutePath));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString ReadSystemLine(const QString& absolutePath)
{
    return QString::fromLocal8Bit(ReadSystemFile(absolutePath)).section(QLatin1Char('\n'), 0, 0).trimmed();
}
