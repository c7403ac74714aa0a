// Random noise on the line: full updates against the simulated device over a
// pseudo-terminal, each with a few stray bytes that the line adds before or
// after the answers to chosen frames (firmware blocks, page writes,
// read-backs, identity queries), drawn from a set seed. Prints how many runs
// ended with the device exact, how many failed cleanly (the failure's lines
// and the error box, no success), and how many passed with a wrong device,
// which must be none: the exit status is 1 then.
//
// Four updates run at once, each on a thread and a simulator of its own.
// The timings are short (a reply wait of 100 ms, a barrier bound of 1 s) and
// the line runs at 1,000,000 bytes/s, ten times the real line, so that 200
// updates take well under a minute. A wait that a loaded machine makes run
// out is settled like any other, so short waits only add to the noise.
// Usage: bench_stray_noise [--runs N] [--seed N] [--verbose]  (--verbose: every run that failed, and its noise)
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

#include "PackageWriter.h"
#include "TDeviceSimulator.h"
#include "link/TDeviceFinder.h"
#include "update/TUpdateSession.h"
#include "view/TOperatorView.h"

namespace {

constexpr int DefaultRuns = 200;
constexpr uint32_t DefaultSeed = 23;
constexpr int Blocks = 20;
constexpr int Pages = 6;
constexpr int PageBytes = 528;
constexpr int NoisyLineRate = 1000000;
constexpr int MostStraysPerRun = 3;
constexpr int Workers = 4;  // updates at once, each with its own simulator

const QString SuccessLine = QStringLiteral("ОБНОВЛЕНИЕ завершено успешно!");
const QString FailureLine = QStringLiteral("Обновление завершено с ошибками!");

TDeviceTimings NoiseTimings()
{
    TDeviceTimings timings;
    timings.ReplyTimeoutMs = 40;
    timings.QuietGuardMs = 10;
    timings.SpokenReplyLimitMs = 1000;
    timings.BarrierTimeoutMs = 1000;
    timings.SearchPauseMs = 0;
    timings.HandshakePauseMs = 0;
    timings.LeaveBootLoaderPauseMs = 0;
    timings.StepPauseMs = 0;
    timings.DisconnectPauseMs = 20;
    return timings;
}

class TNoiseView : public TOperatorView {
public:
    void AddLine(const QString& line) override { Lines << line; }
    void ClearLog() override { Lines.clear(); }
    void SetProgressMaximum(int) override {}
    void SetProgressPosition(int position) override { Position = position; }
    int ProgressPosition() const override { return Position; }
    void ShowErrorBox(const QString& text) override { Boxes << text; }
    void SetCaption(const QString&) override {}
    bool CommandEnabled(int) const override { return true; }
    void SetCommandEnabled(int, bool) override {}

    QStringList Lines;
    QStringList Boxes;
    int Position = 0;
};

// The bytes a noisy line adds: the ones that look most like the device's own
// answers, or any byte at all.
QByteArray NoiseBytes(std::mt19937& random)
{
    static const QByteArray likely("?0\x00\x1b\xff\r", 6);
    QByteArray bytes;
    const int count = std::uniform_int_distribution<int>(1, 2)(random);
    for (int i = 0; i < count; ++i) {
        if (std::bernoulli_distribution(0.5)(random))
            bytes += likely.at(std::uniform_int_distribution<int>(0, int(likely.size()) - 1)(random));
        else
            bytes += char(std::uniform_int_distribution<int>(0, 255)(random));
    }
    return bytes;
}

TSimStray RandomStray(std::mt19937& random)
{
    // Blocks most often: a block sent twice is the fault this run looks for.
    struct TTarget {
        const char* Command;
        int Frames;
        int Weight;
    };
    static const TTarget targets[] = {{"W", Blocks, 5}, {"w", Pages, 2}, {"r", Pages, 2}, {"n", 4, 1}};
    int pick = std::uniform_int_distribution<int>(0, 9)(random);
    const TTarget* target = targets;
    while (pick >= target->Weight) pick -= (target++)->Weight;
    TSimStray stray;
    stray.Command = target->Command;
    stray.Nth = std::uniform_int_distribution<int>(1, target->Frames)(random);
    const int where = std::uniform_int_distribution<int>(0, 2)(random);  // before, after, both
    if (where != 1) stray.Before = NoiseBytes(random);
    if (where != 0) stray.After = NoiseBytes(random);
    return stray;
}

enum class TOutcome { Exact, FailedCleanly, FailedOtherwise, PassedWrong };

TOutcome RunOnce(const QString& package, const TPackageContents& contents, TSimOptions options)
{
    options.LineRate = NoisyLineRate;
    options.KeepTrace = false;
    TDeviceSimulator sim(options);
    if (!sim.Start()) return TOutcome::FailedOtherwise;
    TNoiseView view;
    TUpdateSession session(view, {}, NoiseTimings());
    session.Finder().SetPortName(sim.PortPath());
    session.Finder().SetPortList([] { return QStringList(); });
    if (!session.OpenPackage(package)) return TOutcome::FailedOtherwise;
    const bool ok = session.FullUpdateCommand();
    sim.Stop();

    QByteArray media;
    for (const auto& [page, bytes] : sim.Pages()) media += bytes;
    const bool exact = sim.Firmware() == contents.Sections.at(0).second && media == contents.Sections.at(1).second;
    if (ok) return exact && view.Boxes.isEmpty() ? TOutcome::Exact : TOutcome::PassedWrong;
    const bool clean = !view.Lines.contains(SuccessLine) && view.Boxes.size() == 1
                       && (view.Lines.contains(FailureLine)
                           || view.Boxes.front().startsWith(QStringLiteral("ОШИБКА! Контроллер не подключен")));
    return clean ? TOutcome::FailedCleanly : TOutcome::FailedOtherwise;
}

QString Describe(const std::vector<TSimStray>& strays)
{
    QStringList parts;
    for (const TSimStray& s : strays)
        parts << QStringLiteral("%1:%2:%3:%4")
                     .arg(QString::fromLatin1(s.Command))
                     .arg(s.Nth)
                     .arg(QString::fromLatin1(s.Before.toHex()).toUpper())
                     .arg(QString::fromLatin1(s.After.toHex()).toUpper());
    return parts.join(QLatin1Char(' '));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int runs = DefaultRuns;
    uint32_t seed = DefaultSeed;
    const QStringList args = app.arguments().mid(1);
    bool verbose = false;
    for (int i = 0; i < args.size(); ++i) {
        bool ok = args[i] == QLatin1String("--verbose");
        verbose = verbose || ok;
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = args[++i].toInt(&ok);
        else if (args[i] == QLatin1String("--seed") && i + 1 < args.size())
            seed = args[++i].toUInt(&ok);
        if (!ok || runs < 1) {
            std::fprintf(stderr, "usage: bench_stray_noise [--runs N] [--seed N] [--verbose]\n");
            return 2;
        }
    }

    QTemporaryDir dir;
    const TPackageContents contents = SamplePackage(0x2C, Blocks * 69, Pages * PageBytes, 7);
    const QString package = dir.filePath(QStringLiteral("noise.fwp"));
    if (!dir.isValid() || !WritePackage(package, contents)) {
        std::fprintf(stderr, "cannot write the package\n");
        return 2;
    }

    // Every run's noise is drawn before any runs, so that the figures do not
    // depend on which worker ran which update.
    std::mt19937 random(seed);
    std::vector<TSimOptions> noise(static_cast<size_t>(runs));
    for (TSimOptions& options : noise) {
        const int strays = std::uniform_int_distribution<int>(1, MostStraysPerRun)(random);
        for (int s = 0; s < strays; ++s) options.Strays.push_back(RandomStray(random));
    }
    std::vector<TOutcome> outcomes(static_cast<size_t>(runs));
    std::atomic<int> next{0};
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<std::unique_ptr<QThread>> workers;
    for (int w = 0; w < Workers; ++w) {
        workers.emplace_back(QThread::create([&] {
            for (int run; (run = next++) < runs;)
                outcomes[size_t(run)] = RunOnce(package, contents, noise[size_t(run)]);
        }));
        workers.back()->start();
    }
    for (auto& worker : workers) worker->wait();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    int counts[4] = {};
    for (int run = 0; run < runs; ++run) {
        const TOutcome outcome = outcomes[size_t(run)];
        ++counts[int(outcome)];
        if (outcome != TOutcome::Exact && (verbose || outcome != TOutcome::FailedCleanly))
            std::fprintf(stderr, "run %d (%s): %s\n", run + 1, qPrintable(Describe(noise[size_t(run)].Strays)),
                         outcome == TOutcome::PassedWrong       ? "PASSED WITH A WRONG DEVICE"
                         : outcome == TOutcome::FailedOtherwise ? "failed without its lines"
                                                                : "failed cleanly");
    }

    std::printf("stray bytes on the line: %d updates of %d blocks and %d pages, seed %u, %.1f s\n", runs, Blocks,
                Pages, seed, seconds);
    std::printf("  ended exact:          %d\n", counts[int(TOutcome::Exact)]);
    std::printf("  failed cleanly:       %d\n", counts[int(TOutcome::FailedCleanly)]);
    std::printf("  failed otherwise:     %d\n", counts[int(TOutcome::FailedOtherwise)]);
    std::printf("  passed wrong:         %d (must be 0)\n", counts[int(TOutcome::PassedWrong)]);
    return counts[int(TOutcome::PassedWrong)] == 0 && counts[int(TOutcome::FailedOtherwise)] == 0 ? 0 : 1;
}
