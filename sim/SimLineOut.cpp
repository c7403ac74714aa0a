#include "SimLineOut.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

TSimLineOut::TSimLineOut(int lineRate, int chunkSize, int chunkDelayMs)
    : LineRate(lineRate)
    , RateChunk(std::max(1, lineRate / 1000))
    , ChunkSize(chunkSize)
    , ChunkDelayMs(chunkDelayMs)
{
}

void TSimLineOut::Enqueue(QByteArray&& reply, double readyMs)
{
    if (reply.isEmpty())
        return;
    if (ChunkSize <= 0 || ChunkSize >= reply.size()) {
        Out.push_back({ std::move(reply), true, readyMs, double(ChunkDelayMs) });
        return;
    }
    for (int at = 0; at < reply.size(); at += ChunkSize)
        Out.push_back({ reply.mid(at, ChunkSize), at == 0, readyMs, double(ChunkDelayMs) });
}

bool TSimLineOut::Send(int fd, double now)
{
    while (!Out.empty()) {
        const TPiece& piece = Out.front();
        if (ChunkLen == 0) {
            const double earliest = OutOffset > 0 ? LineFreeMs
                : piece.First                     ? piece.EnqueuedMs
                                                  : PrevPieceEndMs + piece.GapMs;
            ChunkLen = std::min(
                int(piece.Data.size()) - OutOffset, LineRate > 0 ? RateChunk : int(piece.Data.size()));
            ChunkWritten = 0;
            ChunkDueMs = std::max(LineFreeMs, earliest)
                + (LineRate > 0 ? double(ChunkLen) * 1000.0 / LineRate : 0.0);
        }
        if (now < ChunkDueMs)
            return true;
        const ssize_t n
            = ::write(fd, piece.Data.constData() + OutOffset + ChunkWritten, size_t(ChunkLen - ChunkWritten));
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        ChunkWritten += int(std::max<ssize_t>(n, 0));
        OutBlocked = ChunkWritten < ChunkLen;
        if (OutBlocked)
            return true;
        // The line carried this chunk until its due time, however late it
        // was written: the chunks after it keep the line's schedule (a
        // late one goes at once, none before its time), so wake-up
        // delays do not add up over a reply.
        LineFreeMs = ChunkDueMs;
        OutOffset += ChunkLen;
        ChunkLen = 0;
        if (OutOffset == piece.Data.size()) {
            // A pause between pieces runs from when the piece went out.
            PrevPieceEndMs = std::max(LineFreeMs, now - 1.0);
            Out.pop_front();
            OutOffset = 0;
        }
    }
    return true;
}

void TSimLineOut::Clear()
{
    Out.clear();
    OutOffset = ChunkLen = ChunkWritten = 0;
    OutBlocked = false;
}
