#include "SimLineIn.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <unistd.h>

namespace {

constexpr int ReadBytes = 4096;
constexpr qsizetype MaxPendingBytes = 65536; // received and not yet consumed: stop reading past this

} // namespace

TSimLineIn::TSimLineIn(int lineRate)
    : LineRate(lineRate)
{
}

bool TSimLineIn::Room() const { return PendingIn.size() - PendingAt < MaxPendingBytes; }

bool TSimLineIn::Receive(int fd, const std::function<double()>& nowMs)
{
    const bool idle = PendingAt == PendingIn.size();
    if (idle) {
        PendingIn.truncate(0);
        PendingAt = 0;
    }
    const qsizetype had = PendingIn.size();
    for (;;) {
        const qsizetype at = PendingIn.size();
        PendingIn.resize(at + ReadBytes);
        const ssize_t n = ::read(fd, PendingIn.data() + at, size_t(ReadBytes));
        PendingIn.resize(at + qsizetype(std::max<ssize_t>(n, 0)));
        if (n == ReadBytes && PendingIn.size() - PendingAt < MaxPendingBytes)
            continue;
        if (n > 0)
            break; // a short read: the line is drained
        if (n == 0)
            return false;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN)
            return false;
        break;
    }
    // Bytes reaching an idle line start arriving now; bytes behind others
    // arrive after them.
    if (idle && PendingIn.size() > had && LineRate > 0)
        InLineMs = std::max(InLineMs, nowMs());
    return true;
}

double TSimLineIn::NextDueMs(char frameEnd) const
{
    const qsizetype left = PendingIn.size() - PendingAt;
    if (left == 0 || LineRate <= 0)
        return SimNeverMs;
    const char* from = PendingIn.constData() + PendingAt;
    const auto* end = static_cast<const char*>(std::memchr(from, frameEnd, size_t(left)));
    const qsizetype bytes = end ? end - from + 1 : left;
    return InLineMs + double(bytes) * MsPerByte();
}

TSimLineIn::TDue TSimLineIn::TakeDue(double now)
{
    TDue due;
    due.Size = PendingIn.size() - PendingAt;
    if (due.Size == 0)
        return due;
    due.StartMs = now; // without a rate every byte is there at once
    if (LineRate > 0) {
        due.MsPerByte = MsPerByte();
        // The small allowance keeps a wake-up at the computed moment from
        // coming a rounding error short of its byte.
        const double arrived = std::floor((now - InLineMs) / due.MsPerByte + 1e-6);
        due.Size = std::min(due.Size, qsizetype(std::max(0.0, arrived)));
        if (due.Size == 0)
            return due;
        due.StartMs = InLineMs;
        InLineMs += double(due.Size) * due.MsPerByte;
    }
    due.Bytes = PendingIn.constData() + PendingAt;
    PendingAt += due.Size;
    return due;
}

void TSimLineIn::GiveBack(qsizetype bytes, double msPerByte)
{
    PendingAt -= bytes;
    InLineMs -= double(bytes) * msPerByte;
}
