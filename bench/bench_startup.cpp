// How long the programs take to start, in each language: `talyn --version`
// to its end, and the window (talyn-flasher, on the offscreen platform) from
// its start until it is shown: until Qt makes the backing store it paints
// into, which Qt's own log category qt.qpa.backingstore tells on standard
// error; the window is then ended. Each program runs from a copy in a folder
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
#include <vector>

namespace {

constexpr int DefaultRuns = 21;
constexpr int StartLimitMs = 30000;
// What Qt writes when the window's first backing store is made: the window
// is on its way to the screen.
const QByteArray ShownMark = "qt.qpa.backingstore";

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

// ms from the window's start until it is shown; negative on failure.
double TimeWindow(const QString& program, const QString& language)
{
    QProcess process;
    process.setProcessEnvironment(Environment(language));
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(program, QStringList {});
    QByteArray err;
    double shown = -1;
    while (shown < 0 && process.waitForReadyRead(StartLimitMs)) {
        err += process.readAll();
        if (err.contains(ShownMark))
            shown = double(timer.nsecsElapsed()) / 1e6;
    }
    process.kill();
    process.waitForFinished(StartLimitMs);
    return shown;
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
                const double window = TimeWindow(build.Flasher, language);
                if (version < 0 || window < 0) {
                    std::fprintf(stderr, "bench_startup: %s did not start (%s)\n", qPrintable(build.Name),
                        qPrintable(language));
                    return 1;
                }
                times[key + QStringLiteral("|version")].push_back(version);
                times[key + QStringLiteral("|window")].push_back(window);
            }

    std::printf("Start-up, median of %d runs each, in turns (ms):\n", runs);
    std::printf("  %-34s %10s %10s%s\n", "", "Russian", "English",
        baseline.isEmpty() ? "" : "   ratio ru   ratio en");
    for (const char* what : { "version", "window" }) {
        const char* label = std::strcmp(what, "version") == 0 ? "talyn --version" : "window until shown";
        std::map<QString, double> medians;
        for (const TPrograms& build : builds)
            for (const QString& language : languages)
                medians[build.Name + language]
                    = Median(times[build.Name + QLatin1Char('|') + language + QLatin1Char('|') + what]);
        for (const TPrograms& build : builds) {
            std::printf("  %-34s %10.1f %10.1f", qPrintable(QStringLiteral("%1 (%2)").arg(label, build.Name)),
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
