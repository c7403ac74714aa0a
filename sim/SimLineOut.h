#pragma once

#include <QByteArray>
#include <deque>

// The device's replies on their way out, paced like a serial line: with a
// line rate each chunk of about 1 ms of the line is handed over at the
// moment its last byte would have arrived; replies may come in pieces with
// a pause between them.
class TSimLineOut {
public:
    // lineRate in bytes per second (0: unlimited); chunkSize and chunkDelayMs
    // split each reply into pieces that far apart (chunkSize 0: whole).
    TSimLineOut(int lineRate, int chunkSize, int chunkDelayMs);

    // A reply that may go from readyMs on.
    void Enqueue(QByteArray&& reply, double readyMs);
    // Hands to fd every chunk whose time has come. False when the line
    // refuses bytes for good.
    bool Send(int fd, double now);
    // Forgets every reply still on its way (a new session of the line).
    void Clear();

    bool Empty() const { return Out.empty(); }
    // The line took less than offered: wait until it is writable.
    bool Blocked() const { return OutBlocked; }
    // When the chunk scheduled now is due.
    double DueMs() const { return ChunkDueMs; }

private:
    // One piece of a reply on its way out.
    struct TPiece {
        QByteArray Data;
        bool First; // first piece of a reply: may go from EnqueuedMs on
        double EnqueuedMs;
        double GapMs; // later pieces: pause after the previous piece
    };

    const int LineRate;
    const int RateChunk; // bytes per step of the line-rate clock (about 1 ms of the line)
    const int ChunkSize;
    const int ChunkDelayMs;
    std::deque<TPiece> Out;
    int OutOffset = 0; // bytes of Out.front() already written
    int ChunkLen = 0; // the scheduled chunk of Out.front() (0: none scheduled)
    int ChunkWritten = 0;
    double ChunkDueMs = 0;
    double LineFreeMs = 0; // the outgoing line is busy until then
    double PrevPieceEndMs = 0;
    bool OutBlocked = false;
};
