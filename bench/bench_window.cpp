// How long the window's thread is held while the window runs a full update
// (firmware blocks and media pages) against the simulated device at the line
// rate of 100,000 bytes/s: a 1 ms tick on the window's thread is timed, and
// the longest gap between two ticks is printed. On a busy machine a gap also
// holds the time the thread waited for a processor; the kernel counts that
// (/proc/thread-self/schedstat), and a gap less that wait is the time the
// program itself held its window. When the window ran its commands on its own
// thread, the pauses after the boot loader's "X" and between the steps
// (200 + 250 ms) held it for 450 ms at a time.
// Usage: bench_window [--blocks N] [--pages N]
#include <QApplication>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "PackageWriter.h"
#include "TDeviceSimulator.h"
#include "app/TMainForm.h"
#include "link/Protocol.h"

namespace {
using TClock = std::chrono::steady_clock;

double Ms(TClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// How long this thread has waited for a processor so far, in ms.
double RunQueueWaitMs()
{
    std::ifstream stat("/proc/thread-self/schedstat");
    double onCpu = 0, waiting = 0;
    stat >> onCpu >> waiting;
    return waiting / 1e6;
}

int Option(int argc, char** argv, const char* name, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::atoi(argv[i + 1]);
    return fallback;
}
}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int blocks = Option(argc, argv, "--blocks", 100);
    const int pages = Option(argc, argv, "--pages", 128);

    TSimOptions options;
    options.LineRate = 100000;
    TDeviceSimulator sim(options);
    QTemporaryDir dir;
    const QString path = dir.filePath("bench.fwp");
    if (!sim.Start() || !WritePackage(path, SamplePackage(0x2C, blocks * FirmwareBlockSize, pages * 528, 7))) {
        std::fprintf(stderr, "bench_window: cannot set up the device or the package\n");
        return 1;
    }

    TMainForm form(dir.filePath("talyn-flasher.INI"));
    form.show();
    form.Session().SetPortName(sim.PortPath());
    form.Session().SetPortList([] { return QStringList(); });
    if (!form.OpenPackage(path))
        return 1;

    // The tick: the longest time between two of its firings is the longest
    // the window's thread was held by anything.
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    TClock::time_point last = TClock::now();
    double lastWait = RunQueueWaitMs();
    std::vector<double> gaps;
    double longestHeld = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const TClock::time_point now = TClock::now();
        const double wait = RunQueueWaitMs();
        gaps.push_back(Ms(now - last));
        longestHeld = std::max(longestHeld, gaps.back() - (wait - lastWait));
        last = now;
        lastWait = wait;
    });

    bool ok = false;
    QEventLoop loop;
    QObject::connect(&form.Session(), &TWindowSession::Ended, [&](bool success) {
        ok = success;
        loop.quit();
    });
    const TClock::time_point start = TClock::now();
    last = start;
    lastWait = RunQueueWaitMs();
    tick.start();
    form.ToolFullFlashClick();
    loop.exec();
    if (!ok) {
        std::fprintf(stderr, "bench_window: the update failed:\n%s\n", qPrintable(form.LogLines().join('\n')));
        return 1;
    }
    tick.stop();
    const double total = Ms(TClock::now() - start);

    std::sort(gaps.begin(), gaps.end());
    const double longest = gaps.empty() ? total : gaps.back();
    const auto at = [&](double fraction) { return gaps.empty() ? 0 : gaps[size_t(fraction * double(gaps.size() - 1))]; };
    std::printf("bench_window: full update of %d blocks + %d pages at 100,000 bytes/s through the window: %.2f s\n",
                blocks, pages, total / 1000.0);
    std::printf("  the window's thread, 1 ms tick: %zu ticks, gap median %.2f ms, 99th percentile %.2f ms, "
                "99.9th %.2f ms, longest %.2f ms\n",
                gaps.size(), at(0.5), at(0.99), at(0.999), longest);
    std::printf("  the longest gap less the thread's wait for a processor meanwhile: %.2f ms\n", longestHeld);
    return 0;
}
