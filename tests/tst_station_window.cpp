// The station window, offscreen, over a real station: talyn-sim programs
// that link themselves into the sockets' paths are the devices, plugged by
// starting them and pulled by ending them. The tests wait on the tiles'
// states (QTRY), never on a time: the tiles' words and texts after each
// event, a failed tile's log, the header's counts, the ledger's banner, the
// close while cycles run, and a station file that cannot be run.

#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

#include "PackageWriter.h"
#include "SignalProgram.h"
#include "TestSupport.h"
#include "TestTimings.h"
#include "app/RunStationWindow.h"
#include "app/TDeviceLogDialog.h"
#include "app/TFlasherCommandLine.h"
#include "app/TStationTile.h"
#include "app/TStationWindow.h"
#include "station/TStation.h"
#include "station/TStationRun.h"
#include "view/TLineView.h"

namespace {

constexpr int WaitMs = 120000; // generous: a slow, shared machine under ASan

// A station file over sockets A1..An at slots/a1..an beside a package, the
// station opened and shown in its window, and the devices plugged into it.
class TWindowRig {
public:
    TWindowRig(int sockets, const QByteArray& extraKeys = {}, int pages = 8)
    {
        const QString package = Dir.filePath(QStringLiteral("line.fwp"));
        Written = WritePackage(package, SamplePackage(0x2C, 69 * 30, pages * 528, 7));
        QFile read(package);
        read.open(QIODevice::ReadOnly);
        Sha256 = QCryptographicHash::hash(read.readAll(), QCryptographicHash::Sha256).toHex();
        QDir().mkpath(Dir.filePath(QStringLiteral("slots")));
        QByteArray text = "[Station]\nName=Line 2, station 1\nPackage=line.fwp\nLedger=runs.jsonl\n"
            + extraKeys + "\n[Sockets]\n";
        for (int i = 1; i <= sockets; ++i)
            text += QStringLiteral("A%1=slots/a%1\n").arg(i).toUtf8();
        StationFile = WriteFile(Dir.filePath(QStringLiteral("line.station")), text);
    }

    // With ports, the system's list of ports is theirs.
    bool Open(std::function<QStringList()> ports = {})
    {
        TStationRequest request;
        request.StationFile = StationFile;
        request.Timings = QuickStationTimings();
        request.DeviceTimings = SimulatedDeviceTimings();
        QString usageError;
        if (!Station.Configure(request, &usageError) || !Station.Open(PackageLines))
            return false;
        if (ports)
            Station.SetPortList(std::move(ports));
        Window = std::make_unique<TStationWindow>(Station);
        Window->resize(1280, 800);
        Window->show();
        Window->Start();
        return true;
    }

    QString Slot(const QString& name) const { return Dir.filePath(QStringLiteral("slots/") + name); }

    bool Plug(const QString& name, const QStringList& simArguments = {})
    {
        auto& process = Devices[name];
        process = std::make_unique<QProcess>();
        process->setProgram(QStringLiteral(TALYN_SIM_PATH));
        process->setArguments(QStringList { QStringLiteral("--link"), Slot(name) } + simArguments);
        process->start();
        return process->waitForReadyRead(WaitMs) && QFileInfo(Slot(name)).isSymLink();
    }

    bool Pull(const QString& name)
    {
        QProcess& process = *Devices[name];
        SignalProgram(process, SIGTERM);
        return process.waitForFinished(WaitMs) && !QFileInfo(Slot(name)).isSymLink();
    }

    TStationTile& Tile(const QString& label) { return *Window->Tile(label); }

    bool Busy() const
    {
        for (const TSlotCycle* cycle : Station.Run().Slots())
            if (cycle->Busy())
                return true;
        return false;
    }

    ~TWindowRig()
    {
        // The cycles end, and their devices are released, before the devices go.
        if (Window) {
            Station.Stop();
            if (!QTest::qWaitFor([this] { return !Busy(); }, WaitMs))
                qWarning("the cycles did not end");
        }
        Window.reset();
        for (auto& [name, process] : Devices) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                process->waitForFinished(WaitMs);
            }
        }
    }

    QTemporaryDir Dir;
    bool Written = false;
    QByteArray Sha256;
    QString StationFile;
    QStringList Notes;
    TLineView PackageLines;
    TStation Station { [this](const QString& text) { Notes << text; } };
    std::unique_ptr<TStationWindow> Window;
    std::map<QString, std::unique_ptr<QProcess>> Devices;
};

// Answers the modal box that comes next with the button given, and keeps its text.
void AnswerNextBox(QMessageBox::StandardButton answer, QString* text)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, answer, text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (text)
            *text = box->text();
        box->button(answer) ? box->button(answer)->click() : box->accept();
        poll->deleteLater();
    });
    poll->start();
}

} // namespace

class TStationWindowTest : public QObject {
    Q_OBJECT
private slots:
    void tilesFollowEachEvent();
    void failedTileOpensItsLog();
    void headerShowsThePin_data();
    void headerShowsThePin();
    void countsText_data();
    void countsText();
    void closeWhileFlashingAsksThenStops_data();
    void closeWhileFlashingAsksThenStops();
    void closeWhileIdleClosesAtOnce();
    void stationFileErrorNamesTheLine();
    void commandLineOpensAStation_data();
    void commandLineOpensAStation();
    void ledgerThatFallsBackShowsABanner();
    void portSocketFollowsItsPort_data();
    void portSocketFollowsItsPort();
    void screenshot();
    void tilesFitTheWindow_data();
    void tilesFitTheWindow();
};

// Every tile starts empty; a plugged device is waited for, flashed with a
// bar, then passed with its version and the cycle's time, or failed with the
// failure's line; pulled, the tile is empty again. The header's counts
// follow each end.
void TStationWindowTest::tilesFollowEachEvent()
{
    TWindowRig rig(3);
    QVERIFY(rig.Written);
    QVERIFY2(rig.Open(), qPrintable(rig.Notes.join(QLatin1Char('\n'))));
    for (const char* label : { "A1", "A2", "A3" })
        QCOMPARE(rig.Tile(QLatin1String(label)).StateText(), TStationTile::EmptyWord());
    QCOMPARE(rig.Window->Counts(), TStationWindow::CountsText(0, 0, 0));

    // The flashing is seen with its bar: the tile as it shows each of the
    // transfer's moves, however fast the line.
    bool flashingSeen = false;
    QObject::connect(&rig.Station.Run(), &TStationRun::SlotProgress, rig.Window.get(),
        [&](const QString& slot, const QString&, const QString&, int, int) {
            const TStationTile& tile = rig.Tile(QStringLiteral("A1"));
            flashingSeen = flashingSeen
                || (slot == rig.Slot(QStringLiteral("a1")) && tile.StateText() == TStationTile::FlashingWord()
                    && tile.Percent() > 0 && !tile.Detail().isEmpty());
        });
    QVERIFY(rig.Plug(QStringLiteral("a1")));
    QTRY_COMPARE_WITH_TIMEOUT(rig.Tile(QStringLiteral("A1")).StateText(), TStationTile::PassedWord(), WaitMs);
    QVERIFY(flashingSeen);
    QCOMPARE(rig.Tile(QStringLiteral("A1")).Percent(), -1);
    QVERIFY2(
        rig.Tile(QStringLiteral("A1")).Facts().contains(QRegularExpression(QStringLiteral("\\d+:\\d\\d$"))),
        qPrintable(rig.Tile(QStringLiteral("A1")).Facts()));
    QVERIFY2(rig.Tile(QStringLiteral("A1")).Facts().count(QStringLiteral("·")) == 2,
        qPrintable(rig.Tile(QStringLiteral("A1")).Facts()));
    QCOMPARE(rig.Window->Counts(), TStationWindow::CountsText(1, 0, 1));

    QVERIFY(rig.Plug(QStringLiteral("a2"), { QStringLiteral("--corrupt-page"), QStringLiteral("3:always") }));
    QTRY_COMPARE_WITH_TIMEOUT(rig.Tile(QStringLiteral("A2")).StateText(), TStationTile::FailedWord(), WaitMs);
    const TCycleEnd* end = nullptr;
    for (const TSlotCycle* cycle : rig.Station.Run().Slots())
        if (cycle->Slot() == rig.Slot(QStringLiteral("a2")))
            end = cycle->Last();
    QVERIFY(end);
    QVERIFY(!end->Reason.isEmpty());
    QCOMPARE(rig.Tile(QStringLiteral("A2")).Detail(), end->Reason.trimmed());
    QCOMPARE(rig.Window->Counts(), TStationWindow::CountsText(1, 1, 2));
    QCOMPARE(rig.Tile(QStringLiteral("A3")).StateText(), TStationTile::EmptyWord());
    // A device that never answers is waited for, and told so.
    QVERIFY(rig.Plug(QStringLiteral("a3"), { QStringLiteral("--silent-after"), QStringLiteral("0") }));
    QTRY_COMPARE_WITH_TIMEOUT(
        rig.Tile(QStringLiteral("A3")).StateText(), TStationTile::WaitingWord(), WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(
        rig.Tile(QStringLiteral("A3")).Detail().startsWith(QStringLiteral("no answer yet")), WaitMs);
    QVERIFY(rig.Pull(QStringLiteral("a3")));
    QTRY_COMPARE_WITH_TIMEOUT(rig.Tile(QStringLiteral("A3")).StateText(), TStationTile::EmptyWord(), WaitMs);

    QVERIFY(rig.Pull(QStringLiteral("a1")));
    QTRY_COMPARE_WITH_TIMEOUT(rig.Tile(QStringLiteral("A1")).StateText(), TStationTile::EmptyWord(), WaitMs);
    QCOMPARE(rig.Tile(QStringLiteral("A2")).StateText(), TStationTile::FailedWord());
    QVERIFY(rig.Window->Banner().isEmpty());
    QVERIFY2(rig.Window->LedgerText().contains(QStringLiteral("runs.jsonl")),
        qPrintable(rig.Window->LedgerText()));
}

// A click on a failed tile opens the device's log, read-only, with the
// update's own lines; Copy puts it whole on the clipboard. A tile that
// passed opens nothing.
void TStationWindowTest::failedTileOpensItsLog()
{
    TWindowRig rig(2);
    QVERIFY(rig.Written);
    QVERIFY(rig.Open());
    QVERIFY(rig.Plug(QStringLiteral("a1")));
    QVERIFY(rig.Plug(QStringLiteral("a2"), { QStringLiteral("--corrupt-page"), QStringLiteral("3:always") }));
    QTRY_COMPARE_WITH_TIMEOUT(rig.Tile(QStringLiteral("A1")).StateText(), TStationTile::PassedWord(), WaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(rig.Tile(QStringLiteral("A2")).StateText(), TStationTile::FailedWord(), WaitMs);

    QTest::mouseClick(&rig.Tile(QStringLiteral("A1")), Qt::LeftButton);
    QVERIFY(rig.Window->findChildren<TDeviceLogDialog*>().isEmpty());

    QTest::mouseClick(&rig.Tile(QStringLiteral("A2")), Qt::LeftButton);
    QTRY_COMPARE(rig.Window->findChildren<TDeviceLogDialog*>().size(), 1);
    TDeviceLogDialog* dialog = rig.Window->findChildren<TDeviceLogDialog*>().first();
    QVERIFY(dialog->windowTitle().contains(QStringLiteral("A2")));
    auto* text = dialog->findChild<QPlainTextEdit*>();
    QVERIFY(text && text->isReadOnly());
    const QStringList log = rig.Tile(QStringLiteral("A2")).Log();
    QVERIFY(!log.isEmpty());
    QCOMPARE(dialog->Text(), log.join(QLatin1Char('\n')));
    // The update's lines are the device's own, in Russian.
    QVERIFY2(
        dialog->Text().contains(QRegularExpression(QStringLiteral("[А-Яа-я]"))), qPrintable(dialog->Text()));
    auto* copy = dialog->findChild<QPushButton*>(QStringLiteral("copyLog"));
    QVERIFY(copy);
    copy->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), dialog->Text());
}

void TStationWindowTest::headerShowsThePin_data()
{
    QTest::addColumn<bool>("pinned");
    QTest::newRow("pinned") << true;
    QTest::newRow("not pinned") << false;
}

// The header: the station's name, the package's NAME and VERS with 12 hex
// digits of its SHA-256, marked when the file pins it.
void TStationWindowTest::headerShowsThePin()
{
    QFETCH(bool, pinned);
    TWindowRig probe(1);
    QVERIFY(probe.Written);
    TWindowRig rig(1, pinned ? "PackageSHA256=" + probe.Sha256 : QByteArray());
    // Both packages are made alike: the pin is the rig's own.
    QCOMPARE(rig.Sha256, probe.Sha256);
    QVERIFY2(rig.Open(), qPrintable(rig.Notes.join(QLatin1Char('\n'))));
    const QString header = rig.Window->Header();
    QVERIFY2(header.startsWith(QStringLiteral("Line 2, station 1\n")), qPrintable(header));
    QVERIFY2(header.contains(QStringLiteral("sha256 ") + QString::fromLatin1(rig.Sha256.left(12))),
        qPrintable(header));
    QCOMPARE(header.contains(QStringLiteral("(pinned)")), pinned);
    QVERIFY(rig.Window->windowTitle().contains(QStringLiteral("Line 2, station 1")));
}

void TStationWindowTest::countsText_data()
{
    QTest::addColumn<int>("passed");
    QTest::addColumn<int>("failed");
    QTest::addColumn<int>("lastHour");
    QTest::addColumn<QString>("text");
    QTest::newRow("none yet") << 0 << 0 << 0 << "passed 0  failed 0  yield --  0 devices in the last 60 min";
    QTest::newRow("all passed") << 4 << 0 << 4
                                << "passed 4  failed 0  yield 100.0%  4 devices in the last 60 min";
    QTest::newRow("one in three failed")
        << 2 << 1 << 1 << "passed 2  failed 1  yield 66.7%  1 devices in the last 60 min";
}

void TStationWindowTest::countsText()
{
    QFETCH(int, passed);
    QFETCH(int, failed);
    QFETCH(int, lastHour);
    QFETCH(QString, text);
    QCOMPARE(TStationWindow::CountsText(passed, failed, lastHour), text);
}

void TStationWindowTest::closeWhileFlashingAsksThenStops_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("the operator confirms") << true;
    QTest::newRow("the operator goes back") << false;
}

// Closing while a device is flashed asks first. Going back changes nothing;
// confirming stops the cycle, releases the device and closes the window once
// the cycle has ended.
void TStationWindowTest::closeWhileFlashingAsksThenStops()
{
    QFETCH(bool, confirm);
    TWindowRig rig(2, {}, 64);
    QVERIFY(rig.Written);
    QVERIFY(rig.Open());
    QVERIFY(rig.Plug(QStringLiteral("a1"), { QStringLiteral("--line-rate"), QStringLiteral("10000") }));
    QTRY_VERIFY_WITH_TIMEOUT(rig.Tile(QStringLiteral("A1")).Percent() > 0, WaitMs);
    QString asked;
    AnswerNextBox(confirm ? QMessageBox::Yes : QMessageBox::No, &asked);
    rig.Window->close();
    QTRY_VERIFY(!asked.isEmpty());
    if (!confirm) {
        QVERIFY(rig.Window->isVisible());
        QCOMPARE(rig.Tile(QStringLiteral("A1")).StateText(), TStationTile::FlashingWord());
        QCOMPARE(rig.Station.Run().Stopped(), 0);
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(!rig.Window->isVisible(), WaitMs);
    QCOMPARE(rig.Station.Run().Stopped(), 1);
    QVERIFY(!rig.Busy());
    QTRY_COMPARE(rig.Tile(QStringLiteral("A1")).StateText(), TStationTile::StoppedWord());
    QVERIFY(rig.Station.FinishLedger());
}

// With no device being flashed the window closes at once, without a question.
void TStationWindowTest::closeWhileIdleClosesAtOnce()
{
    TWindowRig rig(2);
    QVERIFY(rig.Written);
    QVERIFY(rig.Open());
    QVERIFY(rig.Window->close());
    QVERIFY(!rig.Window->isVisible());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

// A station file that cannot be run: a box that names the file and the
// line, and the status 2; no window.
void TStationWindowTest::stationFileErrorNamesTheLine()
{
    QTemporaryDir dir;
    const QString file = WriteFile(dir.filePath(QStringLiteral("bad.station")),
        "[Station]\nPackage=line.fwp\nColour=red\n[Sockets]\nA1=slots/a1\n");
    QString said;
    AnswerNextBox(QMessageBox::Ok, &said);
    QCOMPARE(RunStationWindow(file), 2);
    QVERIFY2(said.contains(file) || said.contains(QStringLiteral("bad.station")), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("3")), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("Colour"), Qt::CaseInsensitive), qPrintable(said));
}

void TStationWindowTest::commandLineOpensAStation_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("station");
    QTest::newRow("--station") << QStringList { "--station", "line.station" } << "line.station";
    QTest::newRow("--station, any name") << QStringList { "--station", "line.ini" } << "line.ini";
    QTest::newRow("a station file alone (a double-click)")
        << QStringList { "/x/Line 2.STATION" } << "/x/Line 2.STATION";
    QTest::newRow("a package") << QStringList { "talyn.fwp" } << "";
    QTest::newRow("nothing") << QStringList {} << "";
}

// The station window opens for --station FILE, and for a station file named
// alone; a package still opens the bench window.
void TStationWindowTest::commandLineOpensAStation()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, station);
    TFlasherCommandLine commandLine;
    QVERIFY(commandLine.Parse(QStringList { QStringLiteral("talyn-flasher") } + arguments));
    QCOMPARE(commandLine.StationFile(), station);
}

void TStationWindowTest::tilesFitTheWindow_data()
{
    QTest::addColumn<int>("sockets");
    QTest::addColumn<int>("minimumHeight");
    QTest::newRow("8 fill the screen") << 8 << 250;
    QTest::newRow("64 still fit") << 64 << 60;
}

// Every tile is inside a 1280x800 window and none is smaller than its
// share of it.
void TStationWindowTest::tilesFitTheWindow()
{
    QFETCH(int, sockets);
    QFETCH(int, minimumHeight);
    TWindowRig rig(sockets);
    QVERIFY(rig.Written);
    QVERIFY(rig.Open());
    QTRY_VERIFY(rig.Window->isVisible());
    QCOMPARE(rig.Window->size(), QSize(1280, 800));
    const QRect inside = rig.Window->centralWidget()->rect();
    for (int i = 1; i <= sockets; ++i) {
        TStationTile& tile = rig.Tile(QStringLiteral("A%1").arg(i));
        const QRect where(tile.mapTo(rig.Window->centralWidget(), QPoint(0, 0)), tile.size());
        QVERIFY2(inside.contains(where), qPrintable(QStringLiteral("A%1").arg(i)));
        QVERIFY2(tile.height() >= minimumHeight && tile.width() >= minimumHeight,
            qPrintable(QStringLiteral("A%1: %2x%3").arg(i).arg(tile.width()).arg(tile.height())));
    }
}

// Another program holds the ledger's file: the record goes to the fallback
// file, and a red banner names that file; the tile still shows its result.
void TStationWindowTest::ledgerThatFallsBackShowsABanner()
{
    TWindowRig rig(1);
    QVERIFY(rig.Written);
    QVERIFY(rig.Open());
    QVERIFY(rig.Window->Banner().isEmpty());
    const QByteArray ledger = rig.Dir.filePath(QStringLiteral("runs.jsonl")).toLocal8Bit();
    const int held = ::open(ledger.constData(), O_RDWR | O_CREAT, 0644);
    QVERIFY(held >= 0);
    QCOMPARE(::flock(held, LOCK_EX), 0);
    QVERIFY(rig.Plug(QStringLiteral("a1")));
    QTRY_COMPARE_WITH_TIMEOUT(rig.Tile(QStringLiteral("A1")).StateText(), TStationTile::PassedWord(), WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!rig.Window->Banner().isEmpty(), WaitMs);
    const QString fallback = rig.Station.LedgerFallback();
    QVERIFY(!fallback.isEmpty());
    QVERIFY2(rig.Window->Banner().contains(fallback), qPrintable(rig.Window->Banner()));
    QVERIFY2(rig.Window->LedgerText().contains(QStringLiteral("NOT WRITTEN")),
        qPrintable(rig.Window->LedgerText()));
    ::close(held);
}

void TStationWindowTest::portSocketFollowsItsPort_data()
{
    QTest::addColumn<QString>("socket");
    QTest::addColumn<QString>("listed");
    QTest::newRow("as listed") << "COM7"
                               << "COM7";
    QTest::newRow("in lower case") << "com7"
                                   << "COM7";
    QTest::newRow("listed in lower case") << "COM7"
                                          << "com7";
}

// A socket named by a port of the system's list (A1=COM7 on Windows) is the
// port however its letters are cased, as Windows names ports: the port's
// tile leaves EMPTY when the port is listed, and the station tells its
// events and records under the socket's label.
void TStationWindowTest::portSocketFollowsItsPort()
{
    QFETCH(QString, socket);
    QFETCH(QString, listed);
    TWindowRig rig(1);
    QVERIFY(rig.Written);
    rig.StationFile = WriteFile(rig.Dir.filePath(QStringLiteral("ports.station")),
        "[Station]\nPackage=line.fwp\nLedger=runs.jsonl\nTimeout=1\n[Sockets]\nA1=" + socket.toUtf8()
            + "\nA2=COM9\n");
    QVERIFY2(
        rig.Open([listed] { return QStringList { listed }; }), qPrintable(rig.Notes.join(QLatin1Char('\n'))));
    QCOMPARE(rig.Station.Run().Label(listed), QStringLiteral("A1"));
    QTRY_VERIFY_WITH_TIMEOUT(rig.Tile(QStringLiteral("A1")).StateText() != TStationTile::EmptyWord(), WaitMs);
    QCOMPARE(rig.Tile(QStringLiteral("A2")).StateText(), TStationTile::EmptyWord());
}

// With TALYN_STATION_SCREENSHOT=FILE (scripts/screenshot-station.sh, under
// Xvfb): 8 sockets, three passed, one failed, three flashing and one empty,
// saved as the window draws them.
void TStationWindowTest::screenshot()
{
    const QString file = qEnvironmentVariable("TALYN_STATION_SCREENSHOT");
    if (file.isEmpty())
        QSKIP("set TALYN_STATION_SCREENSHOT to take the station window's screenshot");
    TWindowRig rig(8, {}, 256);
    QVERIFY(rig.Written);
    QVERIFY(rig.Open());
    for (const char* name : { "a1", "a2", "a3" })
        QVERIFY(rig.Plug(QLatin1String(name)));
    QVERIFY(rig.Plug(QStringLiteral("a4"), { QStringLiteral("--corrupt-page"), QStringLiteral("3:always") }));
    for (const char* label : { "A1", "A2", "A3" })
        QTRY_COMPARE_WITH_TIMEOUT(
            rig.Tile(QLatin1String(label)).StateText(), TStationTile::PassedWord(), WaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(rig.Tile(QStringLiteral("A4")).StateText(), TStationTile::FailedWord(), WaitMs);
    const QStringList rates { QStringLiteral("30000"), QStringLiteral("50000"), QStringLiteral("80000") };
    for (int i = 0; i < rates.size(); ++i)
        QVERIFY(rig.Plug(QStringLiteral("a%1").arg(5 + i), { QStringLiteral("--line-rate"), rates[i] }));
    for (const char* label : { "A5", "A6", "A7" })
        QTRY_VERIFY_WITH_TIMEOUT(rig.Tile(QLatin1String(label)).Percent() >= 5, WaitMs);
    QVERIFY(rig.Window->grab().save(file));
}

QTEST_MAIN(TStationWindowTest)
#include "tst_station_window.moc"
