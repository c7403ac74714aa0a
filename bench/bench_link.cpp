// What a reply wait costs: the CPU time of an idle 250 ms wait (the wait
// sleeps in the event loop), and the delay from the last byte of a reply
// landing on the line to WaitReply returning.
#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "PtyPair.h"
#include "TDeviceSimulator.h"
#include "link/TLink.h"
#include "platform/TQtSerialPort.h"

namespace {
double NowUs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
}

double ThreadCpuMs()
{
    rusage usage {};
    getrusage(RUSAGE_THREAD, &usage);
    return (double(usage.ru_utime.tv_sec) + double(usage.ru_stime.tv_sec)) * 1e3
        + (double(usage.ru_utime.tv_usec) + double(usage.ru_stime.tv_usec)) / 1e3;
}

double Percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values.at(size_t(fraction * double(values.size() - 1)));
}

// A far end that answers every frame with a two-byte status at once and
// notes the time just before it hands the reply to the line.
class TStampingResponder {
public:
    bool Start()
    {
        TPtyPair pair;
        if (!pair.Open() || pipe(StopPipe) != 0)
            return false;
        Master = pair.Master;
        // Held open so that the line stays up while the flasher has it closed.
        HeldSlave = pair.Slave;
        Path = pair.PortPath;
        Thread = std::thread([this] { Serve(); });
        return true;
    }
    ~TStampingResponder()
    {
        if (Thread.joinable()) {
            (void)!write(StopPipe[1], "x", 1);
            Thread.join();
        }
        for (int fd : { Master, HeldSlave, StopPipe[0], StopPipe[1] })
            if (fd >= 0)
                close(fd);
    }
    QString Path;
    std::atomic<double> LastReplyUs { 0 };

private:
    void Serve()
    {
        for (;;) {
            pollfd fds[2] = { { Master, POLLIN, 0 }, { StopPipe[0], POLLIN, 0 } };
            if (poll(fds, 2, -1) < 0 || fds[1].revents)
                return;
            char buffer[256];
            const ssize_t n = read(Master, buffer, sizeof buffer);
            if (n <= 0)
                return;
            for (ssize_t i = 0; i < n; ++i) {
                if (buffer[i] != 0x0D)
                    continue;
                LastReplyUs.store(NowUs());
                (void)!write(Master, "AC", 2);
            }
        }
    }
    int Master = -1;
    int HeldSlave = -1;
    int StopPipe[2] = { -1, -1 };
    std::thread Thread;
};

std::unique_ptr<TLink> OpenLink(const QString& path)
{
    auto link = std::make_unique<TLink>(std::make_unique<TQtSerialPort>());
    if (!link->Port().Open(path, link->BaudRate())) {
        std::fprintf(
            stderr, "cannot open %s: %s\n", qPrintable(path), qPrintable(link->Port().ErrorString()));
        return nullptr;
    }
    return link;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr int IdleWaits = 8;
    constexpr int Replies = 300;

    // 1. Idle waits against a simulated device that has gone silent.
    TSimOptions silent;
    silent.SilentAfterFrames = 0;
    TDeviceSimulator sim(silent);
    if (!sim.Start())
        return 1;
    auto link = OpenLink(sim.PortPath());
    if (!link)
        return 1;
    std::vector<double> idleCpu;
    for (int i = 0; i < IdleWaits; ++i) {
        const double before = ThreadCpuMs();
        link->SendCommand("n", 0);
        idleCpu.push_back(ThreadCpuMs() - before);
    }
    link.reset();
    sim.Stop();

    // 2. Round trips of "c" against the simulated device, as the probe makes them.
    TDeviceSimulator device;
    if (!device.Start())
        return 1;
    link = OpenLink(device.PortPath());
    if (!link)
        return 1;
    std::vector<double> roundTrip;
    for (int i = 0; i < Replies; ++i) {
        const double start = NowUs();
        if (!link->SendCommand("c", 2)) {
            std::fprintf(stderr, "no status from the simulated device\n");
            return 1;
        }
        roundTrip.push_back(NowUs() - start);
    }
    link.reset();
    device.Stop();

    // 3. From the reply's last byte handed to the line to WaitReply returning.
    TStampingResponder responder;
    if (!responder.Start())
        return 1;
    link = OpenLink(responder.Path);
    if (!link)
        return 1;
    std::vector<double> landing;
    for (int i = 0; i < Replies; ++i) {
        if (!link->SendCommand("c", 2)) {
            std::fprintf(stderr, "no reply from the responder\n");
            return 1;
        }
        landing.push_back(NowUs() - responder.LastReplyUs.load());
    }

    std::printf("bench_link\n");
    std::printf("  idle 250 ms reply wait, CPU time of the waiting thread: median %.3f ms, max %.3f ms "
                "(%d waits; target < 2 ms)\n",
        Percentile(idleCpu, 0.5), Percentile(idleCpu, 1.0), IdleWaits);
    std::printf("  reply landed -> WaitReply returned: median %.1f us, p90 %.1f us, max %.1f us "
                "(%d replies of 2 bytes; target < 1 ms)\n",
        Percentile(landing, 0.5), Percentile(landing, 0.9), Percentile(landing, 1.0), Replies);
    std::printf(
        "  \"c\" round trip against talyn-sim over a pty: median %.1f us, p90 %.1f us (%d commands)\n",
        Percentile(roundTrip, 0.5), Percentile(roundTrip, 0.9), Replies);
    return 0;
}
