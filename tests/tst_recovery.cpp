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

#include "PackageWriter.h"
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

}  // namespace

class TRecoveryTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    // The rows of one table, in three functions that can run side by side:
    // cuts before the media step, cuts in it, and recoveries that skip the
    // pages already right.
    void cutBeforeTheMediaRecovers_data() { CutRows(BeforeTheMedia); }
    void cutBeforeTheMediaRecovers() { CutUpdateRecovers(); }
    void cutInTheMediaRecovers_data() { CutRows(InTheMedia); }
    void cutInTheMediaRecovers() { CutUpdateRecovers(); }
    void cutRecoversSkippingUnchanged_data() { CutRows(SkippingUnchanged); }
    void cutRecoversSkippingUnchanged() { CutUpdateRecovers(); }
    void stateFile();

private:
    enum TCutGroup { BeforeTheMedia, InTheMedia, SkippingUnchanged };
    static void CutRows(TCutGroup group);
    void CutUpdateRecovers();

    std::unique_ptr<QTemporaryDir> Dir;
    QString Package;
};

void TRecoveryTest::init()
{
    Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(Dir->isValid());
    Package = Dir->filePath(QStringLiteral("pkg.fwp"));
    QVERIFY(WritePackage(Package, SamplePackage(0x2C, FirmwareBlocks * 69, MediaPages * PageBytes, 11)));
}

void TRecoveryTest::CutRows(TCutGroup group)
{
    QTest::addColumn<QString>("cut");          // --power-cut of the first run
    QTest::addColumn<bool>("bootLoader");      // the device restarts in its boot loader
    QTest::addColumn<bool>("skipUnchanged");   // the second run with --skip-unchanged ...
    QTest::addColumn<int>("pagesRight");       // ... finds this many pages right already
    QTest::addColumn<bool>("byThePrograms");   // recovered by talyn-sim and talyn, else in this process

    // Frames of an update: the search (PFLASH n c), the information (n v d),
    // the firmware (PFLASH B n L W... X), the media (X PFLASH n c, then w r
    // for each page).
    if (group == BeforeTheMedia) {
        QTest::newRow("information query") << "v:1" << false << false << 0 << false;
        QTest::newRow("boot loader entry") << "B:1" << false << false << 0 << false;
        QTest::newRow("first block") << "W:1" << true << false << 0 << false;
        QTest::newRow("middle block") << "W:10" << true << false << 0 << true;
        QTest::newRow("last block") << "W:20" << true << false << 0 << false;
        QTest::newRow("leaving the boot loader") << "X:1" << true << false << 0 << false;
    } else if (group == InTheMedia) {
        QTest::newRow("programming mode entry") << "c:2" << false << false << 0 << false;
        QTest::newRow("first page write") << "w:1" << false << false << 0 << false;
        QTest::newRow("middle page write") << "w:6" << false << false << 0 << true;
        QTest::newRow("last page write") << "w:12" << false << false << 0 << false;
        QTest::newRow("first read-back") << "r:1" << false << false << 0 << false;
        QTest::newRow("middle read-back") << "r:6" << false << false << 0 << false;
        QTest::newRow("last read-back") << "r:12" << false << false << 0 << false;
    } else {
        // Pages written before the cut are left alone; the lost write is not.
        QTest::newRow("middle page write, skip unchanged") << "w:6" << false << true << 5 << true;
        QTest::newRow("middle read-back, skip unchanged") << "r:6" << false << true << 6 << false;
        QTest::newRow("last read-back, skip unchanged") << "r:12" << false << true << 12 << false;
    }
}

// The cut ends the first run with a failure and the simulator with it; the
// device started again from its state is recovered by one more update.
void TRecoveryTest::CutUpdateRecovers()
{
    QFETCH(QString, cut);
    QFETCH(bool, bootLoader);
    QFETCH(bool, skipUnchanged);
    QFETCH(int, pagesRight);
    QFETCH(bool, byThePrograms);
    const QString state = Dir->filePath(QStringLiteral("device.state"));
    const QString firmware = Dir->filePath(QStringLiteral("fw.bin"));
    const QString flash = Dir->filePath(QStringLiteral("flash.bin"));

    {
        TSimProgram sim;
        QVERIFY(sim.Start({QStringLiteral("--power-cut"), cut, QStringLiteral("--state"), state}));
        const TRun run = RunTalyn({QStringLiteral("update"), Package, QStringLiteral("--port"), sim.Port});
        QCOMPARE(run.Status, 1);
        QVERIFY2(run.Out.contains(FailedLine), qPrintable(run.Out.join('\n')));
        QVERIFY(sim.Ended());  // the dead line ended it, no signal
    }
    QVERIFY(QFile::exists(state));

    QStringList lines;
    if (byThePrograms) {
        TSimProgram sim;
        QStringList arguments{QStringLiteral("--state"), state, QStringLiteral("--firmware-out"), firmware,
                              QStringLiteral("--flash-out"), flash};
        QVERIFY(sim.Start(arguments));
        QStringList update{QStringLiteral("update"), Package, QStringLiteral("--port"), sim.Port};
        if (skipUnchanged) update << QStringLiteral("--skip-unchanged");
        const TRun run = RunTalyn(update);
        QVERIFY(sim.Stop());
        QCOMPARE(run.Status, 0);
        lines = run.Out;
    } else {
        // The device as talyn-sim starts it from the state, and the update
        // of the program's session.
        TSimOptions options;
        QString error;
        QVERIFY2(LoadSimState(state, options, error), qPrintable(error));
        TSessionRig rig(options);
        QVERIFY(rig.Started);
        rig.Sim.SetOutputFiles(firmware, flash, QString());
        QVERIFY(rig.OpenPackage(Package));
        rig.Session.SetSkipUnchanged(skipUnchanged);
        const bool recovered = rig.Session.FullUpdateCommand();
        rig.Sim.Stop();
        QVERIFY2(recovered, qPrintable(rig.View.Lines.join('\n')));
        lines = rig.View.Lines;
    }
    const QString log = lines.join('\n');
    QVERIFY2(lines.contains(SuccessLine), qPrintable(log));
    QCOMPARE(lines.contains(BootLoaderLine), bootLoader);
    if (skipUnchanged) {
        const QString counts = QStringLiteral("   Страниц записано: %1, уже были верны: %2.")
                                   .arg(MediaPages - pagesRight)
                                   .arg(pagesRight);
        QVERIFY2(lines.contains(counts), qPrintable(log));
    }

    QByteArray output;
    QCOMPARE(RunProgram(QStringLiteral(TALYN_SIM_PATH),
                        {QStringLiteral("compare"), Package, QStringLiteral("--firmware"), firmware,
                         QStringLiteral("--flash"), flash},
                        &output),
             0);
}

// The state file holds the firmware, whether it is whole, and the DataFlash;
// anything else is refused, and a chip of another page size too.
void TRecoveryTest::stateFile()
{
    const QByteArray firmware("\x01\x02\x00\x03", 4);
    const std::map<int, QByteArray> pages{{1, QByteArray(PageBytes, 'a')}};
    const QByteArray bytes = SimStateBytes(firmware, false, pages, PageBytes, 0xAC);
    TSimState state;
    QVERIFY(ParseSimState(bytes, state));
    QCOMPARE(state.Firmware, firmware);
    QVERIFY(!state.FirmwareWhole);
    QCOMPARE(state.Flash, QByteArray(PageBytes, char(0xFF)) + QByteArray(PageBytes, 'a'));
    for (const QByteArray& broken : {QByteArray(), bytes.left(30), QByteArray(bytes).replace("BROKEN", "HALF"),
                                     QByteArray(bytes).replace("FIRMWARE 4", "FIRMWARE 9999"), bytes.chopped(1)})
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
    options.ChipStatus = 0xBC;  // 1056-byte pages
    QVERIFY(!LoadSimState(path, options, error));
    QVERIFY2(error.contains(QLatin1String("pages of 528 bytes, the chip's are 1056")), qPrintable(error));

    // The program refuses a state and --flash-in together, before serving.
    QByteArray output;
    QCOMPARE(RunProgram(QStringLiteral(TALYN_SIM_PATH),
                        {QStringLiteral("--state"), path, QStringLiteral("--flash-in"), path}, &output),
             1);
    QVERIFY2(output.contains("--flash-in would replace it"), output.constData());
}

QTEST_GUILESS_MAIN(TRecoveryTest)
#include "tst_recovery.moc"
