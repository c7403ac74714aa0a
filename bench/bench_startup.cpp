// How long the programs take to start, in each language: `talyn --version`
// to its end, and the window (talyn-flasher, on the offscreen platform) from
// its start until it is shown: until Qt makes the backing store it paints
// into, which Qt's own log category qt.qpa.backingstore tells on standard
// error; and the processor time the window took to start and paint itself,
// counted by the kernel (every thread's /proc/PID/task/TID/schedstat) once
// it has been shown for SettleMs; the window is then ended. Each program runs from a copy in a folder
// of its own, with no settings file, so that nothing is left beside the
// build's programs. With --baseline DIR, the programs of DIR (another build
// tree) run side by side with these, in turns, and the ratios of the medians
// are printed: the cost of the languages is the ratio to the build before them.
// Usage: bench_startup [--baseline BUILD_DIR] [--runs N]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace {

constexpr int DefaultRuns = 21;
constexpr int StartLimitMs = 30000;
// What Qt writes when the window's first backing store is made: the window
// is on its way to the screen.
const QByteArray ShownMark = "qt.qpa.backingstore";
// How long a shown window is left to paint before its processor time is read.
constexpr int SettleMs = 300;

struct TWindowTimes {
    double ShownMs = -1; // wall time from the start until shown
    double CpuMs = -1; // processor time of all its threads until settled
};

// Processor time of every thread of a process so far, in ms.
double ProcessCpuMs(qint64 pid)
{
    double ns = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (stat.open(QIODevice::ReadOnly))
            ns += stat.readAll().split(' ').value(0).toDouble();
    }
    return ns / 1e6;
}

struct TPrograms {
    QString Name; // "this build", "baseline"
    QString Talyn, Flasher;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

QProcessEnvironment Environment(const QString& language)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("TALYN_LANGUAGE"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.qpa.backingstore.debug=true"));
    if (!language.isEmpty())
        env.insert(QStringLiteral("TALYN_LANGUAGE"), language);
    return env;
}

// ms from the start of `talyn --version` to its end; negative on failure.
double TimeVersion(const QString& program, const QString& language)
{
    QProcess process;
    process.setProcessEnvironment(Environment(language));
    QElapsedTimer timer;
    timer.start();
    process.start(program, { QStringLiteral("--version") });
    if (!process.waitForFinished(StartLimitMs) || process.exitCode() != 0)
        return -1;
    return double(timer.nsecsElapsed()) / 1e6;
}

// The window's start: until shown, and its processor time once settled;
// negative on failure.
TWindowTimes TimeWindow(const QString& program, const QString& language)
{
    QProcess process;
    process.setProcessEnvironment(Environment(language));
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(program, QStringList {});
    QByteArray err;
    TWindowTimes times;
    while (times.ShownMs < 0 && process.waitForReadyRead(StartLimitMs)) {
        err += process.readAll();
        if (err.contains(ShownMark))
            times.ShownMs = double(timer.nsecsElapsed()) / 1e6;
    }
    // A window that ends within the time has failed; one that runs on is settled.
    if (times.ShownMs >= 0 && !process.waitForFinished(SettleMs))
        times.CpuMs = ProcessCpuMs(process.processId());
    process.kill();
    process.waitForFinished(StartLimitMs);
    return times;
}

// A copy of a program in a folder of its own.
QString CopyInto(const QString& program, const QString& folder)
{
    QDir().mkpath(folder);
    const QString copy = folder + QLatin1Char('/') + QFileInfo(program).fileName();
    return QFile::copy(program, copy) ? copy : QString();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int runs = DefaultRuns;
    QString baseline;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--baseline") == 0)
            baseline = QString::fromLocal8Bit(argv[++i]);
    }
    QTemporaryDir dir;
    const QString here
        = QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).canonicalFilePath();
    std::vector<TPrograms> builds { { QStringLiteral("this build"),
        CopyInto(here + QStringLiteral("/talyn"), dir.filePath(QStringLiteral("new"))),
        CopyInto(here + QStringLiteral("/talyn-flasher"), dir.filePath(QStringLiteral("new"))) } };
    if (!baseline.isEmpty())
        builds.push_back({ QStringLiteral("baseline"),
            CopyInto(baseline + QStringLiteral("/talyn"), dir.filePath(QStringLiteral("old"))),
            CopyInto(baseline + QStringLiteral("/talyn-flasher"), dir.filePath(QStringLiteral("old"))) });
    for (const TPrograms& build : builds)
        if (build.Talyn.isEmpty() || build.Flasher.isEmpty()) {
            std::fprintf(stderr, "bench_startup: the programs of %s are missing\n", qPrintable(build.Name));
            return 1;
        }

    // The baseline knows no language: it runs as it always did.
    const QStringList languages { QStringLiteral("ru"), QStringLiteral("en") };
    std::map<QString, std::vector<double>> times; // "build|what|language" -> ms
    for (int run = 0; run < runs; ++run)
        for (const TPrograms& build : builds)
            for (const QString& language : languages) {
                const QString key = build.Name + QLatin1Char('|') + language;
                const double version = TimeVersion(build.Talyn, language);
                const TWindowTimes window = TimeWindow(build.Flasher, language);
                if (version < 0 || window.ShownMs < 0 || window.CpuMs < 0) {
                    std::fprintf(stderr, "bench_startup: %s did not start (%s)\n", qPrintable(build.Name),
                        qPrintable(language));
                    return 1;
                }
                times[key + QStringLiteral("|version")].push_back(version);
                times[key + QStringLiteral("|window")].push_back(window.ShownMs);
                times[key + QStringLiteral("|cpu")].push_back(window.CpuMs);
            }

    std::printf("Start-up, median of %d runs each, in turns (ms):\n", runs);
    std::printf("  %-44s %10s %10s%s\n", "", "Russian", "English",
        baseline.isEmpty() ? "" : "   ratio ru   ratio en");
    const std::pair<const char*, const char*> figures[] = { { "version", "talyn --version" },
        { "window", "window until shown" }, { "cpu", "window's CPU, start and paint" } };
    for (const auto& [what, label] : figures) {
        std::map<QString, double> medians;
        for (const TPrograms& build : builds)
            for (const QString& language : languages)
                medians[build.Name + language]
                    = Median(times[build.Name + QLatin1Char('|') + language + QLatin1Char('|') + what]);
        for (const TPrograms& build : builds) {
            std::printf("  %-44s %10.1f %10.1f", qPrintable(QStringLiteral("%1 (%2)").arg(label, build.Name)),
                medians[build.Name + QStringLiteral("ru")], medians[build.Name + QStringLiteral("en")]);
            if (!baseline.isEmpty() && build.Name == builds.front().Name)
                std::printf("   %7.3fx   %7.3fx",
                    medians[build.Name + QStringLiteral("ru")] / medians[QStringLiteral("baselineru")],
                    medians[build.Name + QStringLiteral("en")] / medians[QStringLiteral("baselineen")]);
            std::printf("\n");
        }
    }
    if (!baseline.isEmpty())
        std::printf("  (target: at most 1.10x)\n");
    return 0;
}
