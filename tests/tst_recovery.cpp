// An update cut off half-way by a power cut, and the next update that
// recovers the device: the real `talyn-sim` (its --power-cut and its --state
// kept across the restart) and the real `talyn`, over a pseudo-terminal.
// Each way of recovering (a device in its boot loader, one in its
// application, one whose pages are skipped where right) is run by the real
// programs in one row; the other rows of that way recover it in this
// process: the device started from the same state, and the program's session.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <vector>

#include "PackageWriter.h"
#include "SideBySide.h"
#include "SimFiles.h"
#include "TSessionRig.h"
#include "TSimProgram.h"
#include "TalynProcess.h"

namespace {

constexpr int FirmwareBlocks = 20;
constexpr int MediaPages = 12;
constexpr int PageBytes = 528;

const QString SuccessLine = QStringLiteral("ОБНОВЛЕНИЕ завершено успешно!");
const QString FailedLine = QStringLiteral("Обновление завершено с ошибками!");
const QString BootLoaderLine = QStringLiteral("   ЗЕЛТОРН в режиме загрузчика!");

// The package every cut updates with, written once: the programs only read it.
struct TPackageFile {
    std::shared_ptr<QTemporaryDir> Dir;
    QString Path;
    bool Written = false;
};

TPackageFile MakePackageFile()
{
    TPackageFile package { std::make_shared<QTemporaryDir>(), QString(), false };
    package.Path = package.Dir->filePath(QStringLiteral("pkg.fwp"));
    package.Written = package.Dir->isValid()
        && WritePackage(package.Path, SamplePackage(0x2C, FirmwareBlocks * 69, MediaPages * PageBytes, 11));
    return package;
}

const TPackageFile& Package() { return MadeOnce<MakePackageFile>(); }

// One cut, and how the device comes back from it.
struct TCutRow {
    QByteArray Tag;
    QString Cut; // --power-cut of the first run
    bool BootLoader; // the device restarts in its boot loader
    bool SkipUnchanged; // the second run with --skip-unchanged ...
    int PagesRight; // ... finds this many pages right already
    bool ByThePrograms; // recovered by talyn-sim and talyn, else in this process
};
using TCutRows = std::vector<TCutRow>;

// Frames of an update: the search (PFLASH n c), the information (n v d),
// the firmware (PFLASH B n L W... X), the media (X PFLASH n c, then w r
// for each page).
TCutRows MakeBeforeTheMediaRows()
{
    return {
        { "information query", "v:1", false, false, 0, false },
        { "boot loader entry", "B:1", false, false, 0, false },
        { "first block", "W:1", true, false, 0, false },
        { "middle block", "W:10", true, false, 0, true },
        { "last block", "W:20", true, false, 0, false },
        { "leaving the boot loader", "X:1", true, false, 0, false },
    };
}

TCutRows MakeInTheMediaRows()
{
    return {
        { "programming mode entry", "c:2", false, false, 0, false },
        { "first page write", "w:1", false, false, 0, false },
        { "middle page write", "w:6", false, false, 0, true },
        { "last page write", "w:12", false, false, 0, false },
        { "first read-back", "r:1", false, false, 0, false },
        { "middle read-back", "r:6", false, false, 0, false },
        { "last read-back", "r:12", false, false, 0, false },
    };
}

// Pages written before the cut are left alone; the lost write is not.
TCutRows MakeSkippingUnchangedRows()
{
    return {
        { "middle page write, skip unchanged", "w:6", false, true, 5, true },
        { "middle read-back, skip unchanged", "r:6", false, true, 6, false },
        { "last read-back, skip unchanged", "r:12", false, true, 12, false },
    };
}

const TCutRows& BeforeTheMediaRows() { return MadeOnce<MakeBeforeTheMediaRows>(); }
const TCutRows& InTheMediaRows() { return MadeOnce<MakeInTheMediaRows>(); }
const TCutRows& SkippingUnchangedRows() { return MadeOnce<MakeSkippingUnchangedRows>(); }

// What a cut and its recovery left behind, in the order the run came to it:
// a run that could not go on leaves the rest as it was made.
struct TCutRecord {
    bool PackageWritten = false;
    // The run that was cut.
    bool CutSimStarted = false;
    TRun Cut;
    bool CutSimEnded = false;
    bool StateKept = false;
    // The recovery, by the programs ...
    bool SimStarted = false;
    bool SimStopped = false;
    int Status = -1;
    // ... or in this process.
    bool StateLoaded = false;
    QString StateError;
    bool RigStarted = false;
    bool PackageOpened = false;
    bool Recovered = false;
    QStringList Lines; // the recovery's log
    int CompareStatus = -1; // talyn-sim compare of the package and the device's files
};

// The cut ends the first run with a failure and the simulator with it; the
// device started again from its state is recovered by one more update. Run
// on a thread of its own, in a folder of its own.
TCutRecord RunCut(const TCutRow& row)
{
    TCutRecord record;
    record.PackageWritten = Package().Written;
    QTemporaryDir dir;
    if (!record.PackageWritten || !dir.isValid())
        return record;
    const QString& package = Package().Path;
    const QString state = dir.filePath(QStringLiteral("device.state"));
    const QString firmware = dir.filePath(QStringLiteral("fw.bin"));
    const QString flash = dir.filePath(QStringLiteral("flash.bin"));

    {
        TSimProgram sim;
        record.CutSimStarted
            = sim.Start({ QStringLiteral("--power-cut"), row.Cut, QStringLiteral("--state"), state });
        if (!record.CutSimStarted)
            return record;
        record.Cut = RunTalyn({ QStringLiteral("update"), package, QStringLiteral("--port"), sim.Port });
        record.CutSimEnded = sim.Ended(); // the dead line ended it, no signal
    }
    record.StateKept = QFile::exists(state);
    if (record.Cut.Status != 1 || !record.Cut.Out.contains(FailedLine) || !record.CutSimEnded
        || !record.StateKept)
        return record;

    if (row.ByThePrograms) {
        TSimProgram sim;
        const QStringList arguments { QStringLiteral("--state"), state, QStringLiteral("--firmware-out"),
            firmware, QStringLiteral("--flash-out"), flash };
        record.SimStarted = sim.Start(arguments);
        if (!record.SimStarted)
            return record;
        QStringList update { QStringLiteral("update"), package, QStringLiteral("--port"), sim.Port };
        if (row.SkipUnchanged)
            update << QStringLiteral("--skip-unchanged");
        const TRun run = RunTalyn(update);
        record.SimStopped = sim.Stop();
        record.Status = run.Status;
        record.Lines = run.Out;
        if (!record.SimStopped || record.Status != 0)
            return record;
    } else {
        // The device as talyn-sim starts it from the state, and the update
        // of the program's session.
        TSimOptions options;
        record.StateLoaded = LoadSimState(state, options, record.StateError);
        if (!record.StateLoaded)
            return record;
        TSessionRig rig(options);
        record.RigStarted = rig.Started;
        if (!record.RigStarted)
            return record;
        rig.Sim.SetOutputFiles(firmware, flash, QString());
        record.PackageOpened = rig.OpenPackage(package);
        if (!record.PackageOpened)
            return record;
        rig.Session.SetSkipUnchanged(row.SkipUnchanged);
        record.Recovered = rig.Session.FullUpdateCommand();
        rig.Sim.Stop();
        record.Lines = rig.View.Lines;
        if (!record.Recovered)
            return record;
    }

    QByteArray output;
    record.CompareStatus = RunProgram(QStringLiteral(TALYN_SIM_PATH),
        { QStringLiteral("compare"), package, QStringLiteral("--firmware"), firmware,
            QStringLiteral("--flash"), flash },
        &output);
    return record;
}

} // namespace

class TRecoveryTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    // The rows of one table, in three functions that can run side by side:
    // cuts before the media step, cuts in it, and recoveries that skip the
    // pages already right. The rows of each function run side by side, each
    // with its own simulator, port and files; each row then checks its own
    // run.
    void cutBeforeTheMediaRecovers_data() { AddRowIndexes(BeforeTheMediaRows()); }
    void cutBeforeTheMediaRecovers() { CheckCut(BeforeTheMediaRuns, BeforeTheMediaRows()); }
    void cutInTheMediaRecovers_data() { AddRowIndexes(InTheMediaRows()); }
    void cutInTheMediaRecovers() { CheckCut(InTheMediaRuns, InTheMediaRows()); }
    void cutRecoversSkippingUnchanged_data() { AddRowIndexes(SkippingUnchangedRows()); }
    void cutRecoversSkippingUnchanged() { CheckCut(SkippingUnchangedRuns, SkippingUnchangedRows()); }
    void stateFile();

private:
    static void CheckCut(TRowRecords<TCutRecord>& runs, const TCutRows& rows);

    TRowRecords<TCutRecord> BeforeTheMediaRuns;
    TRowRecords<TCutRecord> InTheMediaRuns;
    TRowRecords<TCutRecord> SkippingUnchangedRuns;
    std::unique_ptr<QTemporaryDir> Dir;
};

void TRecoveryTest::init()
{
    Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(Dir->isValid());
    QVERIFY(Package().Written);
}

void TRecoveryTest::CheckCut(TRowRecords<TCutRecord>& runs, const TCutRows& rows)
{
    QFETCH(int, row);
    const TCutRow& expected = rows.at(size_t(row));
    const TCutRecord& run = runs.Of(row, rows, RunCut);
    QVERIFY(run.PackageWritten);

    QVERIFY(run.CutSimStarted);
    QCOMPARE(run.Cut.Status, 1);
    QVERIFY2(run.Cut.Out.contains(FailedLine), qPrintable(run.Cut.Out.join('\n')));
    QVERIFY(run.CutSimEnded); // the dead line ended it, no signal
    QVERIFY(run.StateKept);

    if (expected.ByThePrograms) {
        QVERIFY(run.SimStarted);
        QVERIFY(run.SimStopped);
        QCOMPARE(run.Status, 0);
    } else {
        QVERIFY2(run.StateLoaded, qPrintable(run.StateError));
        QVERIFY(run.RigStarted);
        QVERIFY(run.PackageOpened);
        QVERIFY2(run.Recovered, qPrintable(run.Lines.join('\n')));
    }
    const QString log = run.Lines.join('\n');
    QVERIFY2(run.Lines.contains(SuccessLine), qPrintable(log));
    QCOMPARE(run.Lines.contains(BootLoaderLine), expected.BootLoader);
    if (expected.SkipUnchanged) {
        const QString counts = QStringLiteral("   Страниц записано: %1, уже были верны: %2.")
                                   .arg(MediaPages - expected.PagesRight)
                                   .arg(expected.PagesRight);
        QVERIFY2(run.Lines.contains(counts), qPrintable(log));
    }
    QCOMPARE(run.CompareStatus, 0);
}

// The state file holds the firmware, whether it is whole, and the DataFlash;
// anything else is refused, and a chip of another page size too.
void TRecoveryTest::stateFile()
{
    const QByteArray firmware("\x01\x02\x00\x03", 4);
    const std::map<int, QByteArray> pages { { 1, QByteArray(PageBytes, 'a') } };
    const QByteArray bytes = SimStateBytes(firmware, false, pages, PageBytes, 0xAC);
    TSimState state;
    QVERIFY(ParseSimState(bytes, state));
    QCOMPARE(state.Firmware, firmware);
    QVERIFY(!state.FirmwareWhole);
    QCOMPARE(state.Flash, QByteArray(PageBytes, char(0xFF)) + QByteArray(PageBytes, 'a'));
    for (const QByteArray& broken :
        { QByteArray(), bytes.left(30), QByteArray(bytes).replace("BROKEN", "HALF"),
            QByteArray(bytes).replace("FIRMWARE 4", "FIRMWARE 9999"), bytes.chopped(1) })
        QVERIFY2(!ParseSimState(broken, state), broken.left(40).constData());

    const QString path = Dir->filePath(QStringLiteral("device.state"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    TSimOptions options;
    QString error;
    QVERIFY2(LoadSimState(path, options, error), qPrintable(error));
    QCOMPARE(options.FirmwareContents, firmware);
    QVERIFY(!options.FirmwareWhole);
    options.ChipStatus = 0xBC; // 1056-byte pages
    QVERIFY(!LoadSimState(path, options, error));
    QVERIFY2(error.contains(QLatin1String("pages of 528 bytes, the chip's are 1056")), qPrintable(error));

    // The program refuses a state and --flash-in together, before serving.
    QByteArray output;
    QCOMPARE(RunProgram(QStringLiteral(TALYN_SIM_PATH),
                 { QStringLiteral("--state"), path, QStringLiteral("--flash-in"), path }, &output),
        1);
    QVERIFY2(output.contains("--flash-in would replace it"), output.constData());
}

QTEST_GUILESS_MAIN(TRecoveryTest)
#include "tst_recovery.moc"
