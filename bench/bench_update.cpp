// A full update (firmware of 445 blocks, 16 Mbit of media in 528-byte pages)
// against the simulated device over a pseudo-terminal:
//   (a) unthrottled: pages per second and host time per page, beside the
//       floor, a bare pty exchange of the same bytes with a minimal responder;
//   (b) at the simulator's line rate of 100,000 bytes/s: the measured time
//       beside the least the line and the fixed waits allow, and the CPU
//       time the process spent meanwhile.
// Usage: bench_update [--pages N] [--repeat N] [--line-pages N] [--no-line]
#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <termios.h>
#include <thread>
#include <time.h>
#include <unistd.h>

#include "PackageWriter.h"
#include "PtyPair.h"
#include "TDeviceSimulator.h"
#include "link/TDeviceFinder.h"
#include "link/TLink.h"
#include "update/TUpdateSession.h"
#include "link/Protocol.h"
#include "view/TOperatorView.h"

namespace {
using TClock = std::chrono::steady_clock;

constexpr int Density = 0x2C;  // 16 Mbit, 528-byte pages
constexpr int PageBytes = 528;
constexpr int FullChipPages = 4096;
constexpr int FirmwareBytes = 445 * FirmwareBlockSize;  // 30,705
constexpr int LineRate = 100000;

double Seconds(TClock::duration d) { return std::chrono::duration<double>(d).count(); }

double ThreadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto tv = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return tv(usage.ru_utime) + tv(usage.ru_stime);
}

// Keeps nothing but the log (shown when a run fails) and the page loop's times.
class TBenchView : public TOperatorView {
public:
    void AddLine(const QString& line) override { Lines << line; }
    void ClearLog() override { Lines.clear(); }
    void SetProgressMaximum(int) override {}
    void SetProgressPosition(int position) override { Position = position; }
    int ProgressPosition() const override { return Position; }
    void StepProgress() override
    {
        ++Position;
        if (InPages) {
            PagesEnd = TClock::now();
            PagesCpuEnd = ThreadCpuSeconds();
            PagesProcessCpuEnd = ProcessCpuSeconds();
        }
    }
    void DescribeProgress(const QString& unit, int) override
    {
        InPages = unit == QLatin1String("pages");
        if (InPages) {
            PagesBegin = TClock::now();
            PagesCpuBegin = ThreadCpuSeconds();
            PagesProcessCpuBegin = ProcessCpuSeconds();
        }
    }
    void ShowErrorBox(const QString& text) override { Lines << QStringLiteral("[box] ") + text; }
    void SetCaption(const QString&) override {}
    bool CommandEnabled(int command) const override { return Enabled[size_t(command)]; }
    void SetCommandEnabled(int command, bool enabled) override { Enabled[size_t(command)] = enabled; }

    QStringList Lines;
    int Position = 0;
    bool InPages = false;
    TClock::time_point PagesBegin, PagesEnd;
    double PagesCpuBegin = 0, PagesCpuEnd = 0;
    double PagesProcessCpuBegin = 0, PagesProcessCpuEnd = 0;
    std::array<bool, 4> Enabled{false, true, true, false};
};

struct TRun {
    bool Ok = false;
    double TotalSeconds = 0;
    double PageLoopSeconds = 0;
    double PageLoopCpuSeconds = 0;  // the main thread's, in the page loop
    double PageLoopProcessCpuSeconds = 0;
    double ProcessCpuSeconds = 0;   // everything, the simulator's thread included
    double MainCpuSeconds = 0;
};

TRun RunFullUpdate(const QString& package, const TSimOptions& options)
{
    TRun run;
    TDeviceSimulator sim(options);
    if (!sim.Start()) {
        std::fprintf(stderr, "cannot start the simulator\n");
        return run;
    }
    TBenchView view;
    TUpdateSession session(view);
    session.Finder().SetPortName(sim.PortPath());
    session.Finder().SetPortList([] { return QStringList(); });
    if (!session.OpenPackage(package)) {
        std::fprintf(stderr, "%s\n", qPrintable(view.Lines.join('\n')));
        return run;
    }
    const double cpu0 = ProcessCpuSeconds(), main0 = ThreadCpuSeconds();
    const auto t0 = TClock::now();
    run.Ok = session.FullUpdateCommand();
    run.TotalSeconds = Seconds(TClock::now() - t0);
    run.ProcessCpuSeconds = ProcessCpuSeconds() - cpu0;
    run.MainCpuSeconds = ThreadCpuSeconds() - main0;
    run.PageLoopSeconds = Seconds(view.PagesEnd - view.PagesBegin);
    run.PageLoopCpuSeconds = view.PagesCpuEnd - view.PagesCpuBegin;
    run.PageLoopProcessCpuSeconds = view.PagesProcessCpuEnd - view.PagesProcessCpuBegin;
    if (!run.Ok) std::fprintf(stderr, "update failed:\n%s\n", qPrintable(view.Lines.join('\n')));
    return run;
}

// --- The floor: the same bytes over a bare pty with a minimal responder ---

// Moves all size bytes with read or write, whatever pieces the pty takes.
template <typename TBytes, typename TIo>
bool TransferAll(TIo io, int fd, TBytes* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = io(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}
bool WriteAll(int fd, const char* data, size_t size) { return TransferAll(::write, fd, data, size); }
bool ReadExactly(int fd, char* data, size_t size) { return TransferAll(::read, fd, data, size); }

// Seconds per page of: write the 1,067-byte "w" frame, read the CR; write
// the 11-byte "r" frame, read 1,056 bytes.
double FloorSecondsPerPage(int pages)
{
    TPtyPair pair;
    if (!pair.Open()) return -1;
    const int master = pair.Master;
    const int slave = pair.Slave;

    const QByteArray write = '\x1b' + QByteArray(2 * (PageHeaderSize + PageBytes) + 1, 'A') + '\r';
    const QByteArray read = "\x1br00000210\r";
    const QByteArray readBack(2 * PageBytes, 'F');
    const QByteArray done("\r");

    // Answers each frame as soon as its CR is in: a long frame with CR, a short one with the page.
    std::thread responder([&] {
        QByteArray pending;
        char buffer[4096];
        for (int answered = 0; answered < 2 * pages;) {
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n <= 0) return;
            pending.append(buffer, int(n));
            int end;
            while ((end = pending.indexOf('\r')) >= 0) {
                const QByteArray& reply = end + 1 > read.size() ? done : readBack;
                if (!WriteAll(master, reply.constData(), size_t(reply.size()))) return;
                pending.remove(0, end + 1);
                ++answered;
            }
        }
    });

    QByteArray reply(readBack.size(), '\0');
    const auto t0 = TClock::now();
    bool ok = true;
    for (int p = 0; p < pages && ok; ++p)
        ok = WriteAll(slave, write.constData(), size_t(write.size())) && ReadExactly(slave, reply.data(), 1) &&
             WriteAll(slave, read.constData(), size_t(read.size())) &&
             ReadExactly(slave, reply.data(), size_t(readBack.size()));
    const double seconds = Seconds(TClock::now() - t0);
    responder.join();
    ::close(slave);
    ::close(master);
    return ok ? seconds / pages : -1;
}

// --- The least a line-limited update can take ---

struct TLineMinimum {
    qint64 Bytes = 0;      // bytes both ways outside the fixed waits
    int FixedMs = 0;       // waits that always run out, and pauses
};

// The exchanges of a successful full update of a device found on its saved
// port in application mode. Commands answered with any length ("n" in the
// probe, the information query and the firmware step; "X") always cost the
// whole reply wait, which covers their bytes; every other exchange costs its
// bytes on the line.
TLineMinimum LineMinimum(int blocks, int pages)
{
    const auto frame = [](int text) { return qint64(text) + 2; };  // ESC text CR
    TLineMinimum m;
    const TDeviceTimings device;
    const int wait = device.ReplyTimeoutMs;
    m.FixedMs += device.SearchPauseMs;
    m.Bytes += frame(6) + 1 + frame(1) + 2;  // probe: PFLASH, c
    m.FixedMs += wait;                       // probe: n
    m.FixedMs += 3 * wait;                   // information: n, v, d
    m.Bytes += frame(6) + 1 + frame(1) + 1 + frame(1) + 3;  // firmware: PFLASH, B, L
    m.FixedMs += wait;                                      // firmware: n
    m.Bytes += qint64(blocks) * (frame(1 + 2 * (FirmwareBlockSize + 1)) + 1);
    m.FixedMs += wait + device.LeaveBootLoaderPauseMs;  // "X", pause
    m.FixedMs += device.StepPauseMs;
    m.FixedMs += wait;                                      // media: X
    m.Bytes += frame(6) + 1 + frame(1) + 7 + frame(1) + 2;  // media: PFLASH, n, c
    m.Bytes += qint64(pages) *
               (frame(1 + 2 * (PageHeaderSize + PageBytes)) + 1 + frame(1 + 2 * PageHeaderSize) + 2 * PageBytes);
    m.FixedMs += device.StepPauseMs;
    m.FixedMs += device.DisconnectPauseMs;  // the release
    return m;
}

QString MakePackage(const QTemporaryDir& dir, int pages)
{
    const QString path = dir.filePath(QStringLiteral("bench-%1.fwp").arg(pages));
    QString error;
    if (!WritePackage(path, SamplePackage(Density, FirmwareBytes, pages * PageBytes, 1), &error)) {
        std::fprintf(stderr, "cannot write the package: %s\n", qPrintable(error));
        return {};
    }
    return path;
}

int Argument(const QStringList& args, const QString& name, int def)
{
    const int i = int(args.indexOf(name));
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1).toInt() : def;
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int pages = Argument(args, QStringLiteral("--pages"), FullChipPages);
    const int linePages = Argument(args, QStringLiteral("--line-pages"), FullChipPages);
    const bool line = !args.contains(QStringLiteral("--no-line"));
    const int repeat = std::max(1, Argument(args, QStringLiteral("--repeat"), 3));
    const int blocks = FirmwareBytes / FirmwareBlockSize;

    QTemporaryDir dir;
    const QString package = MakePackage(dir, pages);
    if (package.isEmpty()) return 1;

    // Other work on the machine delays every wake-up of the line's two ends:
    // say how busy it was.
    double load[1] = {0};
    getloadavg(load, 1);
    std::printf("bench_update: firmware %d bytes (%d blocks), media %d pages of %d bytes; %d CPUs, load %.2f\n",
                FirmwareBytes, blocks, pages, PageBytes, int(sysconf(_SC_NPROCESSORS_ONLN)), load[0]);

    // (a) unthrottled. The machine may be shared: each side is run `repeat`
    // times, interleaved, and the best run of each is compared.
    TRun fast;
    double floor = -1;
    for (int run = 0; run < repeat; ++run) {
        const TRun one = RunFullUpdate(package, TSimOptions{});
        if (!one.Ok) return 1;
        if (run == 0 || one.PageLoopSeconds < fast.PageLoopSeconds) fast = one;
        const double bare = FloorSecondsPerPage(pages);
        if (bare <= 0) {
            std::fprintf(stderr, "the bare pty exchange failed\n");
            return 1;
        }
        if (floor < 0 || bare < floor) floor = bare;
    }
    const double perPage = fast.PageLoopSeconds / pages;
    std::printf("(a) unthrottled, best of %d: full update %.3f s; pages %.3f s: %.0f pages/s, %.1f us per page "
                "(CPU per page: main thread %.1f us, process %.1f us)\n",
                repeat, fast.TotalSeconds, fast.PageLoopSeconds, pages / fast.PageLoopSeconds, perPage * 1e6,
                fast.PageLoopCpuSeconds / pages * 1e6, fast.PageLoopProcessCpuSeconds / pages * 1e6);
    std::printf("    floor, bare pty exchange of the same bytes: %.1f us per page; ratio %.2f (target <= 2)\n",
                floor * 1e6, perPage / floor);

    if (!line) return 0;
    // (b) line-limited
    const QString linePackage = linePages == pages ? package : MakePackage(dir, linePages);
    if (linePackage.isEmpty()) return 1;
    TSimOptions limited;
    limited.LineRate = LineRate;
    const TRun slow = RunFullUpdate(linePackage, limited);
    if (!slow.Ok) return 1;
    const TLineMinimum m = LineMinimum(blocks, linePages);
    const double minimum = double(m.Bytes) / LineRate + m.FixedMs / 1000.0;
    std::printf("(b) at %d bytes/s, %d pages: measured %.3f s; minimum %.3f s (%lld bytes on the line, %d ms of "
                "fixed waits and pauses); ratio %.4f (target <= 1.03)\n",
                LineRate, linePages, slow.TotalSeconds, minimum, static_cast<long long>(m.Bytes), m.FixedMs,
                slow.TotalSeconds / minimum);
    std::printf("    CPU during (b): process %.3f s (%.1f %% of the time), main thread %.3f s, other threads (the simulator) %.3f s\n",
                slow.ProcessCpuSeconds, 100.0 * slow.ProcessCpuSeconds / slow.TotalSeconds, slow.MainCpuSeconds,
                slow.ProcessCpuSeconds - slow.MainCpuSeconds);
    return 0;
}
