#include "platform/ReportAppend.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

bool AppendLine(const QString& path, const QByteArray& line, QString* error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // The lock keeps other programs' lines out of ours even if one write
    // were ever cut short.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    const char* data = line.constData();
    qsizetype left = line.size();
    bool written = true;
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            *error = QString::fromLocal8Bit(std::strerror(errno));
            written = false;
            break;
        }
        data += n;
        left -= n;
    }
    ::close(fd);  // also releases the lock
    return written;
}
