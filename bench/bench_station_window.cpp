// The station window against the terminal station on the same line: N
// sockets (64 by default), each a simulated device at 100,000 bytes/s, one
// cycle each. First `talyn station --config FILE --count N` runs them to the
// end; then, on fresh devices, the station window does, offscreen, while a
// 1 ms tick on the window's thread times the longest gap between two of its
// firings. Prints both wall times, their ratio, and the window thread's gaps.
// Usage: bench_station_window [--sockets N] [--blocks N] [--pages N]
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "PackageWriter.h"
#include "TDeviceSimulator.h"
#include "app/TStationWindow.h"
#include "link/Protocol.h"
#include "station/TStation.h"
#include "view/TLineView.h"

namespace {
using TClock = std::chrono::steady_clock;
// The printed summary in main spells this rate out as text, so a change here needs the same change
// there.
constexpr int LineRate = 100000;

// Converting to a double count keeps the fraction: 1,500 microseconds gives 1.5, not 1.
double Ms(TClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Returns the value after the first match of name. The loop stops one short of the end, so a name
// given last without a value yields the fallback. atoi turns text that is not a number into 0, not
// into the fallback.
int Option(int argc, char** argv, const char* name, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::atoi(argv[i + 1]);
    return fallback;
}

// N fresh devices, and a station file whose sockets are their ports.
struct TLine {
    // Held by pointer, so each simulator keeps its address while the vector grows. They live as
    // long as the TLine, which therefore has to outlast the station that uses their ports.
    std::vector<std::unique_ptr<TDeviceSimulator>> Sims;
    QString StationFile;

    // False after a line that says so.
    bool Start(const QTemporaryDir& dir, const QString& name, int sockets)
    {
        if (StartDevices(dir, name, sockets))
            return true;
        std::fprintf(stderr, "bench_station_window: cannot start the devices\n");
        return false;
    }

private:
    bool StartDevices(const QTemporaryDir& dir, const QString& name, int sockets)
    {
        TSimOptions options;
        options.LineRate = LineRate;
        // The package is named without a path because main writes bench.fwp into this same
        // directory. The ledger takes the run's name, so the two stations get separate ledgers.
        QByteArray text
            = "[Station]\nName=bench\nPackage=bench.fwp\nLedger=" + name.toUtf8() + ".jsonl\n\n[Sockets]\n";
        for (int i = 0; i < sockets; ++i) {
            Sims.push_back(std::make_unique<TDeviceSimulator>(options));
            if (!Sims.back()->Start())
                return false;
            // The socket number is padded to two digits: i = 0 gives S01 and i = 63 gives S64.
            text += QStringLiteral("S%1=%2\n")
                        .arg(i + 1, 2, 10, QLatin1Char('0'))
                        .arg(Sims.back()->PortPath())
                        .toUtf8();
        }
        StationFile = dir.filePath(name + QStringLiteral(".station"));
        QFile file(StationFile);
        // The QFile closes as it leaves scope, which flushes the text before either station reads
        // the file.
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Has to precede the QApplication, which picks its platform plugin while it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int sockets = Option(argc, argv, "--sockets", 64);
    const int blocks = Option(argc, argv, "--blocks", 30);
    const int pages = Option(argc, argv, "--pages", 32);
    QTemporaryDir dir;
    // Both stations send this one package, so their times cover the same bytes. By default the
    // media is 32 * 528 = 16,896 bytes.
    if (!WritePackage(
            dir.filePath("bench.fwp"), SamplePackage(0x2C, blocks * FirmwareBlockSize, pages * 528, 7))) {
        std::fprintf(stderr, "bench_station_window: cannot write the package\n");
        return 1;
    }

    // The terminal station.
    double terminalMs = 0;
    {
        // Lives only in this block, so the first set of devices is gone before the window's set
        // starts.
        TLine line;
        if (!line.Start(dir, QStringLiteral("terminal"), sockets))
            return 1;
        QProcess station;
        station.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        station.setStandardOutputFile(QProcess::nullDevice());
        // Taken before the launch, so the terminal time includes the child's startup and exit.
        const TClock::time_point start = TClock::now();
        station.start(QStringLiteral(TALYN_CLI_PATH),
            { QStringLiteral("station"), QStringLiteral("--config"), line.StationFile,
                QStringLiteral("--count"), QString::number(sockets) });
        // -1 waits without a time limit; the call also returns false when the program could not be
        // started.
        if (!station.waitForFinished(-1) || station.exitCode() != 0) {
            std::fprintf(
                stderr, "bench_station_window: the terminal station ended with %d\n", station.exitCode());
            return 1;
        }
        terminalMs = Ms(TClock::now() - start);
    }

    // The station window, on fresh devices.
    TLine line;
    if (!line.Start(dir, QStringLiteral("window"), sockets))
        return 1;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    TClock::time_point last = TClock::now();
    std::vector<double> gaps;
    // The timer fires only when this thread gets back to its event loop, so a handler that holds
    // the thread for 30 ms shows up as a gap of about 30 ms.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const TClock::time_point now = TClock::now();
        gaps.push_back(Ms(now - last));
        last = now;
    });
    // The window's time includes configuring and opening the station and building the window, but
    // not creating the QApplication.
    const TClock::time_point start = TClock::now();
    TStation station([](const QString& note) { std::fprintf(stderr, "%s\n", qPrintable(note)); });
    TStationRequest request;
    request.StationFile = line.StationFile;
    request.Count = sockets;
    QString usageError;
    TLineView packageLines;
    if (!station.Configure(request, &usageError) || !station.Open(packageLines)) {
        std::fprintf(stderr, "bench_station_window: %s\n", qPrintable(usageError));
        return 1;
    }
    // Declared after the station it refers to, so it is destroyed first.
    TStationWindow window(station);
    window.resize(1280, 800);
    window.show();
    QEventLoop loop;
    QObject::connect(&station, &TStation::Ended, &loop, &QEventLoop::quit);
    // Reset here so that the setup since the first reading does not count as a gap.
    last = TClock::now();
    tick.start();
    window.Start();
    loop.exec();
    tick.stop();
    // Called before the clock is read, so its cost is part of the window's time.
    station.FinishLedger();
    const double windowMs = Ms(TClock::now() - start);
    const int passed = station.Run().Passed();

    std::sort(gaps.begin(), gaps.end());
    // Needs the gaps sorted. The index is cut to a whole number: with 200 gaps, 0.99 * 199 =
    // 197.01 picks gaps[197]. Without gaps the result is 0, as a double, which the %.2f below
    // requires.
    const auto at = [&](double fraction) {
        return gaps.empty() ? 0 : gaps[size_t(fraction * double(gaps.size() - 1))];
    };
    std::printf("bench_station_window: %d sockets, %d blocks + %d pages each, at 100,000 bytes/s\n", sockets,
        blocks, pages);
    std::printf(
        "  terminal station (talyn station --config --count %d): %.2f s\n", sockets, terminalMs / 1000.0);
    std::printf("  station window: %.2f s, %d passed; %.3fx the terminal station's (target at most 1.05x)\n",
        windowMs / 1000.0, passed, windowMs / terminalMs);
    std::printf("  the window's thread, 1 ms tick: %zu ticks, gap median %.2f ms, 99th percentile %.2f ms, "
                "longest %.2f ms (target at most 50 ms)\n",
        gaps.size(), at(0.5), at(0.99), gaps.empty() ? 0.0 : gaps.back());
    // Only the number of passed sockets decides the exit status; the printed targets for ratio and
    // gap do not affect it.
    return passed == sockets ? 0 : 1;
}
