#include "TDeviceSimulator.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "SimCatchUp.h"
#include "SimLineIn.h"
#include "SimLineOut.h"
#include "SimOutputFiles.h"
#include "SimPort.h"
#include "SimStall.h"
#include "TSimDevice.h"

#include <atomic>

namespace {

constexpr char FrameStart = 0x1B;
constexpr char FrameEnd = 0x0D;
constexpr int MaxFrameBytes = 16384;  // a longer "frame" is garbage and dropped

enum TRequest { NoRequest, StopRequest, HangUpRequest };

} // namespace

struct TDeviceSimulator::TImpl {
    explicit TImpl(const TSimOptions& options)
        : Options(options)
        , Device(options)
        , LineIn(options.LineRate)
        , LineOut(options.LineRate, options.ChunkSize, options.ChunkDelayMs)
    {
    }

    const TSimOptions Options;
    mutable std::mutex Mutex;  // guards Device
    TSimDevice Device;

    bool Started = false;
    bool StopOnClose = false;
    std::function<void()> OnFinished;
    std::function<void(const QByteArray&)> OnFrame;
    std::atomic<bool> OffAdapter{false};
    TSimOutputFiles Files;
    TSimCatchUp CatchUp;
    std::chrono::steady_clock::time_point StartTime;
    std::thread Thread;
    std::atomic<int> Request{NoRequest};
    std::atomic<bool> Serving{false};

    TSimPort Port;
    int Wake[2] = {-1, -1};

    // State of the serving thread only.
    bool InFrame = false;
    QByteArray FrameText;
    TSimLineIn LineIn;
    TSimLineOut LineOut;
    TSimStall Stall;

    double NowMs() const
    {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - StartTime).count();
    }

    bool Launch()
    {
        if (pipe2(Wake, O_NONBLOCK | O_CLOEXEC) != 0) {
            Port.CloseLine();
            Port.ReleaseNumber();
            return false;
        }
        Started = true;
        Stall.SetLine(Port.Slave);
        StartTime = std::chrono::steady_clock::now();
        Serving = true;
        Thread = std::thread([this] { Serve(); });
        return true;
    }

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
        Port.CloseLine();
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
            if (!LineOut.Send(Port.Line, NowMs()))
                return true;
            CatchUp.Tell(LineIn.Idle(), NextOwedMs());

            const bool wantRead = !Stall.Active() && LineIn.Room();
            double deadline = Stall.Active() ? Stall.UntilMs() : LineIn.NextDueMs(FrameEnd);
            if (!LineOut.Empty() && !LineOut.Blocked())
                deadline = std::min(deadline, LineOut.DueMs());

            pollfd fds[3] = {{Wake[0], POLLIN, 0},
                             {Port.Line, short((wantRead ? POLLIN : 0) | (LineOut.Blocked() ? POLLOUT : 0)), 0},
                             {Port.Watch, POLLIN, 0}};
            const nfds_t count = Port.Watch >= 0 ? 3 : 2;
            timespec wait{};
            timespec* timeout = nullptr;
            if (deadline != SimNeverMs) {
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
                CatchUp.BeginRead();
                if (!LineIn.Receive(Port.Line, [this] { return NowMs(); }))
                    return true;
            } else if (fds[1].revents & POLLHUP) {
                return true;
            }
        }
    }

    // When the next bytes on their way out are due: at once while the line
    // takes no more, never when nothing is on its way.
    double NextOwedMs() const
    {
        if (LineOut.Empty())
            return SimNeverMs;
        return LineOut.Blocked() ? -SimNeverMs : LineOut.DueMs();
    }

    // Consumes the received bytes that the line has delivered by now. False
    // when the device hangs up.
    bool ConsumeDue(double now)
    {
        const TSimLineIn::TDue due = LineIn.TakeDue(now);
        if (due.Size == 0)
            return true;
        return Consume(due.Bytes, due.Size, now, due.StartMs, due.MsPerByte);
    }
    // Follows the flasher's opens and closes of the line. False when serving
    // is to end because the flasher closed it.
    bool WatchOpens()
    {
        Port.WatchOpens([this] { BeginSession(); });
        return !(StopOnClose && Port.ClosedAfterOpen());
    }

    // A new open of the line: nothing of an earlier session reaches it.
    void BeginSession()
    {
        tcflush(Port.Slave, TCIFLUSH);
        LineOut.Clear();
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
            // Off its adapter, the device hears nothing.
            if (!OffAdapter.load()) {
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
            LineOut.Enqueue(std::move(reply.Bytes), startMs + double(at - bytes) * msPerByte + reply.DelayMs);
            if (reply.StallMs > 0) {
                // The rest of what was received waits with the line.
                LineIn.GiveBack(end - at, msPerByte);
                Stall.Begin(reply.StallMs, now);
                return true;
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
    if (Impl->Started || !Impl->Port.OpenPty())
        return false;
    return Impl->Launch();
}

bool TDeviceSimulator::Attach(const QString& ttyPath)
{
    if (Impl->Started || !Impl->Port.OpenTty(ttyPath))
        return false;
    return Impl->Launch();
}

QString TDeviceSimulator::PortPath() const { return Impl->Port.Path; }

void TDeviceSimulator::Stop()
{
    if (!Impl->Started)
        return;
    Impl->EndServing(StopRequest);
    Impl->Port.ReleaseNumber();
    CloseFd(Impl->Wake[0]);
    CloseFd(Impl->Wake[1]);
    Impl->WriteFiles();
}

void TDeviceSimulator::HangUp() { Impl->EndServing(HangUpRequest); }

bool TDeviceSimulator::Running() const { return Impl->Serving; }

void TDeviceSimulator::SetStopOnClose(bool stopOnClose) { Impl->StopOnClose = stopOnClose; }

void TDeviceSimulator::SetOnFinished(std::function<void()> onFinished) { Impl->OnFinished = std::move(onFinished); }

void TDeviceSimulator::TakeOff() { Impl->OffAdapter.store(true); }

void TDeviceSimulator::PutBack() { Impl->OffAdapter.store(false); }

void TDeviceSimulator::SetOnFrame(std::function<void(const QByteArray&)> onFrame) { Impl->OnFrame = std::move(onFrame); }

void TDeviceSimulator::SetOnProgress(std::function<void()> onProgress)
{
    Impl->CatchUp.SetOnChange(std::move(onProgress));
}

bool TDeviceSimulator::CaughtUp(std::chrono::steady_clock::time_point until) const
{
    // Once serving has ended nothing more comes. (The line may close just
    // after this look: then nothing more comes either.)
    if (!Impl->Serving)
        return true;
    const double untilMs = std::chrono::duration<double, std::milli>(until - Impl->StartTime).count();
    return Impl->CatchUp.CaughtUp(untilMs, Impl->Port.Line, Impl->Port.Slave);
}

int TDeviceSimulator::OpenCount() const { return Impl->Port.Opens; }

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
