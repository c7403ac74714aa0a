/*
 * Drains a reader callback into one byte array, doubling the array whenever it is full and finally
 * cutting it to the bytes that arrived.
 */
#include "platform/RegularFile.h"

#include "platform/LargeBlock.h"

TRegularFileRead ReadToEnd(
    qint64 size, qint64 maxBytes, QByteArray& bytes, const std::function<qint64(char*, qint64)>& readSome)
{
    bytes.resize(qsizetype(size) + 1); // one byte more, to see a file that grew
    AdviseLargeBlock(bytes.data(), size_t(bytes.size()));
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            // With size 100 the array starts at 101 bytes; once those are full it grows to 202,
            // unless 101 is already more than maxBytes.
            if (bytes.size() > maxBytes)
                return TRegularFileRead::ReadFailed;
            bytes.resize(bytes.size() * 2);
        }
        const qint64 count = readSome(bytes.data() + filled, bytes.size() - filled);
        if (count < 0)
            return TRegularFileRead::ReadFailed;
        if (count == 0)
            break;
        filled += qsizetype(count);
    }
    bytes.truncate(filled);
    return TRegularFileRead::Ready;
}
