#pragma once

#include <QByteArray>
#include <functional>
#include <limits>

// A moment that never comes.
inline constexpr double SimNeverMs = std::numeric_limits<double>::infinity();

// What the device receives, paced like a serial line: with a line rate the
// device consumes the received bytes no faster than they would arrive.
class TSimLineIn {
public:
    // lineRate in bytes per second; 0: unlimited, everything is there at once.
    explicit TSimLineIn(int lineRate);

    // Whether more may be read: not too much is waiting already.
    bool Room() const;
    // Whether every byte read has been consumed.
    bool Idle() const { return PendingAt == PendingIn.size(); }
    // Reads everything fd holds; nowMs tells the time once the bytes are in.
    // False when the line has ended.
    bool Receive(int fd, const std::function<double()>& nowMs);
    // When the next received frame, ended by frameEnd, is complete on the
    // line (or, without its end, all that was received). Never when nothing
    // waits or the line has no rate (then everything is consumed at once).
    double NextDueMs(char frameEnd) const;

    // Received bytes that the line has delivered by a moment.
    struct TDue {
        const char* Bytes = nullptr;
        qsizetype Size = 0;
        double StartMs = 0; // when the first of them had arrived
        double MsPerByte = 0; // and each one after it
    };
    // Takes the bytes delivered by now: a byte budget on the line's clock, so
    // a late wake-up catches up on every byte that arrived meanwhile and
    // lateness never adds up. They stay valid until the next Receive.
    TDue TakeDue(double now);
    // The last bytes taken are not consumed after all: they wait on the line.
    void GiveBack(qsizetype bytes, double msPerByte);

private:
    double MsPerByte() const { return 1000.0 / LineRate; }

    const int LineRate;
    QByteArray PendingIn; // read from the line; consumed as the line-rate clock allows
    qsizetype PendingAt = 0; // bytes of PendingIn already consumed
    double InLineMs = 0; // with a line rate: when the last consumed byte had arrived
};
