/*
 * Writes a whole buffer to the stream's descriptor, going on after partial writes, and gives the
 * system's reason when one fails.
 */
#include "platform/OutputStream.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

bool WriteToStream(FILE* stream, const char* data, qsizetype size, QString* why)
{
    const int fd = fileno(stream);
    while (size > 0) {
        const ssize_t written = write(fd, data, size_t(size));
        if (written < 0) {
            // A signal that came before any byte was written is no failure: the same bytes are
            // tried again.
            if (errno == EINTR) continue;
            *why = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}
