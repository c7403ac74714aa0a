// How long the window's thread is held when the window opens a large package
// (a CORE of 64 KiB and a FLASH3C image that fills its chip, 8,650,752
// bytes): the open itself (the file read once, its description logged), then
// the longest gap of a 1 ms tick on the window's thread until the images,
// loaded and checked on a thread of their own, are shown. For comparison, the
// same images loaded on the window's thread, which is what it would be held
// for if it loaded them itself.
// Usage: bench_package_open [--rounds N]
#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "PackageWriter.h"
#include "app/TMainForm.h"
#include "package/TPackageFile.h"
#include "update/PackagePreflight.h"
#include "link/Protocol.h"
#include "view/TLineView.h"

namespace {
using TClock = std::chrono::steady_clock;

double Ms(TClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

constexpr int CoreBytes = 950 * FirmwareBlockSize;  // about 64 KiB
constexpr int MediaBytes = 8192 * 1056;            // a FLASH3C chip, full

int Option(int argc, char** argv, const char* name, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::atoi(argv[i + 1]);
    return fallback;
}

struct TOpenFigures {
    double OpenMs = 0;         // the open's call on the window's thread
    double LongestGapMs = 0;   // the tick's longest gap after it, until the images were shown
    double ShownAfterMs = 0;   // from the open's start until the images were shown
};

TOpenFigures OpenOnce(TMainForm& form, const QString& path)
{
    TOpenFigures figures;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QEventLoop loop;
    TClock::time_point last;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const TClock::time_point now = TClock::now();
        figures.LongestGapMs = std::max(figures.LongestGapMs, Ms(now - last));
        last = now;
        if (form.Session().Package().Images)
            loop.quit();
    });
    const TClock::time_point start = TClock::now();
    if (!form.OpenPackage(path))
        return figures;
    last = TClock::now();
    figures.OpenMs = Ms(last - start);
    tick.start();
    loop.exec();
    figures.ShownAfterMs = Ms(TClock::now() - start);
    return figures;
}
}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = std::max(1, Option(argc, argv, "--rounds", 5));

    QTemporaryDir dir;
    const QString path = dir.filePath("large.fwp");
    if (!WritePackage(path, SamplePackage(0x3C, CoreBytes, MediaBytes, 7))) {
        std::fprintf(stderr, "bench_package_open: cannot write the package\n");
        return 1;
    }
    TMainForm form(dir.filePath("talyn-flasher.INI"));
    form.show();

    TOpenFigures worst;
    double worstInline = 0;
    for (int round = 0; round < rounds; ++round) {
        const TOpenFigures figures = OpenOnce(form, path);
        if (figures.ShownAfterMs <= 0) {
            std::fprintf(stderr, "bench_package_open: the package did not open\n");
            return 1;
        }
        worst.OpenMs = std::max(worst.OpenMs, figures.OpenMs);
        worst.LongestGapMs = std::max(worst.LongestGapMs, figures.LongestGapMs);
        worst.ShownAfterMs = std::max(worst.ShownAfterMs, figures.ShownAfterMs);

        TPackageFile package;
        package.Read(path);
        TLineView lines;
        const TClock::time_point start = TClock::now();
        const TPackageVerdict verdict = JudgePackageImages(package, lines);
        worstInline = std::max(worstInline, Ms(TClock::now() - start));
        if (!verdict.ServesUpdate) {
            std::fprintf(stderr, "bench_package_open: the package should serve an update\n");
            return 1;
        }
    }
    std::printf("bench_package_open: a package of %.1f MB (CORE %d bytes, FLASH3C %d bytes), worst of %d opens:\n",
                double(QFileInfo(path).size()) / 1e6, CoreBytes, MediaBytes, rounds);
    std::printf("  the open on the window's thread: %.1f ms; then its 1 ms tick's longest gap until the images were "
                "shown: %.1f ms; shown %.1f ms after the open began\n",
                worst.OpenMs, worst.LongestGapMs, worst.ShownAfterMs);
    std::printf("  the same images loaded on the window's thread would hold it %.1f ms\n", worstInline);
    return 0;
}
