// The full and the firmware-only update against the simulated device over a
// pseudo-terminal: what reaches the device, the log, and the state the
// session is left in, for the good runs and every failure that matters.
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "PackageWriter.h"
#include "SideBySide.h"
#include "TRigRecord.h"
#include "TSessionRig.h"
#include "link/Protocol.h"

using namespace SessionText;

namespace {
// What the package holds.
enum TPackageKind {
    WholeBlocks, // CORE of whole blocks, media section of the chip
    BlankTail, // CORE with five 0xFF bytes past the last block
    OddTail, // CORE with five data bytes past the last block
    NoCore, // media section only
    OtherMedia, // the media section of another chip
    TinyBlankCore, // CORE of 40 bytes that no record fills
    HugeMedia, // a media section declaring one page more than 16-bit page numbers reach
    UnsizableCore, // CORE declaring a negative length
    CoreOnly, // no media section at all
};

constexpr int CoreBlocks = 4;
// How long the device is given to count the frames the test expects, once
// the command has returned.
constexpr int FrameCountWaitMs = 5000;
constexpr int CoreBytes = CoreBlocks * 69;

QByteArray CoreImage() { return RandomImage(CoreBytes, 7); }

// Three whole pages and part of a fourth (two and a part for 1056-byte pages).
QByteArray MediaImage(int pageSize)
{
    return RandomImage(pageSize == 528 ? 3 * 528 + 100 : 2 * 1056 + 10, 11);
}

TPackageContents MakePackage(TPackageKind kind, int density)
{
    TPackageContents contents;
    contents.Description = SampleDescription();
    QByteArray core = kind == TinyBlankCore ? QByteArray(40, char(0xFF)) : CoreImage();
    if (kind == BlankTail)
        core += QByteArray(5, char(0xFF));
    if (kind == OddTail)
        core += QByteArray("\x01\x02\x03\xFF\x00", 5);
    if (kind != NoCore && kind != UnsizableCore)
        contents.Sections.push_back({ QStringLiteral("CORE"), core });
    const int mediaDensity = kind == OtherMedia ? (density == 0x34 ? 0x2C : 0x34) : density;
    if (kind != HugeMedia && kind != CoreOnly)
        contents.Sections.push_back(
            { MediaSectionNameOf(mediaDensity), MediaImage(PageSizeOfDensity(density)) });
    return contents;
}

QByteArray PackageBytes(TPackageKind kind, int density)
{
    QByteArray text = PackageText(MakePackage(kind, density));
    if (kind == UnsizableCore)
        text += "[CORE]\r\nLength=-1\r\n:00000001FF\r\n";
    // Declared, not written out: every byte stays 0xFF.
    if (kind == HugeMedia)
        text += "[" + MediaSectionNameOf(density).toLatin1()
            + "]\r\nLength=" + QByteArray::number(qint64(MaxMediaPages + 1) * PageSizeOfDensity(density))
            + "\r\n:00000001FF\r\n";
    return text;
}

const QString Found = QStringLiteral("@found");
QString FailureBox()
{
    return QStringLiteral("Обновление завершено с ошибками!\rРабота ЗЕЛТОРНа будет неправильной.\rПовторите "
                          "процесс обновления заново!");
}
QStringList CannotLoad() { return { QStringLiteral("   ОШИБКА! Не могу загрузить данные."), QString() }; }
QStringList FuseBlock()
{
    const QString stars(58, QLatin1Char('*'));
    return { QString(), stars, FuseWarning(), stars, QString() };
}
} // namespace

class TstUpdateCommands : public QObject {
    Q_OBJECT
private slots:
    void Update_data();
    void Update();
    void FaultMatrix_data();
    void FaultMatrix();

private:
    TRowRecords<TRigRecord> UpdateRuns;
    TRowRecords<TRigRecord> FaultRuns;
};

namespace {
// One run of an update command, and what it must come to.
struct TUpdateRow {
    QByteArray Tag;
    TSimOptions Options;
    int Kind; // TPackageKind
    bool FirmwareOnly;
    // "pages:2": ask to stop once the bar stands at 2 pages; "line:TEXT": once TEXT is logged.
    QString StopAt;
    bool Result;
    QStringList Lines;
    QString Frames; // frames of these commands the device received
    // The good full updates run with the device's own timings, and their
    // pauses are measured on the wire; every other row with the quick ones.
    bool DeviceTimings;
};
using TUpdateRows = std::vector<TUpdateRow>;

TUpdateRows MakeUpdateRows()
{
    TUpdateRows rows;
    const QStringList start { FullStart(), Found };
    const QStringList app = start + InfoApplication();
    const QStringList firmwareDone = FirmwareHead() + QStringList { Loaded() };

    for (int density : { 0x2C, 0x34, 0x3C }) {
        TSimOptions chip;
        chip.ChipStatus = uint8_t(0x80 | density);
        const int pages = density == 0x3C ? 3 : 4;
        rows.push_back({ "full update, chip " + QByteArray::number(density, 16).toUpper(), chip,
            int(WholeBlocks), false, QString(), true,
            app + firmwareDone + MediaHead(density) + QStringList { Loaded() } + Success(),
            QStringLiteral("B=1 W=%1 w=%2 r=%2 X=3").arg(CoreBlocks).arg(pages), true });
    }

    const TSimOptions plain;
    rows.push_back({ "firmware only", plain, int(WholeBlocks), true, QString(), true,
        QStringList { FirmwareStart(), Found } + InfoApplication() + firmwareDone + Success(),
        QStringLiteral("W=4 w=0 c=1 X=2"), false });

    TSimOptions bootWrongFuses;
    bootWrongFuses.StartInBootLoader = true;
    bootWrongFuses.FuseLock = { 0x00, 0x00, 0x00 };
    rows.push_back({ "boot loader with wrong fuses", bootWrongFuses, int(WholeBlocks), false, QString(), true,
        start + InfoBootLoader() + QStringList { FuseWarning() } + FirmwareHead() + FuseBlock()
            + QStringList { Loaded() } + MediaHead(0x2C) + QStringList { Loaded() } + Success(),
        QStringLiteral("L=2 W=4 w=4 r=4 X=3"), false });

    rows.push_back({ "CORE with a blank tail", plain, int(BlankTail), false, QString(), true,
        app + firmwareDone + MediaHead(0x2C) + QStringList { Loaded() } + Success(),
        QStringLiteral("W=4 X=3"), false });

    TSimOptions nakTwice;
    nakTwice.Nak.Command = "W";
    nakTwice.Nak.Nth = 2;
    nakTwice.Nak.Count = 2;
    rows.push_back({ "block refused twice, then accepted", nakTwice, int(WholeBlocks), false, QString(), true,
        app + firmwareDone + MediaHead(0x2C) + QStringList { Loaded() } + Success(),
        QStringLiteral("W=6 X=3"), false });

    TSimOptions dropWrite;
    dropWrite.Drop.Command = "w";
    dropWrite.Drop.Nth = 2;
    rows.push_back({ "page write unanswered once", dropWrite, int(WholeBlocks), false, QString(), true,
        app + firmwareDone + MediaHead(0x2C) + QStringList { Loaded() } + Success(),
        QStringLiteral("w=5 r=4"), false });

    TSimOptions badHex;
    badHex.CorruptHexPage = 1;
    rows.push_back({ "read-back with a non-hex digit once", badHex, int(WholeBlocks), false, QString(), true,
        app + firmwareDone + MediaHead(0x2C) + QStringList { Loaded() } + Success(),
        QStringLiteral("w=4 r=5"), false });

    // Everything the command needs whatever the chip is loaded and checked
    // before the device is searched: a package that cannot serve it sends
    // the device no frame at all.
    const QStringList loadingFirmware { QStringLiteral("Загружаю файл прошивки ...") };
    const QString lengthError = QStringLiteral("  ОШИБКА! Ошибка в строке \"Length = ...\"!");
    const QString none = QStringLiteral("none");
    rows.push_back({ "CORE shorter than a block, blank", plain, int(TinyBlankCore), false, QString(), false,
        QStringList { FullStart() } + loadingFirmware
            + QStringList { QStringLiteral("  ОШИБКА! В прошивке нет ни одного блока!") } + CannotLoad()
            + Unchanged(),
        none, false });

    rows.push_back({ "media image larger than the chip", plain, int(HugeMedia), false, QString(), false,
        QStringList { FullStart() } + loadingFirmware + QStringList { lengthError } + CannotLoad()
            + Unchanged(),
        none, false });

    TSimOptions silentVersion;
    silentVersion.Drop.Command = "v";
    silentVersion.Drop.Nth = 1;
    rows.push_back(
        { "information query fails, update goes on", silentVersion, int(WholeBlocks), false, QString(), true,
            start + QStringList { InfoStart(), ControllerError() } + firmwareDone + MediaHead(0x2C)
                + QStringList { Loaded() } + Success(),
            QStringLiteral("W=4 w=4 X=3"), false });

    rows.push_back({ "CORE that cannot be sized", plain, int(UnsizableCore), false, QString(), false,
        QStringList { FullStart() } + loadingFirmware + QStringList { lengthError } + CannotLoad()
            + Unchanged(),
        none, false });

    rows.push_back({ "CORE missing", plain, int(NoCore), false, QString(), false,
        QStringList { FullStart() } + loadingFirmware
            + QStringList { QStringLiteral("  ОШИБКА! Файл FLASH не найден!"),
                QStringLiteral("  В пакете нет раздела [CORE]; в нём есть: FLASH2C.") }
            + CannotLoad() + Unchanged(),
        none, false });
    rows.push_back({ "firmware only, CORE missing", plain, int(NoCore), true, QString(), false,
        QStringList { FirmwareStart() } + loadingFirmware
            + QStringList { QStringLiteral("  ОШИБКА! Файл FLASH не найден!"),
                QStringLiteral("  В пакете нет раздела [CORE]; в нём есть: FLASH2C.") }
            + CannotLoad() + Unchanged(),
        none, false });

    rows.push_back({ "CORE with data past the last block", plain, int(OddTail), false, QString(), false,
        QStringList { FullStart() } + loadingFirmware
            + QStringList { QStringLiteral("  ОШИБКА! Размер прошивки не кратен 69 байтам!") } + CannotLoad()
            + Unchanged(),
        none, false });

    TSimOptions notBoot;
    notBoot.IdentityAfterBoot = "RZ_UNIT";
    rows.push_back({ "no boot loader after B", notBoot, int(WholeBlocks), false, QString(), false,
        app + FirmwareHead() + QStringList { QStringLiteral("   ОШИБКА! Не могу войти в режим загрузчика.") }
            + Unchanged(),
        QStringLiteral("B=1 L=0 W=0 X=1"), false });

    TSimOptions nakThrice = nakTwice;
    nakThrice.Nak.Count = 3;
    rows.push_back({ "block refused three times", nakThrice, int(WholeBlocks), false, QString(), false,
        app + FirmwareHead() + QStringList { QStringLiteral("   ОШИБКА загрузки данных.") } + Failure(),
        QStringLiteral("W=4 w=0 X=1"), false });

    TSimOptions corrupt;
    corrupt.CorruptPage = 1;
    rows.push_back({ "read-back differs", corrupt, int(WholeBlocks), false, QString(), false,
        app + firmwareDone + MediaHead(0x2C)
            + QStringList { QStringLiteral("   ОШИБКА! Ошибка записи данных."),
                QStringLiteral("   ОШИБКА загрузки данных.") }
            + Failure(),
        QStringLiteral("w=2 r=2 X=3"), false });

    // The media section of the chip found is judged once the chip is known,
    // before the boot loader is entered.
    const QString noSection = QStringLiteral("  ОШИБКА! Файл FLASH не найден!");
    rows.push_back({ "no media section for the chip", plain, int(OtherMedia), false, QString(), false,
        app + loadingFirmware
            + QStringList { noSection,
                QStringLiteral("  В пакете нет раздела [FLASH2C]; в нём есть: CORE, FLASH34.") }
            + CannotLoad() + Unchanged(),
        QStringLiteral("c=1 B=0 W=0 w=0 X=1"), false });

    // Only the firmware is written: the media sections are not looked at.
    rows.push_back({ "firmware only, no media section for the chip", plain, int(OtherMedia), true, QString(),
        true, QStringList { FirmwareStart(), Found } + InfoApplication() + firmwareDone + Success(),
        QStringLiteral("W=4 w=0 X=2"), false });

    // A package with no media section that loads serves no full update on
    // any chip: refused before the search, a device in its boot loader too.
    TSimOptions boot;
    boot.StartInBootLoader = true;
    rows.push_back({ "boot loader, no media section at all", boot, int(CoreOnly), false, QString(), false,
        QStringList { FullStart() } + loadingFirmware
            + QStringList { noSection,
                QStringLiteral("  В пакете нет ни одного из разделов [FLASH2C], [FLASH34], "
                               "[FLASH3C]; в нём есть: CORE.") }
            + CannotLoad() + Unchanged(),
        none, false });
    rows.push_back(
        { "boot loader, a media section larger than its chip", boot, int(HugeMedia), false, QString(), false,
            QStringList { FullStart() } + loadingFirmware + QStringList { lengthError } + CannotLoad()
                + Unchanged(),
            none, false });

    // The probe of a boot loader does not ask for the chip; the media step does.
    TSimOptions unknownChip;
    unknownChip.StartInBootLoader = true;
    unknownChip.ChipStatus = 0xA4;
    rows.push_back({ "unknown chip", unknownChip, int(WholeBlocks), false, QString(), false,
        start + InfoBootLoader() + firmwareDone
            + QStringList { QStringLiteral("Определяю тип FLASH ..."),
                QStringLiteral("   Ошибка DATA FLASH!"), ControllerError() }
            + Failure(),
        QStringLiteral("c=1 w=0 X=3"), false });

    // Frames before the pages: probe 3, information 3, firmware 5 + blocks,
    // media 4; then two pages of two frames; the line goes dead at the third write.
    TSimOptions unplug;
    unplug.HangUpAfterFrames = 3 + 3 + 5 + CoreBlocks + 4 + 4;
    rows.push_back({ "unplugged during the pages", unplug, int(WholeBlocks), false, QString(), false,
        app + firmwareDone + MediaHead(0x2C) + QStringList { ControllerError() } + Failure(),
        QStringLiteral("w=3 r=2 X=2"), false });

    // The stop request comes while the device leaves the next block or page
    // unanswered, so it lands in a wait and no attempt can race it. No
    // further attempt goes out after it: only the release "X".
    const QString stopped = QStringLiteral("Прервано пользователем!");
    TSimOptions slowBlock;
    slowBlock.Drop.Command = "W";
    slowBlock.Drop.Nth = 3;
    slowBlock.Drop.Count = 3;
    rows.push_back({ "stopped during the blocks", slowBlock, int(WholeBlocks), false,
        QStringLiteral("blocks:2"), false, app + FirmwareHead() + QStringList { stopped } + Failure(),
        QStringLiteral("W=3 w=0 X=1"), false });

    TSimOptions slowPage;
    slowPage.Drop.Command = "w";
    slowPage.Drop.Nth = 3;
    slowPage.Drop.Count = 3;
    rows.push_back({ "stopped during the pages", slowPage, int(WholeBlocks), false, QStringLiteral("pages:2"),
        false, app + firmwareDone + MediaHead(0x2C) + QStringList { stopped } + Failure(),
        QStringLiteral("w=3 r=2 X=3"), false });

    rows.push_back({ "stopped during the information query", plain, int(WholeBlocks), false,
        QStringLiteral("line:") + InfoStart(), false,
        start + QStringList { InfoStart(), stopped } + Unchanged(), QStringLiteral("n=2 v=0 B=0 W=0 X=1"),
        false });

    rows.push_back({ "stopped while the boot loader is entered", plain, int(WholeBlocks), false,
        QStringLiteral("line:Обновление микропрограммы..."), false,
        app + FirmwareHead() + QStringList { stopped } + Unchanged(), QStringLiteral("B=0 W=0 X=1"), false });

    // The firmware step's last wait (the boot loader's "X") sees the stop
    // after every block was taken: the update still ends there.
    rows.push_back(
        { "stopped after the last block", plain, int(WholeBlocks), false, QStringLiteral("blocks:4"), false,
            app + firmwareDone + QStringList { stopped } + Failure(), QStringLiteral("W=4 w=0 X=2"), false });
    return rows;
}

const TUpdateRows& UpdateRows() { return MadeOnce<MakeUpdateRows>(); }

// Runs an update command on a package of `kind` against its own device
// with these options, on a thread of its own. stopAt: as TUpdateRow's;
// frames: the counts the device is given time to reach.
TRigRecord RunCommand(const TSimOptions& options, const TDeviceTimings& timings, TPackageKind kind,
    bool firmwareOnly, const QString& stopAt, const QString& frames)
{
    TRigRecord record;
    QTemporaryDir dir;
    const int density = options.ChipStatus & 0x3C;
    const int mediaDensity = density == 0x24 ? 0x2C : density;
    const QString path
        = WriteFile(dir.filePath(QStringLiteral("update.fwp")), PackageBytes(kind, mediaDensity));

    QElapsedTimer sinceStart; // the simulator's clock starts with the rig
    sinceStart.start();
    TSessionRig rig(options, timings);
    record.Ready = dir.isValid() && rig.Started && rig.OpenPackage(path);
    if (!record.Ready)
        return record;
    rig.View.ClearLog();
    if (!stopAt.isEmpty()) {
        const QStringList at = stopAt.split(QLatin1Char(':'));
        // The stop request arrives like a key press: while the next reply is awaited.
        rig.View.OnStep = [&rig, at](const QString& unit, int position) {
            if (unit == at[0] && position == at[1].toInt())
                QTimer::singleShot(0, [&rig] { rig.Session.RequestCancel(); });
        };
        rig.View.OnLine = [&rig, stopAt](const QString& line) {
            if (stopAt == QStringLiteral("line:") + line)
                QTimer::singleShot(0, [&rig] { rig.Session.RequestCancel(); });
        };
    }

    record.Result = firmwareOnly ? rig.Session.FirmwareUpdateCommand() : rig.Session.FullUpdateCommand();
    record.EndedMs = double(sinceStart.elapsed());
    record.TakeCounted(rig, frames == QLatin1String("none") ? QString() : frames, FrameCountWaitMs);
    return record;
}

TRigRecord RunUpdateRow(const TUpdateRow& row)
{
    return RunCommand(row.Options, row.DeviceTimings ? TDeviceTimings() : SimulatedDeviceTimings(),
        TPackageKind(row.Kind), row.FirmwareOnly, row.StopAt, row.Frames);
}
} // namespace

void TstUpdateCommands::Update_data() { AddRowIndexes(UpdateRows()); }

// The rows run side by side, each against its own simulated device over its
// own pseudo-terminal, with its own package; each row then checks its own run.
void TstUpdateCommands::Update()
{
    QFETCH(int, row);
    const TUpdateRow& expected = UpdateRows().at(size_t(row));
    const TRigRecord& run = UpdateRuns.Of(row, UpdateRows(), RunUpdateRow);
    QVERIFY(run.Ready);
    const bool result = expected.Result;
    const bool firmwareOnly = expected.FirmwareOnly;
    const QString& frames = expected.Frames;
    const TDeviceTimings timings = expected.DeviceTimings ? TDeviceTimings() : SimulatedDeviceTimings();
    const int density = expected.Options.ChipStatus & 0x3C;
    const int mediaDensity = density == 0x24 ? 0x2C : density;
    const TPackageContents contents = MakePackage(TPackageKind(expected.Kind), mediaDensity);

    QCOMPARE(run.Result, result);
    QStringList lines = expected.Lines;
    lines.replaceInStrings(Found, run.FoundLine);
    QCOMPARE(run.Lines, lines);
    // A failed update that wrote nothing says so in its box too.
    const QString box = lines.contains(UnchangedLine()) ? UnchangedBox() : FailureBox();
    QCOMPARE(run.Boxes, result ? QStringList() : QStringList { box });
    QVERIFY(!run.Busy);
    QVERIFY(!run.PortOpen);
    QCOMPARE(run.Position, 0);
    // The device was held at most once, and let go as often.
    QVERIFY(run.BusyReports <= 1);
    QCOMPARE(run.IdleReports, run.BusyReports);
    if (frames == QLatin1String("none"))
        QVERIFY2(run.Trace.empty(), "the device saw a frame"); // the port was never opened
    // Counted once the device had the counts, or 5 s after the command returned.
    for (const auto& [command, count] :
        TSessionRig::ParseCounts(frames == QLatin1String("none") ? QString() : frames))
        QCOMPARE(run.Frames.at(command), count);

    if (!result)
        return;
    // The device holds the package's images byte for byte.
    const QByteArray core = contents.Sections.front().second;
    QCOMPARE(run.Firmware, core.left(core.size() - core.size() % 69));
    QCOMPARE(run.ReachedOf(QStringLiteral("blocks")), int(core.size() / 69));
    if (firmwareOnly) {
        QVERIFY(run.Pages.empty());
        QCOMPARE(run.Units, QStringList { QStringLiteral("blocks:69") });
        return;
    }
    const int pageSize = run.PageSize;
    QByteArray media = contents.Sections.back().second;
    const int pages = int((media.size() + pageSize - 1) / pageSize);
    media.append(QByteArray(pages * pageSize - media.size(), char(0xFF))); // the last page is filled erased
    const std::map<int, QByteArray>& written = run.Pages;
    QCOMPARE(int(written.size()), pages);
    for (const auto& [page, bytes] : written)
        QCOMPARE(bytes, media.mid(page * pageSize, pageSize));
    QCOMPARE(
        run.Units, (QStringList { QStringLiteral("blocks:69"), QStringLiteral("pages:%1").arg(pageSize) }));
    QCOMPARE(run.ProgressMax, pages + 1);
    QCOMPARE(run.ReachedOf(QStringLiteral("pages")), pages);

    // The pauses: after the firmware's "X" its own wait, the boot loader's
    // pause and the step's before the media step's "X", and the step's pause
    // after the last read-back before the release (a little less: the
    // simulator stamps a frame when its last byte is read).
    std::vector<double> leaves; // the three "X" frames
    double lastRead = 0;
    for (const TSimFrame& frame : run.Trace) {
        if (frame.Text == "X")
            leaves.push_back(frame.TimeMs);
        if (frame.Text.startsWith('r'))
            lastRead = frame.TimeMs;
    }
    QCOMPARE(int(leaves.size()), 3);
    const double leaveGap = timings.ReplyTimeoutMs + timings.LeaveBootLoaderPauseMs + timings.StepPauseMs;
    QVERIFY2(leaves[1] - leaves[0] >= leaveGap - 50, qPrintable(QString::number(leaves[1] - leaves[0])));
    QVERIFY2(
        leaves[2] - lastRead >= timings.StepPauseMs - 50, qPrintable(QString::number(leaves[2] - lastRead)));
}

// Frames of a full update of the test package on a 2C chip, counted from 1:
// probe 3 (PFLASH n c), information 3 (n v d), firmware 4 (PFLASH B n L),
// the blocks, the boot loader's X, media 4 (X PFLASH n c), then w and r per page.
constexpr int FirstBlockFrame = 3 + 3 + 4 + 1;
constexpr int FirstPageFrame = FirstBlockFrame + CoreBlocks + 1 + 4;

// What the device holds after a successful run.
enum THolding {
    HoldsPackage, // exactly the package's images
    HoldsSecondBlockTwice, // the firmware with its second block stored twice
    HoldsNothingChecked, // a failed run: the lines say what happened
};

namespace {
// One run of the full update against a device with faults, and what it must come to.
struct TFaultRow {
    QByteArray Tag;
    TSimOptions Options;
    bool Result;
    QStringList Tail; // the lines after the information query
    int Holding; // THolding
    QString Frames;
};
using TFaultRows = std::vector<TFaultRow>;

TFaultRows MakeFaultRows()
{
    TFaultRows rows;
    const QStringList firmwareDone = FirmwareHead() + QStringList { Loaded() };
    const QStringList success = firmwareDone + MediaHead(0x2C) + QStringList { Loaded() } + Success();
    struct TFault {
        const char* Name;
        QByteArray Command;
        bool Late; // late answer, else lost answer
    };
    // A late answer (600 ms, well past the 250 ms wait) is still taken for its
    // own frame and nothing shifts: a late "done" keeps its block or page,
    // which is not sent again; a late read-back is read once more.
    for (const TFault& fault :
        { TFault { "late answer to a block", "W", true }, TFault { "late answer to a page write", "w", true },
            TFault { "late answer to a read-back", "r", true },
            TFault { "lost answer to a page write", "w", false },
            TFault { "lost answer to a read-back", "r", false } }) {
        TSimOptions options;
        (fault.Late ? options.Late.Command : options.LostAnswer.Command) = fault.Command;
        (fault.Late ? options.Late.Nth : options.LostAnswer.Nth) = 2;
        options.LateMs = 600;
        const int sent
            = (fault.Command == "W" ? CoreBlocks : 4) + (fault.Late && fault.Command != "r" ? 0 : 1);
        rows.push_back({ fault.Name, options, true, success, int(HoldsPackage),
            QStringLiteral("%1=%2").arg(QString::fromLatin1(fault.Command)).arg(sent) });
    }

    // The protocol's limit: a block the device stored whose answer was lost
    // looks exactly like a lost block, and the boot loader has no block
    // address and no read-back. The retry stores it again.
    TSimOptions lostBlockAnswer;
    lostBlockAnswer.LostAnswer.Command = "W";
    lostBlockAnswer.LostAnswer.Nth = 2;
    rows.push_back({ "lost answer to a block (protocol limit)", lostBlockAnswer, true, success,
        int(HoldsSecondBlockTwice), QStringLiteral("W=5") });

    // The device stops reading: the next frame waits for room on the line and
    // goes out whole once there is room, or fails without a byte sent and is
    // tried again.
    TSimOptions stallBeforeBlock;
    stallBeforeBlock.StallAfterFrames = FirstBlockFrame + 1;
    stallBeforeBlock.StallMs = 400;
    rows.push_back({ "device stops reading before a block", stallBeforeBlock, true, success,
        int(HoldsPackage), QStringLiteral("W=4") });
    TSimOptions stallBeforePage;
    stallBeforePage.StallAfterFrames = FirstPageFrame + 1;
    stallBeforePage.StallMs = 1500;
    rows.push_back({ "device stops reading before a page, longer than a write may wait", stallBeforePage,
        true, success, int(HoldsPackage), QStringLiteral("w=4 r=4") });

    TSimOptions silentFuses;
    silentFuses.Drop.Command = "L";
    silentFuses.Drop.Nth = 1;
    silentFuses.Drop.Count = 99;
    rows.push_back({ "boot loader never answers L", silentFuses, false,
        FirmwareHead() + QStringList { QStringLiteral("   ОШИБКА! Ошибка при работе с контроллером.") }
            + Unchanged(),
        int(HoldsNothingChecked), QStringLiteral("B=1 L=1 W=0 X=1") });

    TSimOptions staysInBootLoader;
    staysInBootLoader.IgnoreLeave = true;
    rows.push_back({ "device stays in its boot loader after X", staysInBootLoader, false,
        firmwareDone + QStringList { QStringLiteral("   ОШИБКА! Не могу войти в режим программирования.") }
            + Failure(),
        int(HoldsNothingChecked), QStringLiteral("W=4 c=1 w=0 X=3") });

    TSimOptions unplugInBlocks;
    unplugInBlocks.HangUpAfterFrames = FirstBlockFrame + 1;
    rows.push_back({ "unplugged during the blocks", unplugInBlocks, false,
        FirmwareHead() + QStringList { QStringLiteral("   ОШИБКА загрузки данных.") } + Failure(),
        int(HoldsNothingChecked), QStringLiteral("W=3 w=0") });
    return rows;
}

const TFaultRows& FaultRows() { return MadeOnce<MakeFaultRows>(); }

// The full update on the device's own timings.
TRigRecord RunFaultRow(const TFaultRow& row)
{
    return RunCommand(row.Options, TDeviceTimings(), WholeBlocks, false, QString(), row.Frames);
}
} // namespace

void TstUpdateCommands::FaultMatrix_data() { AddRowIndexes(FaultRows()); }

// The rows run side by side, as in Update.
void TstUpdateCommands::FaultMatrix()
{
    QFETCH(int, row);
    const TFaultRow& expected = FaultRows().at(size_t(row));
    const TRigRecord& run = FaultRuns.Of(row, FaultRows(), RunFaultRow);
    QVERIFY(run.Ready);
    const TPackageContents contents = MakePackage(WholeBlocks, 0x2C);

    QCOMPARE(run.Result, expected.Result);
    QCOMPARE(run.Lines, (QStringList { FullStart(), run.FoundLine } + InfoApplication() + expected.Tail));
    QVERIFY(!run.PortOpen); // released
    // Counted once the device had the counts, or 5 s after the command returned.
    for (const auto& [command, count] : TSessionRig::ParseCounts(expected.Frames))
        QCOMPARE(run.Frames.at(command), count);
    // No hang: the run ended soon after the last frame the device saw.
    QVERIFY(!run.Trace.empty());
    const double idleMs = run.EndedMs - run.Trace.back().TimeMs;
    QVERIFY2(idleMs < 1000, qPrintable(QStringLiteral("ended %1 ms after the last frame").arg(idleMs)));

    const QByteArray core = contents.Sections.front().second;
    if (expected.Holding == HoldsSecondBlockTwice) {
        QCOMPARE(run.Firmware, core.left(2 * 69) + core.mid(69, 69) + core.mid(2 * 69));
        return;
    }
    if (expected.Holding != HoldsPackage)
        return;
    QCOMPARE(run.Firmware, core);
    const int pageSize = run.PageSize;
    QByteArray media = contents.Sections.back().second;
    media.append(QByteArray(4 * pageSize - media.size(), char(0xFF)));
    const std::map<int, QByteArray>& written = run.Pages;
    QCOMPARE(int(written.size()), 4);
    for (const auto& [page, bytes] : written)
        QCOMPARE(bytes, media.mid(page * pageSize, pageSize));
}

QTEST_GUILESS_MAIN(TstUpdateCommands)
#include "tst_update_commands.moc"
