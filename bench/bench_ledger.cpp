// What a PostgreSQL ledger that stops answering (its server stopped with
// SIGSTOP) costs the program, against a real server:
//   (a) a record's bound: from the record queued to it kept in the fallback
//       file, with the real bound (10 s, and half a second for a sink's own
//       reason) and with a short one, beside the bound;
//   (b) a quit (a second stop signal): from SetAside() to every record kept
//       and the writer gone, although a call still waits on the server;
//   (c) the opening: from a stop request to Open() returning, while the
//       server does not answer the connection;
//   (d) the real `talyn update` with three devices: from the second Ctrl+C
//       to the program's end;
//   (e) the real `talyn update`: from a Ctrl+C while the ledger's connection
//       is made to the program's end.
// Usage: bench_ledger [--samples N]
#include <sys/resource.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "PackageWriter.h"
#include "TDeviceSimulator.h"
#include "TPostgresServer.h"
#include "ledger/TLedgerWriter.h"
#include "ledger/TPostgresSink.h"

namespace {

constexpr int ShortBoundMs = 200;

double Percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values.at(size_t(fraction * double(values.size() - 1)));
}

void Print(const char* what, const std::vector<double>& ms)
{
    std::printf("%-58s n=%zu  median %.1f ms  max %.1f ms\n", what, ms.size(), Percentile(ms, 0.5),
                Percentile(ms, 1.0));
}

int FallbackLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    return int(file.readAll().count('\n'));
}

// How often the bench looks whether what it waits for has come.
constexpr int LookEveryMs = 2;

// Runs the event loop until done() holds; false after limitMs.
bool WaitFor(const std::function<bool()>& done, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() > limitMs) loop.quit();
    });
    look.start(LookEveryMs);
    if (!done()) loop.exec();
    return done();
}

// The CPU time of the whole process so far, user and system.
double ProcessCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (double(usage.ru_utime.tv_sec) + double(usage.ru_stime.tv_sec)) * 1e3 +
           (double(usage.ru_utime.tv_usec) + double(usage.ru_stime.tv_usec)) / 1e3;
}

class TBench {
public:
    bool Start()
    {
        QString error;
        if (!Server.Start(&error)) {
            std::fprintf(stderr, "bench_ledger: %s\n", qPrintable(error));
            return false;
        }
        QDir::setCurrent(Dir.path());
        return ParsePostgresTarget(Server.Target(), &Target, &error);
    }

    std::unique_ptr<TLedgerWriter> Writer(const TLedgerBounds& bounds)
    {
        auto writer = std::make_unique<TLedgerWriter>(std::make_unique<TPostgresSink>(Target), bounds);
        QString why;
        if (!writer->Open(&why)) std::fprintf(stderr, "bench_ledger: %s\n", qPrintable(why));
        return writer;
    }

    // (a): one record into a server that has just stopped answering; the
    // process's CPU time meanwhile in *cpuMs.
    double BoundSample(const TLedgerBounds& bounds, double* cpuMs = nullptr)
    {
        const int boundMs = bounds.WriteMs + bounds.OwnReasonMs;
        auto writer = Writer(bounds);
        const QString fallback = writer->FallbackFile();
        const int before = FallbackLines(fallback);
        QString error;
        Server.Pause(&error);
        QElapsedTimer clock;
        clock.start();
        const double cpuBefore = ProcessCpuMs();
        writer->Append(QJsonObject{{"port", "bench"}, {"result", "ok"}});
        WaitFor([&] { return FallbackLines(fallback) > before; }, boundMs + 60000);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        if (cpuMs) *cpuMs = ProcessCpuMs() - cpuBefore;
        writer.reset();
        Server.Resume(&error);
        return ms;
    }

    // (b): two records waiting on a silent server, then the quit.
    double QuitSample()
    {
        TLedgerBounds bounds;
        bounds.WriteMs = 600000;
        auto writer = Writer(bounds);
        QString error;
        Server.Pause(&error);
        writer->Append(QJsonObject{{"port", "bench-1"}});
        writer->Append(QJsonObject{{"port", "bench-2"}});
        QElapsedTimer clock;
        clock.start();
        writer->SetAside();
        writer->Finish();
        writer.reset();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        Server.Resume(&error);
        return ms;
    }

    // (c): the opening asked while the server is stopped, then a stop.
    double OpenSample()
    {
        TLedgerBounds bounds;
        bounds.OpenMs = 600000;
        auto writer = std::make_unique<TLedgerWriter>(std::make_unique<TPostgresSink>(Target), bounds);
        QString error;
        Server.Pause(&error);
        QElapsedTimer clock;
        QTimer::singleShot(ShortBoundMs, writer.get(), [&] {
            clock.start();
            writer->Stop();
        });
        QString why;
        writer->Open(&why);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        writer.reset();
        Server.Resume(&error);
        return ms;
    }

    // (d): the real program, three devices, the server stopped, Ctrl+C twice.
    double QuitProgramSample()
    {
        const QString package = Dir.filePath("bench.fwp");
        WritePackage(package, SamplePackage(0x2C, 2 * 69, 150 * 528, 5));
        TSimOptions slow;
        slow.LineRate = 100000;
        std::vector<std::unique_ptr<TDeviceSimulator>> sims;
        QStringList arguments{"update", package, "--report", Server.Target()};
        for (int i = 0; i < 3; ++i) {
            sims.push_back(std::make_unique<TDeviceSimulator>(slow));
            sims.back()->Start();
            arguments << "--port" << sims.back()->PortPath();
        }
        QProcess process;
        process.setWorkingDirectory(Dir.path());
        process.start(QStringLiteral(TALYN_CLI_PATH), arguments);
        process.waitForStarted();
        WaitFor(
            [&] {
                return std::all_of(sims.begin(), sims.end(), [](const auto& sim) { return sim->FrameCount("w") >= 1; });
            },
            60000);
        QString error;
        Server.Pause(&error);
        const pid_t pid = pid_t(process.processId());
        ::kill(pid, SIGINT);
        process.setReadChannel(QProcess::StandardError);
        WaitFor([&] { return process.peek(1 << 16).contains("talyn: stopping"); }, 60000);
        QElapsedTimer clock;
        clock.start();
        ::kill(pid, SIGINT);
        process.waitForFinished(60000);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        if (process.exitCode() != 128 + SIGINT)
            std::fprintf(stderr, "bench_ledger: talyn ended with %d\n", process.exitCode());
        Server.Resume(&error);
        return ms;
    }

    // (e): the real program, Ctrl+C while it connects to the stopped server.
    double StopWhileConnectingSample()
    {
        QString error;
        Server.Pause(&error);
        QProcess process;
        process.setWorkingDirectory(Dir.path());
        process.start(QStringLiteral(TALYN_CLI_PATH),
                      {"update", Dir.filePath("bench.fwp"), "--port", "/dev/null", "--report", Server.Target()});
        process.waitForStarted();
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(process.processId()));
        WaitFor(
            [&] {
                for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
                    if (QFile::symLinkTarget(fds.filePath(fd)).contains(QLatin1String("socket:"))) return true;
                return false;
            },
            60000);
        QElapsedTimer clock;
        clock.start();
        ::kill(pid_t(process.processId()), SIGINT);
        process.waitForFinished(60000);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        Server.Resume(&error);
        return ms;
    }

private:
    TPostgresServer Server;
    QTemporaryDir Dir;
    TPostgresTarget Target;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int samples = 10;
    const QStringList args = app.arguments();
    const int at = int(args.indexOf(QStringLiteral("--samples")));
    if (at > 0 && at + 1 < args.size()) samples = std::max(1, args[at + 1].toInt());
    TBench bench;
    if (!bench.Start()) return 1;

    const TLedgerBounds real;
    std::printf(
        "(a) a record into a silent server, to the fallback file (bound %d ms, then %d ms for a sink's own "
        "reason):\n",
        real.WriteMs, real.OwnReasonMs);
    double cpuMs = 0;
    Print("    the real bound", {bench.BoundSample(real, &cpuMs)});
    std::printf("    CPU time of the whole bench meanwhile (a look every %d ms included): %.1f ms\n", LookEveryMs,
                cpuMs);
    std::vector<double> bound, quit, open, program;
    TLedgerBounds quick;
    quick.WriteMs = ShortBoundMs;
    quick.OwnReasonMs = 0;
    for (int i = 0; i < samples; ++i) bound.push_back(bench.BoundSample(quick));
    Print("    a bound of 200 ms, none for a sink's own reason", bound);
    for (int i = 0; i < samples; ++i) quit.push_back(bench.QuitSample());
    Print("(b) quit with two records waiting, to the writer gone", quit);
    for (int i = 0; i < samples; ++i) open.push_back(bench.OpenSample());
    Print("(c) a stop during the opening, to Open() returning", open);
    for (int i = 0; i < std::min(samples, 5); ++i) program.push_back(bench.QuitProgramSample());
    Print("(d) talyn update, 3 devices: second Ctrl+C to the end", program);
    std::vector<double> connecting;
    for (int i = 0; i < std::min(samples, 5); ++i) connecting.push_back(bench.StopWhileConnectingSample());
    Print("(e) talyn update: Ctrl+C while connecting, to the end", connecting);
    return 0;
}
