/*
 * Reads a file whole through one descriptor, checking its type by path before the open and by
 * descriptor after it. ReadToEnd does the looping, and the lambda given to it supplies the bytes.
 */
#include "platform/RegularFile.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TRegularFileRead ReadRegularFile(const QString& path, qint64 maxBytes, QByteArray& bytes)
{
    bytes.clear();
    const QByteArray name = QFile::encodeName(path);
    struct stat info { };
    if (::stat(name.constData(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? TRegularFileRead::Missing : TRegularFileRead::CannotOpen;
    if (!S_ISREG(info.st_mode))
        return TRegularFileRead::NotRegular;

    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return TRegularFileRead::CannotOpen;
    // This result stands when fstat fails or the size is above maxBytes.
    TRegularFileRead state = TRegularFileRead::ReadFailed;
    if (::fstat(fd, &info) == 0) {
        if (!S_ISREG(info.st_mode))
            state = TRegularFileRead::NotRegular;
        else if (info.st_size <= maxBytes)
            state = ReadToEnd(info.st_size, maxBytes, bytes, [fd](char* data, qint64 count) -> qint64 {
                // A read broken off by a signal is tried again; other errors reach ReadToEnd as
                // -1.
                for (;;) {
                    const ssize_t got = ::read(fd, data, size_t(count));
                    if (got >= 0 || errno != EINTR)
                        return got;
                }
            });
    }
    ::close(fd);
    if (state != TRegularFileRead::Ready)
        bytes.clear();
    return state;
}
