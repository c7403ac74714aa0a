/*
 * Writes a whole buffer to the stream's descriptor piece by piece, and gives the system's reason
 * when a piece fails.
 */
#include "platform/OutputStream.h"

#include <cerrno>
#include <cstring>
#include <io.h>

bool WriteToStream(FILE* stream, const char* data, qsizetype size, QString* why)
{
    const int fd = _fileno(stream);
    while (size > 0) {
        // _write counts in 32 bits, so a piece is at most 1 MiB: 2.5 MiB goes as 1, 1 and 0.5 when
        // each is taken whole.
        const unsigned part = unsigned(qMin<qsizetype>(size, 1 << 20));
        const int written = _write(fd, data, part);
        if (written < 0) {
            *why = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}
