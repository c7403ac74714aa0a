// The files that are not regular files on POSIX: a FIFO nobody writes,
// /dev/zero, a folder.
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void HelpBlockedReader(const QString& fifoPath)
{
    // Once a reader waits on the FIFO, a writer that comes and goes hands it
    // the end of the file.
    const int fd = ::open(QFile::encodeName(fifoPath).constData(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
}

QList<QPair<const char*, QString>> NotRegularFileKinds()
{
    return {{"FIFO with no writer", QStringLiteral("fifo")},
            {"/dev/zero", QStringLiteral("/dev/zero")},
            {"folder", QStringLiteral("folder")}};
}

QString NotRegularFilePath(const QString& kind, const QString& folder)
{
    if (kind == QLatin1String("folder")) return folder;
    if (kind != QLatin1String("fifo")) return kind;
    const QString path = QDir(folder).filePath(QStringLiteral("pipe.fwp"));
    if (!QFileInfo::exists(path) && ::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
        qFatal("cannot make the FIFO %s", qPrintable(path));
    return path;
}
