#pragma once

#include <QByteArray>
#include <QString>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// One piece of a scripted reply: written after a pause. A piece that waits
// for the next frame, and every piece after it, is written only once the
// flasher's next frame has come in (then after its pause), before that
// frame's own answer: the flasher sends its next frame only after its wait
// for this answer has ended, so such a piece is late however slow the
// machine, with no margin of time to lose.
struct TPeerPiece {
    int DelayMs = 0;
    QByteArray Bytes;
    bool AfterNextFrame = false;
};

// The peer's answer to one frame: its pieces in order, then optionally a
// hang-up of the line, as an unplugged cable would.
struct TPeerReply {
    std::vector<TPeerPiece> Pieces;
    bool HangUp = false;
};

inline TPeerReply PeerReply(const QByteArray& bytes, int delayMs = 0)
{
    return TPeerReply { { { delayMs, bytes } }, false };
}

// An answer that comes only after the flasher's next frame, delayMs after it.
inline TPeerReply LateAnswer(const QByteArray& bytes, int delayMs = 0)
{
    return TPeerReply { { { delayMs, bytes, true } }, false };
}

// A scripted far end on a pseudo-terminal pair: every frame (ESC text CR)
// the flasher sends gets the next reply of the script; frames beyond the
// script get none. The flasher opens PortPath() through the real serial path.
class TPtyPeer {
public:
    TPtyPeer();
    ~TPtyPeer();
    TPtyPeer(const TPtyPeer&) = delete;
    TPtyPeer& operator=(const TPtyPeer&) = delete;

    bool Start();
    QString PortPath() const { return Path; }

    // Replaces the script; frames are counted from the start of the peer.
    void Script(std::vector<TPeerReply> replies);
    std::vector<QByteArray> Frames() const;
    int FrameCount() const;
    // Waits until the flasher's side holds unread bytes.
    bool WaitUntilReadable(int timeoutMs) const;

private:
    void Serve();
    void Answer(size_t frameIndex);
    // Writes pieces in order, each after its pause.
    void Write(const std::vector<TPeerPiece>& pieces);

    int Master = -1;
    int HeldSlave = -1; // keeps the line up while the flasher has it closed
    int StopPipe[2] = { -1, -1 };
    QString Path;
    std::thread Thread;
    mutable std::mutex Lock;
    std::vector<TPeerReply> Replies;
    std::vector<QByteArray> Received;
    std::vector<TPeerPiece> Held; // written once the next frame has come
    bool HangUpAfterHeld = false;
};
