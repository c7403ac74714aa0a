// The Info command against the simulated device over a pseudo-terminal, and
// every command when no device answers at all.
#include <QtTest>

#include "SideBySide.h"
#include "TRigRecord.h"
#include "TSessionRig.h"

using namespace SessionText;

namespace {
// How long a released device is given to read the release, as QTRY_VERIFY would.
constexpr int ReleaseWaitMs = 5000;
} // namespace

class TstSessionInfo : public QObject {
    Q_OBJECT
private slots:
    void Info_data();
    void Info();
    void NoDevice_data();
    void NoDevice();

private:
    TRowRecords<TRigRecord> InfoRuns;
};

namespace {
struct TInfoRow {
    QByteArray Tag;
    TSimOptions Options;
    QStringList Lines; // between the found line and the closing empty line
    bool Result;
    TDeviceTimings Timings;
};
using TInfoRows = std::vector<TInfoRow>;

TInfoRows MakeInfoRows()
{
    TInfoRows rows;
    const TDeviceTimings quick = SimulatedDeviceTimings();

    TSimOptions application;
    application.Version = "3.07 beta";
    application.Date = "01.02.2026";
    rows.push_back({ "application", application, InfoApplication("3.07 beta", "01.02.2026"), true, quick });

    // Text from the device is shown, never obeyed: control characters
    // (terminal escapes, line breaks, C1 controls) become "?", so each answer
    // stays one line and no escape sequence reaches a terminal.
    TSimOptions hostile;
    hostile.Version = "2.15\x1b[2J\x1b]0;owned\x07";
    hostile.Date = "01.02\r\n2026\x7f\xc2\x9b"
                   "31m";
    rows.push_back({ "application, control characters in the texts", hostile,
        InfoApplication("2.15?[2J?]0;owned?", "01.02??2026??31m"), true, quick });

    // A device that sends its texts a byte at a time, each longer than the
    // reply wait: each is heard whole, and none spills into the next answer.
    // The quiet guard is far longer than the pauses between the bytes, so
    // that no pause a loaded machine adds cuts a text short.
    TSimOptions slow;
    slow.Version = "2.15.3-slow-build";
    slow.Date = "12.11.2026 07:45:00";
    slow.ChunkSize = 1;
    slow.ChunkDelayMs = 20;
    TDeviceTimings patient = quick;
    patient.QuietGuardMs = 20 * slow.ChunkDelayMs;
    rows.push_back({ "application sending slowly", slow,
        InfoApplication("2.15.3-slow-build", "12.11.2026 07:45:00"), true, patient });

    // A device in its boot loader is left there: its release would start a
    // firmware an update cut short may have left half written.
    TSimOptions boot;
    boot.StartInBootLoader = true;
    rows.push_back({ "boot loader, right fuses", boot, InfoBootLoader() + QStringList { LeftInBootLoader() },
        true, quick });

    TSimOptions wrongFuses = boot;
    wrongFuses.FuseLock = { 0xD1, 0x00, 0xFD };
    rows.push_back({ "boot loader, wrong fuses", wrongFuses,
        InfoBootLoader() + QStringList { FuseWarning(), LeftInBootLoader() }, true, quick });

    TSimOptions shortFuses = boot;
    shortFuses.FuseLockBytes = 2;
    rows.push_back({ "boot loader, two-byte L", shortFuses,
        InfoBootLoader()
            + QStringList { QStringLiteral("   ОШИБКА при работе с контроллером!"), LeftInBootLoader() },
        false, quick });

    TSimOptions silentVersion;
    silentVersion.Drop.Command = "v";
    silentVersion.Drop.Nth = 1;
    rows.push_back({ "application, no answer to v", silentVersion,
        QStringList { InfoStart(), QStringLiteral("   ОШИБКА при работе с контроллером!") }, false, quick });
    return rows;
}

const TInfoRows& InfoRows() { return MadeOnce<MakeInfoRows>(); }

// The information query against the row's own device, on a thread of its
// own; a device that was released is given time to read the release.
TRigRecord RunInfoRow(const TInfoRow& row)
{
    TRigRecord record;
    TSessionRig rig(row.Options, row.Timings);
    record.Ready = rig.Started;
    if (!record.Ready)
        return record;
    record.Result = rig.Session.InfoCommand();
    if (!row.Options.StartInBootLoader) {
        const bool released = AwaitDevice(
            rig,
            [](const TDeviceSimulator& sim) {
                const std::vector<TSimFrame> trace = sim.Trace();
                return !trace.empty() && trace.back().Text == "X";
            },
            ReleaseWaitMs);
        Q_UNUSED(released) // the trace taken tells
    }
    record.Take(rig, { "X" });
    return record;
}
} // namespace

void TstSessionInfo::Info_data() { AddRowIndexes(InfoRows()); }

// The rows run side by side, each against its own simulated device over its
// own pseudo-terminal; each row then checks its own run.
void TstSessionInfo::Info()
{
    QFETCH(int, row);
    const TInfoRow& expected = InfoRows().at(size_t(row));
    const TRigRecord& run = InfoRuns.Of(row, InfoRows(), RunInfoRow);
    QVERIFY(run.Ready);

    QCOMPARE(run.Result, expected.Result);

    QCOMPARE(run.Lines, QStringList { run.FoundLine } + expected.Lines + QStringList { QString() });
    QVERIFY(run.Boxes.isEmpty());
    QVERIFY(!run.Busy);
    QVERIFY(!run.PortOpen);
    QCOMPARE(run.Position, 0);
    QCOMPARE(run.BusyReports, 1); // the device was held, once
    QCOMPARE(run.IdleReports, 1);
    if (expected.Options.StartInBootLoader) {
        // Left as it was found: no "X" at all, and the port closed.
        QCOMPARE(run.Frames.at("X"), 0);
        QVERIFY(run.InBootLoader);
        return;
    }
    // The device was released: the last frame it saw is "X".
    QVERIFY(!run.Trace.empty() && run.Trace.back().Text == "X");
}

void TstSessionInfo::NoDevice_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("info") << 0 << NoDeviceLines();
    QTest::newRow("full update") << 1
                                 << QStringList { QStringLiteral("ОБНОВЛЕНИЕ начато, ожидайте...") }
            + NoDeviceLines();
    QTest::newRow("firmware update") << 2
                                     << QStringList { QStringLiteral(
                                            "ОБНОВЛЕНИЕ микропрограммы начато, ожидайте...") }
            + NoDeviceLines();
}

void TstSessionInfo::NoDevice()
{
    QFETCH(int, command);
    QFETCH(QStringList, lines);
    TWatchingView view;
    TUpdateSession session(view, {}, QuickTimings());
    session.Finder().SetPortName(QStringLiteral("/dev/talyn-no-such-port"));
    session.Finder().SetPortList([] { return QStringList(); });
    // A package that serves every command: the search is what fails.
    QVERIFY(OpenPackageFor(session, QStringLiteral(TALYN_TEST_DATA "/valid_core_and_flash2c.fwp"), view));
    view.ClearLog();

    const bool ok = command == 0 ? session.InfoCommand()
        : command == 1           ? session.FullUpdateCommand()
                                 : session.FirmwareUpdateCommand();
    QVERIFY(!ok);
    QCOMPARE(view.Lines, lines);
    QCOMPARE(view.Boxes, QStringList { NoDeviceBox() });
    QCOMPARE(view.BusyReports, 0); // the device was never held
    QCOMPARE(view.IdleReports, 0);
    QVERIFY(!session.Link().Port().IsOpen());
    QVERIFY(session.Finder().PortName().isEmpty());
}

QTEST_GUILESS_MAIN(TstSessionInfo)
#include "tst_session_info.moc"
