#include "TDeviceSimulator.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <limits>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "PtyPair.h"
#include "SimOutputFiles.h"
#include "SimStall.h"
#include "TSimDevice.h"

namespace {

constexpr char FrameStart = 0x1B;
constexpr char FrameEnd = 0x0D;
constexpr int MaxFrameBytes = 16384;  // a longer "frame" is garbage and dropped
constexpr int ReadBytes = 4096;
constexpr qsizetype MaxPendingBytes = 65536;  // received and not yet consumed: stop reading past this
constexpr double Never = std::numeric_limits<double>::infinity();

void CloseFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// One piece of a reply on its way out.
struct TPiece {
    QByteArray Data;
    bool First;         // first piece of a reply: may go from EnqueuedMs on
    double EnqueuedMs;
    double GapMs;       // later pieces: pause after the previous piece
};

enum TRequest { NoRequest, StopRequest, HangUpRequest };

} // namespace

struct TDeviceSimulator::TImpl {
    explicit TImpl(const TSimOptions& options)
        : Options(options)
        , Device(options)
        , RateChunk(options.LineRate > 0 ? std::max(1, options.LineRate / 1000) : ReadBytes)
    {
    }

    const TSimOptions Options;
    mutable std::mutex Mutex;  // guards Device
    TSimDevice Device;

    bool Started = false;
    bool Attached = false;
    bool StopOnClose = false;
    std::function<void()> OnFinished;
    std::function<void(const QByteArray&)> OnFrame;
    QString Path;
    TSimOutputFiles Files;
    std::chrono::steady_clock::time_point StartTime;
    std::thread Thread;
    std::atomic<int> Request{NoRequest};
    std::atomic<bool> Serving{false};
    std::atomic<int> Opens{0};

    int Line = -1;   // the pty master, or the attached tty
    int Slave = -1;  // held open: no hang-up between the flasher's opens (see ReleaseNumber)
    int Watch = -1;  // inotify on the slave's path: tells when the flasher opens and closes
    int Wake[2] = {-1, -1};

    // State of the serving thread only.
    const int RateChunk;  // bytes per step of the line-rate clock (about 1 ms of the line)
    int OpenNow = 0;
    bool InFrame = false;
    QByteArray FrameText;
    QByteArray PendingIn;    // read from the line; consumed as the line-rate clock allows
    qsizetype PendingAt = 0;  // bytes of PendingIn already consumed
    double InLineMs = 0;     // with a line rate: when the last consumed byte had arrived
    std::deque<TPiece> Out;
    int OutOffset = 0;      // bytes of Out.front() already written
    int ChunkLen = 0;       // the scheduled chunk of Out.front() (0: none scheduled)
    int ChunkWritten = 0;
    double ChunkDueMs = 0;
    double LineFreeMs = 0;  // the outgoing line is busy until then
    double PrevPieceEndMs = 0;
    bool OutBlocked = false;  // the line took less than offered: wait until it is writable
    TSimStall Stall;

    double NowMs() const
    {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - StartTime).count();
    }

    bool OpenPty()
    {
        TPtyPair pair;
        if (!pair.Open(O_NONBLOCK | O_CLOEXEC))
            return false;
        Line = pair.Master;
        Slave = pair.Slave;
        Stall.SetLine(Slave);
        Path = pair.PortPath;
        const QByteArray name = Path.toLocal8Bit();
        // Without the watch the device still serves; it only cannot tell a re-open.
        Watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (Watch >= 0 && inotify_add_watch(Watch, name.constData(), IN_OPEN | IN_CLOSE) < 0)
            CloseFd(Watch);
        return true;
    }

    bool OpenTty(const QString& path)
    {
        Line = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (Line < 0)
            return false;
        if (!isatty(Line)) {
            CloseFd(Line);
            return false;
        }
        MakeRawLine(Line);
#ifdef B1000000
        // An attached line runs at the real device's speed.
        termios settings{};
        if (tcgetattr(Line, &settings) == 0) {
            cfsetspeed(&settings, B1000000);
            tcsetattr(Line, TCSANOW, &settings);
        }
#endif
        Path = path;
        Attached = true;
        return true;
    }

    bool Launch()
    {
        if (pipe2(Wake, O_NONBLOCK | O_CLOEXEC) != 0) {
            CloseLine();
            ReleaseNumber();
            return false;
        }
        Started = true;
        StartTime = std::chrono::steady_clock::now();
        Serving = true;
        Thread = std::thread([this] { Serve(); });
        return true;
    }

    void CloseLine()
    {
        CloseFd(Watch);
        CloseFd(Line);
    }

    // The pseudo-terminal's number stays taken while its slave is open, even
    // after the master has closed and the path has gone. The slave is held
    // until the simulator ends, so that a flasher that looks for this device
    // again after it hung up finds the path missing, as with a pulled
    // adapter, and never another simulator given the same number.
    void ReleaseNumber() { CloseFd(Slave); }

    // Asks the serving thread to end, and waits for it.
    void EndServing(TRequest request)
    {
        if (!Thread.joinable())
            return;
        int expected = NoRequest;
        Request.compare_exchange_strong(expected, request);
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(Wake[1], &byte, 1);
        Thread.join();
    }

    void Serve()
    {
        const bool byItself = ServeLoop();
        // Not serving any more before the line closes, so whoever sees the
        // hang-up also sees the device stopped.
        Serving = false;
        CloseLine();
        if (byItself && OnFinished)
            OnFinished();
    }

    // True when serving ended by itself, false when asked to end.
    bool ServeLoop()
    {
        for (;;) {
            if (Request != NoRequest)
                return false;
            if (!WatchOpens())
                return true;
            const bool stalled = Stall.Check(NowMs());
            if (!stalled && !ConsumeDue(NowMs()))
                return true;  // the device hangs up
            if (!Send(NowMs()))
                return true;

            const bool wantRead = !Stall.Active() && PendingIn.size() - PendingAt < MaxPendingBytes;
            double deadline = Stall.Active() ? Stall.UntilMs() : NextInMs();
            if (!Out.empty() && !OutBlocked)
                deadline = std::min(deadline, ChunkDueMs);

            pollfd fds[3] = {{Wake[0], POLLIN, 0},
                             {Line, short((wantRead ? POLLIN : 0) | (OutBlocked ? POLLOUT : 0)), 0},
                             {Watch, POLLIN, 0}};
            const nfds_t count = Watch >= 0 ? 3 : 2;
            timespec wait{};
            timespec* timeout = nullptr;
            if (deadline != Never) {
                const double ms = std::max(0.0, deadline - NowMs());
                wait.tv_sec = time_t(ms / 1000);
                wait.tv_nsec = long(std::fmod(ms, 1000.0) * 1e6);
                timeout = &wait;
            }
            if (ppoll(fds, count, timeout, nullptr) < 0) {
                if (errno == EINTR)
                    continue;
                return true;
            }
            // Only an attached tty can end this way: the pty's slave is held open.
            if (fds[1].revents & (POLLERR | POLLNVAL))
                return true;
            if (wantRead && (fds[1].revents & (POLLIN | POLLHUP))) {
                if (!Receive())
                    return true;
            } else if (fds[1].revents & POLLHUP) {
                return true;
            }
        }
    }

    double MsPerByte() const { return 1000.0 / Options.LineRate; }

    // Reads everything the line holds. False when the line has ended.
    bool Receive()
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
            const ssize_t n = ::read(Line, PendingIn.data() + at, size_t(ReadBytes));
            PendingIn.resize(at + qsizetype(std::max<ssize_t>(n, 0)));
            if (n == ReadBytes && PendingIn.size() - PendingAt < MaxPendingBytes)
                continue;
            if (n > 0)
                break;  // a short read: the line is drained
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
        if (idle && PendingIn.size() > had && Options.LineRate > 0)
            InLineMs = std::max(InLineMs, NowMs());
        return true;
    }

    // When the next received frame is complete on the line: its CR has
    // arrived (or, without one, all that was received). Never when nothing
    // waits or the line has no rate (then everything is consumed at once).
    double NextInMs() const
    {
        const qsizetype left = PendingIn.size() - PendingAt;
        if (left == 0 || Options.LineRate <= 0)
            return Never;
        const char* from = PendingIn.constData() + PendingAt;
        const auto* cr = static_cast<const char*>(std::memchr(from, FrameEnd, size_t(left)));
        const qsizetype bytes = cr ? cr - from + 1 : left;
        return InLineMs + double(bytes) * MsPerByte();
    }

    // Consumes the received bytes that the line has delivered by now: a byte
    // budget on the line's clock, so a late wake-up catches up on every byte
    // that arrived meanwhile and lateness never adds up. False when the
    // device hangs up.
    bool ConsumeDue(double now)
    {
        qsizetype due = PendingIn.size() - PendingAt;
        if (due == 0)
            return true;
        double startMs = now;  // without a rate every byte is there at once
        double msPerByte = 0;
        if (Options.LineRate > 0) {
            msPerByte = MsPerByte();
            // The small allowance keeps a wake-up at the computed moment from
            // coming a rounding error short of its byte.
            const double arrived = std::floor((now - InLineMs) / msPerByte + 1e-6);
            due = std::min(due, qsizetype(std::max(0.0, arrived)));
            if (due == 0)
                return true;
            startMs = InLineMs;
            InLineMs += double(due) * msPerByte;
        }
        const char* bytes = PendingIn.constData() + PendingAt;
        PendingAt += due;
        return Consume(bytes, due, now, startMs, msPerByte);
    }
    // Follows the flasher's opens and closes of the line. False when serving
    // is to end because the flasher closed it.
    bool WatchOpens()
    {
        if (Watch < 0)
            return true;
        alignas(inotify_event) char buffer[4096];
        ssize_t n;
        while ((n = ::read(Watch, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // Only the first open of a free line starts a session: another
                // program opening a line that is held (a search probing it and
                // finding it locked) never disturbs the conversation on it.
                if (event->mask & IN_OPEN) {
                    ++Opens;
                    if (OpenNow++ == 0)
                        BeginSession();
                }
                if (event->mask & IN_CLOSE) {
                    OpenNow = std::max(0, OpenNow - 1);
                    if (OpenNow == 0)
                        ioctl(Slave, TIOCNXCL);  // a flasher that died may have left the line exclusive
                }
                at += ssize_t(sizeof(inotify_event)) + event->len;
            }
        }
        return !(StopOnClose && Opens > 0 && OpenNow == 0);
    }

    // A new open of the line: nothing of an earlier session reaches it.
    void BeginSession()
    {
        tcflush(Slave, TCIFLUSH);
        Out.clear();
        OutOffset = ChunkLen = ChunkWritten = 0;
        OutBlocked = false;
        InFrame = false;
        FrameText.clear();
        std::lock_guard<std::mutex> lock(Mutex);
        Device.NewSession();
    }

    // Splits received bytes into frames and answers them; a reply may go
    // from the moment its frame's CR arrived (startMs + msPerByte for every
    // byte up to it). False when the device hangs up.
    bool Consume(const char* bytes, qsizetype size, double now, double startMs, double msPerByte)
    {
        const char* at = bytes;
        const char* const end = bytes + size;
        while (at < end) {
            if (!InFrame) {
                at = static_cast<const char*>(std::memchr(at, FrameStart, size_t(end - at)));
                if (!at)
                    break;
                ++at;
                InFrame = true;
                FrameText.clear();
                continue;
            }
            // The frame's text runs to its CR, or to an ESC that starts it anew.
            const char* stop = static_cast<const char*>(std::memchr(at, FrameEnd, size_t(end - at)));
            if (const void* esc = std::memchr(at, FrameStart, size_t((stop ? stop : end) - at)))
                stop = static_cast<const char*>(esc);
            const qsizetype span = (stop ? stop : end) - at;
            if (FrameText.size() + span > MaxFrameBytes) {
                InFrame = false;  // garbage: dropped up to the next ESC
                at += span;
                continue;
            }
            FrameText.append(at, span);
            at += span;
            if (!stop)
                break;
            ++at;
            if (*stop == FrameStart) {
                FrameText.clear();
                continue;
            }
            InFrame = false;
            TSimReply reply;
            {
                std::lock_guard<std::mutex> lock(Mutex);
                reply = Device.Handle(FrameText, now);
            }
            if (OnFrame)
                OnFrame(FrameText);
            if (reply.HangUp) {
                // Without power the device holds what it held; nothing changes it any more.
                if (reply.PowerCut)
                    WriteFiles();
                return false;
            }
            Enqueue(std::move(reply.Bytes), startMs + double(at - bytes) * msPerByte + reply.DelayMs);
            if (reply.StallMs > 0) {
                // The rest of what was received waits with the line.
                PendingAt -= end - at;
                InLineMs -= double(end - at) * msPerByte;
                Stall.Begin(reply.StallMs, now);
                return true;
            }
        }
        return true;
    }

    void Enqueue(QByteArray&& reply, double now)
    {
        if (reply.isEmpty())
            return;
        if (Options.ChunkSize <= 0 || Options.ChunkSize >= reply.size()) {
            Out.push_back({std::move(reply), true, now, double(Options.ChunkDelayMs)});
            return;
        }
        for (int at = 0; at < reply.size(); at += Options.ChunkSize)
            Out.push_back({reply.mid(at, Options.ChunkSize), at == 0, now, double(Options.ChunkDelayMs)});
    }

    // Hands to the line every chunk whose time has come. False when the line
    // refuses bytes for good.
    bool Send(double now)
    {
        while (!Out.empty()) {
            const TPiece& piece = Out.front();
            if (ChunkLen == 0) {
                const double earliest = OutOffset > 0 ? LineFreeMs
                                        : piece.First ? piece.EnqueuedMs
                                                      : PrevPieceEndMs + piece.GapMs;
                ChunkLen = std::min(int(piece.Data.size()) - OutOffset,
                                    Options.LineRate > 0 ? RateChunk : int(piece.Data.size()));
                ChunkWritten = 0;
                ChunkDueMs = std::max(LineFreeMs, earliest)
                             + (Options.LineRate > 0 ? double(ChunkLen) * 1000.0 / Options.LineRate : 0.0);
            }
            if (now < ChunkDueMs)
                return true;
            const ssize_t n = ::write(Line, piece.Data.constData() + OutOffset + ChunkWritten,
                                      size_t(ChunkLen - ChunkWritten));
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

    void WriteFiles()
    {
        std::lock_guard<std::mutex> lock(Mutex);
        Files.Write(Device);
    }
};

TDeviceSimulator::TDeviceSimulator(TSimOptions options)
    : Impl(std::make_unique<TImpl>(options))
{
}

TDeviceSimulator::~TDeviceSimulator() { Stop(); }

bool TDeviceSimulator::Start()
{
    if (Impl->Started || !Impl->OpenPty())
        return false;
    return Impl->Launch();
}

bool TDeviceSimulator::Attach(const QString& ttyPath)
{
    if (Impl->Started || !Impl->OpenTty(ttyPath))
        return false;
    return Impl->Launch();
}

QString TDeviceSimulator::PortPath() const { return Impl->Path; }

void TDeviceSimulator::Stop()
{
    if (!Impl->Started)
        return;
    Impl->EndServing(StopRequest);
    Impl->ReleaseNumber();
    CloseFd(Impl->Wake[0]);
    CloseFd(Impl->Wake[1]);
    Impl->WriteFiles();
}

void TDeviceSimulator::HangUp() { Impl->EndServing(HangUpRequest); }

bool TDeviceSimulator::Running() const { return Impl->Serving; }

void TDeviceSimulator::SetStopOnClose(bool stopOnClose) { Impl->StopOnClose = stopOnClose; }

void TDeviceSimulator::SetOnFinished(std::function<void()> onFinished) { Impl->OnFinished = std::move(onFinished); }

void TDeviceSimulator::SetOnFrame(std::function<void(const QByteArray&)> onFrame) { Impl->OnFrame = std::move(onFrame); }

int TDeviceSimulator::OpenCount() const { return Impl->Opens; }

QByteArray TDeviceSimulator::Firmware() const
{
    std::lock_guard<std::mutex> lock(Impl->Mutex);
    return Impl->Device.Firmware();
}

std::map<int, QByteArray> TDeviceSimulator::Pages() const
{
    std::lock_guard<std::mutex> lock(Impl->Mutex);
    return Impl->Device.Pages();
}

bool TDeviceSimulator::FirmwareWhole() const
{
    std::lock_guard<std::mutex> lock(Impl->Mutex);
    return Impl->Device.FirmwareWhole();
}

int TDeviceSimulator::PageSize() const { return Impl->Device.PageSize(); }

std::vector<TSimFrame> TDeviceSimulator::Trace() const
{
    std::lock_guard<std::mutex> lock(Impl->Mutex);
    return Impl->Device.Trace();
}

int TDeviceSimulator::TotalFrameCount() const
{
    std::lock_guard<std::mutex> lock(Impl->Mutex);
    return Impl->Device.TotalFrameCount();
}

int TDeviceSimulator::FrameCount(const QByteArray& command) const
{
    std::lock_guard<std::mutex> lock(Impl->Mutex);
    return Impl->Device.FrameCount(command);
}

bool TDeviceSimulator::InBootLoader() const
{
    std::lock_guard<std::mutex> lock(Impl->Mutex);
    return Impl->Device.InBootLoader();
}

void TDeviceSimulator::SetOutputFiles(const QString& firmwarePath, const QString& flashPath,
                                      const QString& tracePath)
{
    Impl->Files.FirmwarePath = firmwarePath;
    Impl->Files.FlashPath = flashPath;
    Impl->Files.TracePath = tracePath;
}

void TDeviceSimulator::SetStateFile(const QString& statePath) { Impl->Files.StatePath = statePath; }
