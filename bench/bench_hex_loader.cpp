// The section image loader on a 64 Mbit media image: 8,650,752 bytes of
// pseudo-random data in 32-byte records with type 04 records, about 24 MB of
// Intel HEX text in a package (with the sample firmware in CORE). Prints the
// throughput of reading the package once and loading the image from it, in MB
// (10^6 bytes) of HEX text per second; the memory the package held and the
// load add, against the image size; when objcopy is on the machine, the same
// throughput for `objcopy -I ihex -O binary` on the same records in the same
// run, and the ratio; then `talyn check` of the package as a whole process
// against objcopy as a process.
//
// The package is written by a child process, so that the text built there does
// not count in this process's peak memory.
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

#include "PackageWriter.h"
#include "package/SectionImage.h"
#include "package/TPackageFile.h"
#include "view/TLineView.h"

namespace {

constexpr int ImageBytes = 8650752;  // 64 Mbit DataFlash: 8192 pages of 1056 bytes
constexpr uint32_t Seed = 64;
constexpr int Runs = 3;
const char* const Section = "FLASH3C";  // the 64 Mbit chip

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Writes the package and a file of the same records alone; runs in a child.
int WriteInputs(const QString& packagePath, const QString& recordsPath)
{
    const QByteArray section = ImageSectionText(QString::fromLatin1(Section), RandomImage(ImageBytes, Seed));
    QByteArray package = DescriptionSectionText(SampleDescription()) + "\r\n" +
                         ImageSectionText(QStringLiteral("CORE"), RandomImage(SampleFirmwareBytes, Seed)) + "\r\n" +
                         section;
    if (!WriteBytes(packagePath, package)) return 1;
    package.clear();
    // The records: everything after the header and the Length line.
    const qsizetype afterHeader = section.indexOf('\n') + 1;
    const qsizetype afterLength = section.indexOf('\n', afterHeader) + 1;
    return WriteBytes(recordsPath, section.mid(afterLength)) ? 0 : 1;
}

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Runs a program, its standard output thrown away, and waits for it; its
// elapsed time in seconds, or -1 when it did not end with status 0.
double TimeProgram(const QString& program, const QStringList& arguments)
{
    std::vector<QByteArray> args{program.toLocal8Bit()};
    for (const QString& a : arguments) args.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    QElapsedTimer timer;
    timer.start();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDOUT_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return double(timer.nsecsElapsed()) / 1e9;
}

}  // namespace

int main()
{
    QTemporaryDir dir;
    const QString packagePath = dir.filePath(QStringLiteral("media.fwp"));
    const QString recordsPath = dir.filePath(QStringLiteral("media.hex"));

    const pid_t writer = fork();
    if (writer == 0) _exit(WriteInputs(packagePath, recordsPath));
    int status = 0;
    if (writer < 0 || waitpid(writer, &status, 0) != writer || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "cannot write the package in %s\n", qPrintable(dir.path()));
        return 1;
    }
    const double hexMegabytes = double(QFile(recordsPath).size()) / 1e6;
    std::printf("image %d bytes, HEX text %.1f MB, package %.1f MB\n", ImageBytes, hexMegabytes,
                double(QFile(packagePath).size()) / 1e6);

    // Each run reads the package once, as opening it does, and loads the
    // image from those bytes: together, what objcopy does with its file.
    const double baseline = PeakMegabytes();
    double afterRead = 0;
    double best = 1e9;
    VAR_ARRAY image;
    for (int run = 0; run < Runs; ++run) {
        TLineView view;
        image.clear();
        image.shrink_to_fit();
        QElapsedTimer timer;
        timer.start();
        TPackageFile package;
        package.Read(packagePath);
        if (run == 0) afterRead = PeakMegabytes();
        const int length = LoadSectionImage(package, QString::fromLatin1(Section), image, view,
                                            std::numeric_limits<int32_t>::max());
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        if (length != ImageBytes) {
            std::fprintf(stderr, "the loader failed: %d %s\n", length, qPrintable(view.Lines.join('\n')));
            return 1;
        }
        best = std::min(best, seconds);
        std::printf("read + LoadSectionImage run %d: %.3f s, %.0f MB/s\n", run + 1, seconds, hexMegabytes / seconds);
    }
    const double peak = PeakMegabytes();
    const double imageMegabytes = double(ImageBytes) / (1024.0 * 1024.0);
    std::printf("read + LoadSectionImage best: %.0f MB/s of HEX text\n", hexMegabytes / best);
    std::printf("peak memory %.1f MiB = %.2f x image (%.1f MiB); before reading %.1f MiB; the package held once "
                "added %.1f MiB = %.2f x image; the load from it added %.1f MiB = %.2f x image (target < 3 x image)\n",
                peak, peak / imageMegabytes, imageMegabytes, baseline, afterRead - baseline,
                (afterRead - baseline) / imageMegabytes, peak - afterRead, (peak - afterRead) / imageMegabytes);

    const QByteArray expected = RandomImage(ImageBytes, Seed);
    if (QByteArray::fromRawData(reinterpret_cast<const char*>(image.data()), qsizetype(image.size())) != expected) {
        std::fprintf(stderr, "the loaded image differs from the generated one\n");
        return 1;
    }

    const QString objcopy = QStandardPaths::findExecutable(QStringLiteral("objcopy"));
    if (objcopy.isEmpty()) {
        std::printf("objcopy not found: no comparison\n");
        return 0;
    }
    const QString binPath = dir.filePath(QStringLiteral("media.bin"));
    double objcopyBest = 1e9;
    for (int run = 0; run < Runs; ++run) {
        const double seconds = TimeProgram(
            objcopy, {QStringLiteral("-I"), QStringLiteral("ihex"), QStringLiteral("-O"), QStringLiteral("binary"),
                      recordsPath, binPath});
        if (seconds < 0) {
            std::fprintf(stderr, "objcopy failed\n");
            return 1;
        }
        objcopyBest = std::min(objcopyBest, seconds);
        std::printf("objcopy run %d: %.3f s, %.0f MB/s\n", run + 1, seconds, hexMegabytes / seconds);
    }
    QFile bin(binPath);
    const bool same = bin.open(QIODevice::ReadOnly) && bin.readAll() == expected;
    std::printf("objcopy best: %.0f MB/s of HEX text (its image %s the loader's)\n", hexMegabytes / objcopyBest,
                same ? "equals" : "DIFFERS FROM");
    std::printf("ratio read + loader / objcopy: %.1f x (target >= 3 x)\n", objcopyBest / best);

    // The whole program, as an operator runs it, against objcopy as a process.
    double checkBest = 1e9;
    for (int run = 0; run < Runs; ++run) {
        const double seconds = TimeProgram(QStringLiteral(TALYN_CLI_PATH), {QStringLiteral("check"), packagePath});
        if (seconds < 0) {
            std::fprintf(stderr, "talyn check failed on the package\n");
            return 1;
        }
        checkBest = std::min(checkBest, seconds);
        std::printf("talyn check run %d: %.3f s\n", run + 1, seconds);
    }
    std::printf("talyn check (whole process) best: %.3f s, objcopy best: %.3f s: check takes %.2f of objcopy's "
                "time, objcopy / check = %.1f x (target >= 3 x)\n",
                checkBest, objcopyBest, checkBest / objcopyBest, objcopyBest / checkBest);
    return 0;
}
