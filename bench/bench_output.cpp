// Output that is not taken, measured:
//   (a) every write of a station event (a line of about 200 bytes) into a
//       pipe whose reader has stopped, until the events' bound and well past
//       it: how long the writing thread is held by each (the median and the
//       longest), how many were taken and how many counted as lost, and how
//       long the end then waits;
//   (b) the station on a terminal stopped with Ctrl+S while a device is
//       updated: its ledger row is written meanwhile, and the time from
//       SIGTERM to the station's exit, over several runs.
// Usage: bench_output [--runs N]
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "PackageWriter.h"
#include "TDeviceSimulator.h"
#include "platform/Console.h"
#include "platform/OutputWriter.h"
#include "station/TStationEvents.h"

namespace {
using TClock = std::chrono::steady_clock;

constexpr int EventBytes = 200;
constexpr int WaitForRowSeconds = 120;
constexpr int PollMs = 20;

double Micro(TClock::duration span) { return std::chrono::duration<double, std::micro>(span).count(); }
double Milli(TClock::duration span) { return std::chrono::duration<double, std::milli>(span).count(); }

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void EventWrites()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return;
    ::fcntl(ends[1], F_SETPIPE_SZ, 4096);
    FILE* stream = ::fdopen(ends[1], "w");
    const int writes = int(2 * TStationEvents::BoundBytes / EventBytes);
    std::vector<double> micros;
    micros.reserve(size_t(writes));
    int taken = 0;
    double endMs = 0;
    int lost = 0;
    {
        TOutputWriter writer(stream, TStationEvents::BoundBytes);
        const QByteArray line = QByteArray(EventBytes - 1, 'e') + '\n';
        for (int i = 0; i < writes; ++i) {
            const auto t0 = TClock::now();
            taken += writer.Write(line) ? 1 : 0;
            micros.push_back(Micro(TClock::now() - t0));
        }
        const auto t0 = TClock::now();
        writer.Finish();
        endMs = Milli(TClock::now() - t0);
        lost = writer.Lost();
    }
    std::printf("(a) %d event writes of %d bytes into a pipe nobody reads (bound %lld MiB): median %.2f us, "
                "longest %.1f us; %d taken, %d turned away at the bound; the end gave up %d after %.0f ms "
                "(bound %d ms)\n",
                writes, EventBytes, (long long)(TStationEvents::BoundBytes >> 20), Median(micros),
                *std::max_element(micros.begin(), micros.end()), taken, writes - taken, lost - (writes - taken),
                endMs, TOutputWriter::EndWaitMs);
    std::fclose(stream);
    ::close(ends[0]);
}

int LedgerRows(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
}

// One station on a stopped terminal, one device; the milliseconds from
// SIGTERM to its exit, or -1.
double StoppedStation(int run)
{
    QTemporaryDir dir;
    const QString slotDir = dir.filePath(QStringLiteral("slots"));
    QDir().mkpath(slotDir);
    const QString package = dir.filePath(QStringLiteral("p.fwp"));
    const QString ledger = dir.filePath(QStringLiteral("ledger.jsonl"));
    if (!WritePackage(package, SamplePackage(0x2C, 69 * 30, 8 * 528, uint32_t(run + 1)))) return -1;
    TDeviceSimulator sim{TSimOptions()};
    if (!sim.Start()) return -1;
    int master = -1, slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return -1;
    ::tcflow(slave, TCOOFF);  // what Ctrl+S does

    std::vector<QByteArray> words{QByteArray(TALYN_CLI_PATH),
                                  "station",
                                  QFile::encodeName(package),
                                  "--slots",
                                  QFile::encodeName(slotDir + QStringLiteral("/*")),
                                  "--report",
                                  QFile::encodeName(ledger)};
    std::vector<char*> argv;
    for (QByteArray& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(slave, STDOUT_FILENO);
        dup2(slave, STDERR_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (pid < 0) return -1;
    QFile::link(sim.PortPath(), slotDir + QStringLiteral("/a"));
    const auto deadline = TClock::now() + std::chrono::seconds(WaitForRowSeconds);
    while (LedgerRows(ledger) < 1 && TClock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(PollMs));
    const int rows = LedgerRows(ledger);
    const auto t0 = TClock::now();
    ::kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    const double ms = Milli(TClock::now() - t0);
    ::close(master);
    ::close(slave);
    sim.Stop();
    std::printf("    run %d: ledger rows while stopped %d, exit status %d, %.0f ms from SIGTERM to the exit\n", run + 1,
                rows, WIFEXITED(status) ? WEXITSTATUS(status) : -1, ms);
    return rows == 1 && WIFEXITED(status) ? ms : -1;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("runs of the stopped station"),
                                        QStringLiteral("N"), QStringLiteral("5"));
    parser.addOption(runsOption);
    parser.process(app);
    const int runs = parser.value(runsOption).toInt();
    if (runs <= 0) {
        std::fprintf(stderr, "bench_output: --runs needs a positive whole number\n");
        return 2;
    }
    PrepareConsole();
    EventWrites();
    std::printf("(b) the station on a terminal stopped with Ctrl+S, one device updated meanwhile, then SIGTERM:\n");
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const double ms = StoppedStation(run);
        if (ms < 0) {
            std::printf("bench_output: run %d did not end as it should\n", run + 1);
            return 1;
        }
        times.push_back(ms);
    }
    std::printf("    from SIGTERM to the exit: median %.0f ms, longest %.0f ms over %d runs\n", Median(times),
                *std::max_element(times.begin(), times.end()), runs);
    return 0;
}
