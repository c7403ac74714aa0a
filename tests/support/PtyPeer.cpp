/*
 * Plays the far end of a serial line: one thread cuts the incoming bytes into frames, records each
 * and writes the scripted reply of the same index. Lock guards the script and the recorded frames,
 * which the test and the thread share, while the held pieces belong to the thread alone. Start()
 * must come before WaitUntilReadable(), which polls a descriptor it sets.
 */
#include "PtyPeer.h"

#include "PtyPair.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace {
// One write may take only part of the bytes, hence the loop; an error other than EINTR drops the
// rest without a report.
void WriteAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        data += n;
        left -= n;
    }
}
} // namespace

TPtyPeer::TPtyPeer() = default;

// The byte wakes the thread from its endless poll, but join() still waits out the pauses of a
// reply being written. The descriptors are closed after it because the thread uses them.
TPtyPeer::~TPtyPeer()
{
    if (Thread.joinable()) {
        const char stop = 1;
        (void)!::write(StopPipe[1], &stop, 1);
        Thread.join();
    }
    for (const int fd : { Master, HeldSlave, StopPipe[0], StopPipe[1] })
        if (fd >= 0)
            ::close(fd);
}

bool TPtyPeer::Start()
{
    TPtyPair pair;
    if (!pair.Open() || ::pipe(StopPipe) != 0) {
        pair.Close();
        return false;
    }
    Master = pair.Master;
    HeldSlave = pair.Slave;
    Path = pair.PortPath;
    // Started last, since the thread reads the descriptors without a lock.
    Thread = std::thread([this] { Serve(); });
    return true;
}

void TPtyPeer::Script(std::vector<TPeerReply> replies)
{
    std::lock_guard<std::mutex> guard(Lock);
    Replies = std::move(replies);
}

std::vector<QByteArray> TPtyPeer::Frames() const
{
    std::lock_guard<std::mutex> guard(Lock);
    return Received;
}

int TPtyPeer::FrameCount() const
{
    std::lock_guard<std::mutex> guard(Lock);
    return int(Received.size());
}

bool TPtyPeer::WaitUntilReadable(int timeoutMs) const
{
    // This descriptor shares its input queue with the flasher's, and poll takes nothing from it.
    pollfd pfd { HeldSlave, POLLIN, 0 };
    return ::poll(&pfd, 1, timeoutMs) > 0 && (pfd.revents & POLLIN);
}

void TPtyPeer::Serve()
{
    QByteArray frame;
    bool inFrame = false;
    for (;;) {
        pollfd fds[2] = { { Master, POLLIN, 0 }, { StopPipe[0], POLLIN, 0 } };
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents)
            return;
        if (!(fds[0].revents & POLLIN))
            continue;
        char buffer[4096];
        const ssize_t n = ::read(Master, buffer, sizeof buffer);
        if (n <= 0)
            continue;
        for (ssize_t i = 0; i < n; ++i) {
            const char c = buffer[i];
            // ESC starts afresh even inside a frame: ESC A ESC B CR records only B. A frame may
            // span several reads.
            if (c == 0x1B) {
                frame.clear();
                inFrame = true;
            } else if (c == 0x0D && inFrame) {
                inFrame = false;
                size_t index;
                {
                    // Released before Answer(), which takes the same lock and may sleep.
                    std::lock_guard<std::mutex> guard(Lock);
                    Received.push_back(frame);
                    index = Received.size() - 1;
                }
                Answer(index);
                if (Master < 0)
                    return; // hung up
            } else if (inFrame) {
                frame.append(c);
            }
        }
    }
}

void TPtyPeer::Write(const std::vector<TPeerPiece>& pieces)
{
    for (const TPeerPiece& piece : pieces) {
        if (piece.DelayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(piece.DelayMs));
        WriteAll(Master, piece.Bytes);
    }
}

void TPtyPeer::Answer(size_t frameIndex)
{
    // What the previous answer still owes goes first.
    std::vector<TPeerPiece> held;
    held.swap(Held);
    const bool hangUp = HangUpAfterHeld;
    HangUpAfterHeld = false;
    Write(held);
    // The frame that releases a held hang-up gets no reply of its own.
    if (hangUp) {
        ::close(Master);
        Master = -1;
        return;
    }
    TPeerReply reply;
    {
        std::lock_guard<std::mutex> guard(Lock);
        if (frameIndex >= Replies.size())
            return;
        reply = Replies[frameIndex];
    }
    // With pieces A, B (AfterNextFrame) and C, A is written now; B and C, and any hang-up, wait
    // for the next frame.
    auto wait = reply.Pieces.begin();
    while (wait != reply.Pieces.end() && !wait->AfterNextFrame)
        ++wait;
    Write({ reply.Pieces.begin(), wait });
    if (wait != reply.Pieces.end()) {
        Held.assign(wait, reply.Pieces.end());
        HangUpAfterHeld = reply.HangUp;
        return;
    }
    if (reply.HangUp) {
        ::close(Master);
        Master = -1;
    }
}
