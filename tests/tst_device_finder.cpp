// Finding and identifying the device over a real pseudo-terminal with the
// simulated device behind it, through QSerialPort; the DataFlash table and
// the port-name rules.
#include <QElapsedTimer>
#include <QtTest>
#include <memory>

#include "SideBySide.h"
#include "TDeviceSimulator.h"
#include "TestSupport.h"
#include "TestTimings.h"
#include "link/FlashTypes.h"
#include "link/TDeviceFinder.h"
#include "link/TLink.h"
#include "platform/SerialPortFactory.h"
#include "platform/TQtSerialPort.h"
#include "update/SearchLines.h"

// Drives the device finder from outside and judges it by what it leaves behind: frames counted by
// the simulator, ports passed over with their reasons, lines and boxes shown to the user, and
// whether the link's port ends up open. Tests that talk to a device build a TFinderRig, which
// starts a simulator, then set the saved port name or the port list and call ProbePort for one
// port or EnsureConnected for a whole search. Slots ending in _data supply the rows for the test
// of the same name. The flash type and port path tests call free functions and need no device.
Q_DECLARE_METATYPE(TSimOptions)

namespace {
const QString FoundText = QStringLiteral("ЗЕЛТОРН Lite Version обнаружен на порту ");
const QString FlashErrorLine = QStringLiteral("Ошибка DATA FLASH!");
const QString NotConnectedLine = QStringLiteral("ОШИБКА! ЗЕЛТОРН не подключен к компьютеру.");
const QString NotConnectedBox = QStringLiteral(
    "ОШИБКА! Контроллер не подключен к компьютеру.\rПроверьте кабель, питание и повторите снова.");
// Rows are built before any simulator has started, so its path is not known yet; Resolve puts it
// in once the rig exists.
const QString SimPort = QStringLiteral("<sim>"); // stands for the simulator's path in test data

// A simulated device, a link and a finder that knows only the ports a test
// names. Every port passed over is recorded with its reason. On the device's
// own timings, unless a test of what the finder concludes gives the
// simulator's.
struct TFinderRig {
    explicit TFinderRig(const TSimOptions& options = {}, const TDeviceTimings& timings = TDeviceTimings())
        : Sim(options)
        , Link(std::make_unique<TQtSerialPort>(), timings)
        , Lines(View)
        , Finder(Link, Lines)
    {
        Started = Sim.Start();
        Finder.SetPortList([this] {
            ++ListReads;
            return Ports;
        });
        Finder.SetProbeReport([this](const QString& port, const QString& reason) {
            Passed << port;
            Reasons << reason;
            SearchingSeen = SearchingSeen || Finder.Searching();
        });
    }
    QString Resolve(const QString& name) const { return name == SimPort ? Sim.PortPath() : name; }
    QStringList Resolve(const QStringList& names) const
    {
        QStringList out;
        for (const QString& name : names)
            out << Resolve(name);
        return out;
    }

    TDeviceSimulator Sim;
    TRecordingView View;
    TLink Link;
    TSearchLines Lines;
    TDeviceFinder Finder;
    QStringList Ports;
    QStringList Passed, Reasons;
    int ListReads = 0;
    bool SearchingSeen = false;
    bool Started = false;
};

// What the probe of one port concluded, and what it left.
struct TProbeRecord {
    bool Ready = false; // the simulator started
    QString PortPath;
    bool Found = false;
    bool PortOpen = false;
    int FlashType = 0;
    int PageSize = 0;
    QStringList Reasons;
    QStringList Lines;
    QString Frames; // PFLASH, n and c frames received
};

TSimOptions Chip(uint8_t status)
{
    TSimOptions options;
    options.ChipStatus = status;
    return options;
}
} // namespace

class TstDeviceFinder : public QObject {
    Q_OBJECT
private slots:
    void DecodeFlashType_data();
    void DecodeFlashType();
    void PortPaths_data();
    void PortPaths();
    void Identify_data();
    void Identify();
    void Search_data();
    void Search();
    void FailedSearch_data();
    void FailedSearch();
    void StopEndsTheSearch();
    void ConnectedPortIsKept();
    void Disconnect();
    void UnplugDuringWait();

private:
    TRowRecords<TProbeRecord> IdentifyRuns;
};

void TstDeviceFinder::DecodeFlashType_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("section");
    QTest::addColumn<int>("pageSize");
    // The expected types agree with keeping bits 2 to 5 of the status: AC gives 2C, B4 gives 34,
    // BC and FF both give 3C, while A4 gives 24, which has no section.
    QTest::newRow("AC") << QByteArray("AC") << 0 << "FLASH2C" << 528;
    QTest::newRow("B4") << QByteArray("B4") << 1 << "FLASH34" << 528;
    QTest::newRow("BC") << QByteArray("BC") << 2 << "FLASH3C" << 1056;
    QTest::newRow("FF") << QByteArray("FF") << 2 << "FLASH3C" << 1056;
    QTest::newRow("lower case") << QByteArray("bc") << 2 << "FLASH3C" << 1056;
    QTest::newRow("A4: unknown density") << QByteArray("A4") << -1 << "" << 0;
    QTest::newRow("00") << QByteArray("00") << -1 << "" << 0;
    QTest::newRow("not hex") << QByteArray("ZZ") << -1 << "" << 0;
    QTest::newRow("empty") << QByteArray() << -1 << "" << 0;
}

void TstDeviceFinder::DecodeFlashType()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, index);
    QFETCH(QString, section);
    QFETCH(int, pageSize);
    // The leading :: is needed because the slot of the same name hides the free function inside
    // this class.
    QCOMPARE(::DecodeFlashType(reply), index);
    // Also called with -1, for which the section name must be empty.
    QCOMPARE(MediaSectionName(index), section);
    // An index of -1 would read before the table, so the page size of 0 in the refused rows is
    // never compared.
    if (index >= 0)
        QCOMPARE(FlashTypes[index].PageSize, pageSize);
}

void TstDeviceFinder::PortPaths_data()
{
    QTest::addColumn<bool>("windowsRule");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("path");
    QTest::newRow("COM3") << true << "COM3" << true << "COM3";
    QTest::newRow("COM9") << true << "COM9" << true << "COM9";
    QTest::newRow("COM12") << true << "COM12" << true << "\\\\.\\COM12";
    // The resolved form of a port given on the command line is a name too.
    QTest::newRow("\\\\.\\COM12") << true << "\\\\.\\COM12" << true << "\\\\.\\COM12";
    QTest::newRow("\\\\.\\COM7") << true << "\\\\.\\COM7" << true << "COM7";
    QTest::newRow("COMX") << true << "COMX" << false << "";
    QTest::newRow("too short") << true << "COM" << false << "";
#ifndef Q_OS_WIN
    QTest::newRow("absolute path") << false << "/dev/pts/7" << true << "/dev/pts/7";
    QTest::newRow("name") << false << "ttyTALYN9" << true << "/dev/ttyTALYN9";
    QTest::newRow("empty") << false << "" << false << "";
    QTest::newRow("blank") << false << "  " << false << "";
    QTest::newRow("control character") << false << "tty\n" << false << "";
#endif
}

void TstDeviceFinder::PortPaths()
{
    QFETCH(bool, windowsRule);
    QFETCH(QString, name);
    QFETCH(bool, ok);
    QFETCH(QString, path);
    // A refused name must leave the output alone, which this marker text shows.
    QString result = QStringLiteral("untouched");
    QCOMPARE(windowsRule ? WindowsDevicePath(name, &result) : PortDevicePath(name, &result), ok);
    QCOMPARE(result, ok ? path : QStringLiteral("untouched"));
}

namespace {
struct TIdentifyRow {
    QByteArray Tag;
    TSimOptions Options;
    bool Found;
    int FlashType; // the finder starts with type 1
    int PageSize;
    QString Reason; // why the port was passed over
    QString Frames; // PFLASH, n and c frames sent
};
using TIdentifyRows = std::vector<TIdentifyRow>;

TIdentifyRows MakeIdentifyRows()
{
    TIdentifyRows rows;

    TSimOptions boot;
    boot.StartInBootLoader = true;
    TSimOptions thirdTry;
    thirdTry.HandshakeFromTry = 3;
    TSimOptions identityWithCr;
    identityWithCr.ExtraByteCommand = "n";
    TSimOptions silent;
    silent.SilentAfterFrames = 0;
    TSimOptions statusDropped;
    statusDropped.Drop.Command = "c";
    statusDropped.Drop.Nth = 1;
    TSimOptions statusRefused;
    statusRefused.RefuseCommand = "c";

    rows.push_back({ "application, 0x2C", Chip(0xAC), true, 0, 528, "", "1 1 1" });
    rows.push_back({ "application, 0x34", Chip(0xB4), true, 1, 528, "", "1 1 1" });
    rows.push_back({ "application, 0x3C", Chip(0xBC), true, 2, 1056, "", "1 1 1" });
    rows.push_back({ "application, FF", Chip(0xFF), true, 2, 1056, "", "1 1 1" });
    rows.push_back({ "boot loader keeps the type", boot, true, 1, 528, "", "1 1 0" });
    rows.push_back({ "handshake at the third try", thirdTry, true, 0, 528, "", "3 1 1" });
    rows.push_back(
        { "unknown density A4", Chip(0xA4), false, 1, 528, "DataFlash status not recognised", "1 1 1" });
    rows.push_back({ "status 00", Chip(0x00), false, 1, 528, "DataFlash status not recognised", "1 1 1" });
    rows.push_back({ "status not answered: no DataFlash line", statusDropped, false, 1, 528,
        "no answer to the DataFlash status query", "1 1 1" });
    rows.push_back({ "status refused: no DataFlash line", statusRefused, false, 1, 528,
        "no answer to the DataFlash status query", "1 1 1" });
    rows.push_back({ "identity followed by CR", identityWithCr, false, 1, 528,
        "unknown identity: \"RZ_UNIT\\x0D\"", "1 1 0" });
    rows.push_back({ "silent device", silent, false, 1, 528, "no answer to the handshake", "10 0 0" });
    return rows;
}

const TIdentifyRows& IdentifyRows() { return MadeOnce<MakeIdentifyRows>(); }

// Probes the row's own device, on a thread of its own.
TProbeRecord RunIdentifyRow(const TIdentifyRow& row)
{
    TProbeRecord record;
    TFinderRig rig(row.Options, SimulatedDeviceTimings());
    record.Ready = rig.Started;
    if (!record.Ready)
        return record;
    rig.Finder.SetFlashType(1);
    record.PortPath = rig.Sim.PortPath();
    record.Found = rig.Finder.ProbePort(rig.Sim.PortPath());
    record.PortOpen = rig.Link.Port().IsOpen();
    record.FlashType = int(rig.Finder.FlashType());
    record.PageSize = rig.Finder.PageSize();
    record.Reasons = rig.Reasons;
    record.Lines = rig.View.Lines;
    record.Frames = QStringLiteral("%1 %2 %3")
                        .arg(rig.Sim.FrameCount("PFLASH"))
                        .arg(rig.Sim.FrameCount("n"))
                        .arg(rig.Sim.FrameCount("c"));
    return record;
}
} // namespace

void TstDeviceFinder::Identify_data() { AddRowIndexes(IdentifyRows()); }

// The rows run side by side, each against its own simulated device.
void TstDeviceFinder::Identify()
{
    QFETCH(int, row);
    const TIdentifyRow& expected = IdentifyRows().at(size_t(row));
    const TProbeRecord& run = IdentifyRuns.Of(row, IdentifyRows(), RunIdentifyRow);
    QVERIFY(run.Ready);

    QCOMPARE(run.Found, expected.Found);
    QCOMPARE(run.PortOpen, expected.Found);
    QCOMPARE(run.FlashType, expected.FlashType);
    QCOMPARE(run.PageSize, expected.PageSize);
    QCOMPARE(run.Reasons, expected.Reason.isEmpty() ? QStringList() : QStringList { expected.Reason });
    QStringList lines;
    if (expected.Found)
        lines << FoundText + run.PortPath;
    if (expected.Reason.startsWith(QLatin1String("DataFlash")))
        lines << FlashErrorLine;
    QCOMPARE(run.Lines, lines);
    QCOMPARE(run.Frames, expected.Frames);
}

void TstDeviceFinder::Search_data()
{
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<QStringList>("passedOver"); // in the order they were tried
    QTest::addColumn<int>("listReads");

    const QString absent1 = QStringLiteral("/dev/talyn-absent-1"),
                  absent2 = QStringLiteral("/dev/talyn-absent-2");
    QTest::newRow("device on the saved port")
        << SimPort << QStringList { absent1, SimPort } << QStringList {} << 0;
    // Traced: absent1 is tried as the saved port, the list is read once, absent2 fails, absent1 is
    // skipped as already tried, and the simulator answers. The third absent port is never reached,
    // so two names are passed over.
    QTest::newRow("saved port first, then the list in order, saved name skipped")
        << absent1 << QStringList { absent2, absent1, SimPort, QStringLiteral("/dev/talyn-absent-3") }
        << QStringList { absent1, absent2 } << 1;
    // An empty saved name is not reported as a failed port, and the empty list entry equal to it
    // is skipped too. In the last row the saved name differs, so there the empty entry is
    // reported.
    QTest::newRow("no saved port") << "" << QStringList { "", absent2, SimPort } << QStringList { absent2 }
                                   << 1;
    QTest::newRow("a saved name that is no port")
        << "   " << QStringList { SimPort } << QStringList { "   " } << 1;
    QTest::newRow("names that are no port in the list")
        << absent1 << QStringList { "\t", "", SimPort } << QStringList { absent1, "\t", "" } << 1;
}

void TstDeviceFinder::Search()
{
    QFETCH(QString, saved);
    QFETCH(QStringList, ports);
    QFETCH(QStringList, passedOver);
    QFETCH(int, listReads);
    TFinderRig rig({}, SimulatedDeviceTimings());
    QVERIFY(rig.Started);
    rig.Finder.SetPortName(rig.Resolve(saved));
    rig.Ports = rig.Resolve(ports);

    QVERIFY(rig.Finder.EnsureConnected());
    QVERIFY(!rig.Finder.Searching());
    QVERIFY(rig.Link.Port().IsOpen());
    QCOMPARE(rig.Finder.PortName(), rig.Sim.PortPath());
    QCOMPARE(rig.Passed, passedOver);
    QCOMPARE(rig.ListReads, listReads);
    QCOMPARE(rig.View.Lines, QStringList { FoundText + rig.Sim.PortPath() });
    QVERIFY(rig.View.Boxes.isEmpty());
    if (!passedOver.isEmpty())
        QVERIFY(rig.SearchingSeen);
}

void TstDeviceFinder::FailedSearch_data()
{
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QStringList>("ports");
    QTest::newRow("nothing saved, nothing listed") << "" << QStringList {};
    QTest::newRow("absent ports") << "/dev/talyn-absent-1" << QStringList { "/dev/talyn-absent-2" };
    QTest::newRow("no port names at all") << " " << QStringList { "\n" };
}

void TstDeviceFinder::FailedSearch()
{
    QFETCH(QString, saved);
    QFETCH(QStringList, ports);
    TFinderRig rig;
    QVERIFY(rig.Started);
    rig.Finder.SetPortName(saved);
    rig.Ports = ports;

    QElapsedTimer clock;
    clock.start();
    QVERIFY(!rig.Finder.EnsureConnected());
    QVERIFY(clock.elapsed() >= 200); // the pause before every search
    // A search that ran to its end without a device forgets the saved port; a stopped one, tested
    // below, keeps it.
    QVERIFY(rig.Finder.PortName().isEmpty());
    QVERIFY(!rig.Link.Port().IsOpen());
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces. The log expects an empty line after the message.
    QCOMPARE(rig.View.Lines, (QStringList { NotConnectedLine, QString() }));
    QCOMPARE(rig.View.Boxes, QStringList { NotConnectedBox });
}

void TstDeviceFinder::StopEndsTheSearch()
{
    // A silent device on the saved port, the real one next in the list: a stop
    // asked for during the first probe ends the search there. The device was
    // not shown to be absent: the saved port stays, and the log says why the
    // search ended.
    TSimOptions silent;
    silent.SilentAfterFrames = 0;
    TDeviceSimulator quiet(silent);
    QVERIFY(quiet.Start());
    TFinderRig rig;
    QVERIFY(rig.Started);
    rig.Finder.SetPortName(quiet.PortPath());
    rig.Ports = QStringList { rig.Sim.PortPath() };
    // 600 ms falls after the 200 ms pause before the search and within the handshake tries to the
    // silent device. The timer fires only because events are handled while the finder waits.
    QTimer::singleShot(600, [&rig] { rig.Link.SetCancelRequested(true); });

    QVERIFY(!rig.Finder.EnsureConnected());
    // These two counts place the stop: the first probe had begun, and the second device was never
    // asked.
    QVERIFY(quiet.FrameCount("PFLASH") > 0);
    QCOMPARE(rig.Sim.FrameCount("PFLASH"), 0);
    QCOMPARE(rig.ListReads, 0);
    QVERIFY(!rig.Link.Port().IsOpen());
    QCOMPARE(rig.View.Lines, (QStringList { QStringLiteral("Прервано пользователем!"), QString() }));
    QVERIFY(rig.View.Boxes.isEmpty());
    QCOMPARE(rig.Finder.PortName(), quiet.PortPath());
}

void TstDeviceFinder::ConnectedPortIsKept()
{
    TFinderRig rig({}, SimulatedDeviceTimings());
    QVERIFY(rig.Started);
    rig.Finder.SetPortName(rig.Sim.PortPath());
    QVERIFY(rig.Finder.EnsureConnected());
    const size_t frames = rig.Sim.Trace().size();
    rig.Finder.SetPortName(QString());
    QVERIFY(rig.Finder.EnsureConnected()); // open: nothing is asked of the device
    QCOMPARE(rig.Sim.Trace().size(), frames);
    QCOMPARE(rig.View.Lines.size(), 1);
    QCOMPARE(rig.ListReads, 0);
}

void TstDeviceFinder::Disconnect()
{
    TFinderRig rig({}, SimulatedDeviceTimings());
    QVERIFY(rig.Started);
    QVERIFY(rig.Finder.ProbePort(rig.Sim.PortPath()));
    rig.Finder.Disconnect();
    QVERIFY(!rig.Link.Port().IsOpen());
    // "X" left before the pause and the close, which would have discarded it.
    QTRY_COMPARE(rig.Sim.FrameCount("X"), 1);
    rig.Finder.Disconnect(); // closed: nothing is sent
    DeliverDueEvents();
    // A frame sent now reaches the device after anything the call let out.
    const int queries = rig.Sim.FrameCount("v");
    QVERIFY(rig.Link.Port().Open(rig.Sim.PortPath(), rig.Link.BaudRate()));
    rig.Link.SendCommand("v", 0);
    QTRY_COMPARE(rig.Sim.FrameCount("v"), queries + 1);
    QCOMPARE(rig.Sim.FrameCount("X"), 1);
}

void TstDeviceFinder::UnplugDuringWait()
{
    TSimOptions options;
    options.HangUpAfterFrames = 3; // PFLASH, n, c; the next frame pulls the cable
    TFinderRig rig(options);
    QVERIFY(rig.Started);
    rig.Finder.SetPortName(rig.Sim.PortPath());
    QVERIFY(rig.Finder.EnsureConnected());

    // A reply wait far longer than the device takes to go: the lost line,
    // not the timer, ends it however slow the machine.
    constexpr int LongWaitMs = 60000;
    QVERIFY(rig.Link.SendCommand("v", NoReply));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!rig.Link.WaitReply(LongWaitMs, 0));
    QVERIFY2(clock.elapsed() < LongWaitMs, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!rig.Link.Port().IsOpen());
    QVERIFY(!rig.Link.SendCommand("v", 0));
    rig.Finder.Disconnect(); // nothing left to disconnect
    // The next command searches again and reports the device missing.
    QVERIFY(!rig.Finder.EnsureConnected());
    QCOMPARE(rig.View.Boxes, QStringList { NotConnectedBox });
}

QTEST_GUILESS_MAIN(TstDeviceFinder)
#include "tst_device_finder.moc"
