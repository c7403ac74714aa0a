// The device simulator on its own: a plain POSIX peer on the flasher's side
// of the pty writes frames and reads what the simulated device answers.

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <future>
#include <memory>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

#include "PackageWriter.h"
#include "SideBySide.h"
#include "SignalProgram.h"
#include "SimCommandLine.h"
#include "SimCompare.h"
#include "SimFiles.h"
#include "SimPackageReader.h"
#include "TDeviceSimulator.h"
#include "TSimDevice.h"
#include "TestSupport.h"
#include "link/HexCodec.h"
#include "package/SectionImage.h"
#include "package/TPackageFile.h"
#include "platform/TQtSerialPort.h"

namespace {

// A frame is ESC, the command text and CR. Both bytes also serve as answers: a lone ESC is
// expected where the device refuses a command, a lone CR where it accepts one.
const QByteArray Esc("\x1b");
const QByteArray Cr("\r");
// One byte, expected where a block or page frame is malformed and where --nak applies. It differs
// from the ESC refusal, so a test can tell a bad frame from a command not served in the current
// mode.
const QByteArray Reject(1, TSimDevice::RejectByte);
// The length is given because the middle byte is zero: built from the pointer alone, the array
// would stop after D1.
const QByteArray DefaultFuse("\xD1\x00\xFC", 3);

constexpr int AnswerMs = 5000; // a reply that is due comes long before this

// Whether this process holds the pseudo-terminal at path (/dev/pts/N) open,
// by either side: its slave as an open file of that path, its master by the
// "tty-index" the kernel shows for a pty master. Unlike opening the path,
// this cannot be misled by another program's pseudo-terminal that took the
// number since.
bool HoldsPty(const QString& path)
{
    const QByteArray index = QFileInfo(path).fileName().toLatin1();
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFile::symLinkTarget(fds.filePath(fd));
        if (target == path || target == path + QStringLiteral(" (deleted)"))
            return true;
        QFile info(QStringLiteral("/proc/self/fdinfo/") + fd);
        if (!info.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : info.readAll().split('\n'))
            if (line.startsWith("tty-index:") && line.mid(10).trimmed() == index)
                return true;
    }
    return false;
}
constexpr int SilenceMs = 300; // how long "no answer" is listened for

// A plain POSIX peer on the flasher's side of the line.
class TPeer {
public:
    explicit TPeer(const QString& path)
        : Fd(::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC))
    {
        // Locked as the flasher locks its port: a flasher of another suite
        // running beside this one, searching a port that has since been
        // given to this simulator, passes it over as busy instead of talking
        // into this conversation.
        if (Fd >= 0)
            ::flock(Fd, LOCK_EX | LOCK_NB);
    }
    explicit TPeer(int fd)
        : Fd(fd)
    {
    }
    ~TPeer() { Close(); }
    void Close()
    {
        if (Fd >= 0)
            ::close(Fd);
        Fd = -1;
    }
    TPeer(const TPeer&) = delete;
    TPeer& operator=(const TPeer&) = delete;

    bool IsOpen() const { return Fd >= 0; }

    bool Write(const QByteArray& bytes)
    {
        QDeadlineTimer deadline(AnswerMs);
        for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t n = ::write(Fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (n > 0) {
                done += n;
                continue;
            }
            if ((n < 0 && errno != EAGAIN && errno != EINTR) || deadline.hasExpired())
                return false;
            pollfd wait { Fd, POLLOUT, 0 };
            ::poll(&wait, 1, int(deadline.remainingTime()));
        }
        return true;
    }
    bool Send(const QByteArray& text) { return Write(Esc + text + Cr); }

    // What the device sends until count bytes have come (count 0: for the whole time).
    QByteArray Receive(int count, int timeoutMs)
    {
        QByteArray bytes;
        QDeadlineTimer deadline(timeoutMs);
        while ((count == 0 || bytes.size() < count) && !deadline.hasExpired()) {
            pollfd wait { Fd, POLLIN, 0 };
            if (::poll(&wait, 1, int(deadline.remainingTime())) <= 0)
                continue;
            char buffer[4096];
            const ssize_t n = ::read(Fd, buffer, sizeof buffer);
            if (n > 0) {
                bytes.append(buffer, int(n));
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                Gone = true;
                break;
            }
        }
        return bytes;
    }
    // Whether the device's bytes wait on the line, looked for up to timeoutMs.
    bool Readable(int timeoutMs)
    {
        pollfd wait { Fd, POLLIN, 0 };
        return ::poll(&wait, 1, timeoutMs) > 0 && (wait.revents & POLLIN);
    }
    // A reply of count bytes, or nothing heard for SilenceMs when count is 0.
    QByteArray Ask(const QByteArray& text, int count)
    {
        return Send(text) ? Receive(count, count > 0 ? AnswerMs : SilenceMs) : QByteArray();
    }

    bool Gone = false; // the line has hung up

private:
    int Fd;
};

// The tests describe the device as command-line text, which ParseSimArguments turns into
// run.Device. A parse error is only logged and the start goes ahead; a null result means that
// Start failed, so callers check the pointer first.
std::unique_ptr<TDeviceSimulator> StartSimulator(const QStringList& args)
{
    TSimRunOptions run;
    QString error;
    if (!ParseSimArguments(args, run, error))
        qWarning() << error;
    auto simulator = std::make_unique<TDeviceSimulator>(run.Device);
    if (!simulator->Start())
        return nullptr;
    return simulator;
}

// Builds "W", the block in hex and its check byte in hex: a 69-byte block gives 1 + 138 + 2 = 141
// characters. A non-zero checkOffset spoils the check byte, and the cast wraps the sum to eight
// bits. The length is not checked, so tests can build blocks of a wrong size with a matching check
// byte.
QByteArray BlockFrame(const QByteArray& block, int checkOffset = 0)
{
    const auto* data = reinterpret_cast<const uint8_t*>(block.constData());
    const auto check = uint8_t(CheckByte(data, int(block.size())) + checkOffset);
    return "W" + BytesToHex(block) + BytesToHex(&check, 1);
}

QByteArray PageHeader(int page, int pageSize)
{
    const char header[4] = { char(page >> 8), char(page), char(pageSize >> 8), char(pageSize) };
    return QByteArray(header, 4);
}

// For a 528-byte page the text is 1 + 8 + 1056 = 1065 characters, or 1067 bytes on the line with
// ESC and CR. Nothing ties the data's length to pageSize; pageRejections_data uses this to build
// frames that contradict themselves.
QByteArray PageWriteFrame(int page, const QByteArray& data, int pageSize)
{
    return "w" + BytesToHex(PageHeader(page, pageSize) + data);
}

// Nine characters for a plain request, for example "r00010210" for page 1 of a chip with 528-byte
// pages.
QByteArray PageReadFrame(int page, int pageSize) { return "r" + BytesToHex(PageHeader(page, pageSize)); }

// What a page that was not written reads back as, and what fills the gaps in the flash dump.
QByteArray Blank(int pageSize) { return QByteArray(pageSize, char(0xFF)); }

// What the device answers to a script of frames, each answer heard for as
// long as its expected reply ("" = no answer) says.
QByteArrayList Converse(TPeer& peer, const QByteArrayList& commands, const QByteArrayList& replies)
{
    QByteArrayList heard;
    for (int i = 0; i < commands.size() && i < replies.size(); ++i) {
        QByteArray reply = peer.Ask(commands[i], int(replies[i].size()));
        if (!replies[i].isEmpty())
            reply += peer.Receive(0, 30); // anything beyond the expected reply shows here
        heard << reply;
    }
    return heard;
}

// Compares what a script heard with its expected replies.
void CompareReplies(
    const QByteArrayList& commands, const QByteArrayList& replies, const QByteArrayList& heard)
{
    QCOMPARE(commands.size(), replies.size());
    QCOMPARE(heard.size(), replies.size());
    for (int i = 0; i < commands.size(); ++i) {
        QVERIFY2(heard[i] == replies[i],
            qPrintable(QStringLiteral("step %1 \"%2\": got \"%3\", expected \"%4\"")
                           .arg(i + 1)
                           .arg(QString::fromLatin1(commands[i].left(20).toPercentEncoding()))
                           .arg(QString::fromLatin1(heard[i].toPercentEncoding()))
                           .arg(QString::fromLatin1(replies[i].toPercentEncoding()))));
    }
}

// Runs a script of frames and their expected replies ("" = no answer).
void RunScript(TPeer& peer, const QByteArrayList& commands, const QByteArrayList& replies)
{
    CompareReplies(commands, replies, Converse(peer, commands, replies));
}

// What a simulator answered to frames, and the frames it received.
struct TScriptRecord {
    bool Ready = false; // the simulator started and the line opened
    QByteArrayList Heard;
    int Frames = 0;
};

// Starts a simulator with these arguments and lets talk converse with it
// over the line, on the caller's thread: what talk heard and the frames the
// simulator received. Ready only when talk could say all it had to.
TScriptRecord RecordConversation(
    const QStringList& args, const std::function<bool(TPeer& peer, QByteArrayList& heard)>& talk)
{
    TScriptRecord record;
    const auto simulator = StartSimulator(args);
    if (!simulator)
        return record;
    TPeer peer(simulator->PortPath());
    record.Ready = peer.IsOpen() && talk(peer, record.Heard);
    record.Frames = int(simulator->Trace().size());
    return record;
}

QString SimPath() { return QStringLiteral(TALYN_SIM_PATH); }

// The simulator's environment with TALYN_LANGUAGE set to language, or unset
// when it is empty.
QProcessEnvironment LanguageEnvironment(const QString& language)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("TALYN_LANGUAGE"));
    if (!language.isEmpty())
        environment.insert(QStringLiteral("TALYN_LANGUAGE"), language);
    return environment;
}

// What talyn-sim --help prints, with these further arguments and that
// TALYN_LANGUAGE.
QString SimHelp(const QStringList& args = {}, const QString& language = {})
{
    QProcess simulator;
    simulator.setProcessEnvironment(LanguageEnvironment(language));
    simulator.start(SimPath(), QStringList { "--help" } + args);
    if (!simulator.waitForFinished(10000) || simulator.exitCode() != 0)
        return {};
    return QString::fromUtf8(simulator.readAllStandardOutput());
}

bool HasCyrillic(const QString& text) { return text.contains(QRegularExpression("[\\x{0400}-\\x{04FF}]")); }

} // namespace

class TestSim : public QObject {
    Q_OBJECT

private slots:
    void replies_data();
    void replies();
    void framing();
    void firmwareBlocks_data();
    void firmwareBlocks();
    void lostBlocksAreRetried_data();
    void lostBlocksAreRetried();
    void pages_data();
    void pages();
    void pageRejections_data();
    void pageRejections();
    void corruptReadBack_data();
    void corruptReadBack();
    void reopenStartsNewSession();
    void secondOpenLeavesTheSession();
    void lateAnswerHoldsBackTheNext_data();
    void lateAnswerHoldsBackTheNext();
    void caughtUp_data();
    void caughtUp();
    void caughtUpOnceTaken();
    void chunkedReplies();
    void lineRate_data();
    void lineRate();
    void hangUp_data();
    void hangUp();
    void attachToTty();
    void stopNeverHangs_data();
    void stopNeverHangs();
    void outputFiles();
    void samplePackageLoads_data();
    void samplePackageLoads();
    void simReaderRefuses_data();
    void simReaderRefuses();
    void programMakesAndComparesPackages();
    void programServesUntilSignal();
    void programExitsOnHangUp();
    void programVersion_data();
    void programVersion();
    void programHelpLanguage_data();
    void programHelpLanguage();
    void programServesInEnglish();
    void badArguments_data();
    void badArguments();

private:
    TRowRecords<TScriptRecord> ReplyRuns;
    TRowRecords<TScriptRecord> LateRuns;
};

namespace {
// A script of frames to a simulator started with these arguments, and the
// replies it must give.
struct TScriptRow {
    QByteArray Tag;
    QStringList Args;
    QByteArrayList Commands;
    QByteArrayList Replies;
};
using TScriptRows = std::vector<TScriptRow>;

TScriptRows MakeReplyRows()
{
    TScriptRows rows;
    rows.push_back(
        { "application firmware", QStringList {}, QByteArrayList { "PFLASH", "n", "c", "v", "d", "X", "n" },
            QByteArrayList { Cr, "RZ_UNIT", "AC", "2.15", "12.11.2026", "", "RZ_UNIT" } });
    rows.push_back({ "application refuses boot-loader and unknown commands", QStringList {},
        QByteArrayList { "L", BlockFrame(QByteArray(69, 0)), "ZZ", "" },
        QByteArrayList { Esc, Esc, Esc, Esc } });
    rows.push_back(
        { "64 Mbit chip", QStringList { "--chip", "3C" }, QByteArrayList { "c" }, QByteArrayList { "BC" } });
    rows.push_back({ "unknown chip status", QStringList { "--status", "A4" }, QByteArrayList { "c" },
        QByteArrayList { "A4" } });
    rows.push_back({ "B enters the boot loader, X leaves it", QStringList {},
        QByteArrayList { "B", "n", "L", "c", "v", "w00", "PFLASH", "B", "X", "n", "L" },
        QByteArrayList { Cr, "QLOADER", DefaultFuse, Esc, Esc, Esc, Cr, Cr, "", "RZ_UNIT", Esc } });
    rows.push_back(
        { "starts in the boot loader with other fuses", QStringList { "--boot-loader", "--fuse", "D100FF" },
            QByteArrayList { "n", "L" }, QByteArrayList { "QLOADER", QByteArray("\xD1\x00\xFF", 3) } });
    rows.push_back({ "short fuse answer", QStringList { "--boot-loader", "--fuse", "D100" },
        QByteArrayList { "L" }, QByteArrayList { QByteArray("\xD1\x00", 2) } });
    rows.push_back(
        { "boot loader that calls itself RZ_UNIT", QStringList { "--identity-after-boot", "RZ_UNIT" },
            QByteArrayList { "B", "n", "L" }, QByteArrayList { Cr, "RZ_UNIT", DefaultFuse } });
    rows.push_back(
        { "version and date texts", QStringList { "--device-version", "3.01", "--date", "01.02.2027" },
            QByteArrayList { "v", "d" }, QByteArrayList { "3.01", "01.02.2027" } });
    rows.push_back({ "version text in the old spelling", QStringList { "--chip", "3C", "--version", "3.02" },
        QByteArrayList { "v" }, QByteArrayList { "3.02" } });
    rows.push_back({ "handshake from the third try, counted again after an answer",
        QStringList { "--handshake-from", "3" }, QByteArrayList { "PFLASH", "PFLASH", "PFLASH", "PFLASH" },
        QByteArrayList { "", "", Cr, "" } });
    rows.push_back({ "refused command", QStringList { "--refuse", "n" }, QByteArrayList { "n", "c" },
        QByteArrayList { Esc, "AC" } });
    rows.push_back({ "NAK of the second and third c", QStringList { "--nak", "c:2:2" },
        QByteArrayList { "c", "c", "c", "c" }, QByteArrayList { "AC", Reject, Reject, "AC" } });
    rows.push_back({ "dropped second n", QStringList { "--drop", "n:2" }, QByteArrayList { "n", "n", "n" },
        QByteArrayList { "RZ_UNIT", "", "RZ_UNIT" } });
    rows.push_back({ "extra byte after the handshake", QStringList { "--extra-byte", "PFLASH" },
        QByteArrayList { "PFLASH", "n" }, QByteArrayList { Cr + Cr, "RZ_UNIT" } });
    rows.push_back({ "extra byte after the identity", QStringList { "--extra-byte", "n" },
        QByteArrayList { "n" }, QByteArrayList { "RZ_UNIT\r" } });
    rows.push_back({ "stray byte before the second n", QStringList { "--stray", "n:2:3F" },
        QByteArrayList { "n", "n", "n" }, QByteArrayList { "RZ_UNIT", "?RZ_UNIT", "RZ_UNIT" } });
    rows.push_back({ "stray bytes before and after one c, another after an unanswered X",
        QStringList { "--stray", "c:1:00:FF0D", "--stray", "X:1::1B" }, QByteArrayList { "c", "X", "c" },
        QByteArrayList { QByteArray(1, '\0') + "AC\xFF\r", Esc, "AC" } });
    rows.push_back({ "silent after two frames", QStringList { "--silent-after", "2" },
        QByteArrayList { "n", "c", "n", "PFLASH" }, QByteArrayList { "RZ_UNIT", "AC", "", "" } });
    return rows;
}

const TScriptRows& ReplyRows() { return MadeOnce<MakeReplyRows>(); }

TScriptRecord RunReplyRow(const TScriptRow& row)
{
    return RecordConversation(row.Args, [&row](TPeer& peer, QByteArrayList& heard) {
        heard = Converse(peer, row.Commands, row.Replies);
        return true;
    });
}
} // namespace

void TestSim::replies_data() { AddRowIndexes(ReplyRows()); }

// The rows run side by side, each with its own simulator; each row then
// checks what its own script heard.
void TestSim::replies()
{
    QFETCH(int, row);
    const TScriptRow& expected = ReplyRows().at(size_t(row));
    const TScriptRecord& run = ReplyRuns.Of(row, ReplyRows(), RunReplyRow);
    QVERIFY(run.Ready);
    CompareReplies(expected.Commands, expected.Replies, run.Heard);
    QCOMPARE(run.Frames, int(expected.Commands.size()));
}

void TestSim::framing()
{
    const auto simulator = StartSimulator({});
    QVERIFY(simulator);
    TPeer peer(simulator->PortPath());
    // Bytes outside a frame are ignored; a new ESC starts the frame again.
    QVERIFY(peer.Write("noise\r" + Esc + "PFL" + Esc + "n" + Cr + "tail"));
    QByteArray answer = peer.Receive(7, AnswerMs);
    answer += peer.Receive(0, SilenceMs); // nothing more comes
    QCOMPARE(answer, QByteArray("RZ_UNIT"));
    const auto trace = simulator->Trace();
    QCOMPARE(int(trace.size()), 1);
    QCOMPARE(trace[0].Text, QByteArray("n"));
    QCOMPARE(simulator->FrameCount("n"), 1);
    QCOMPARE(simulator->FrameCount("PFLASH"), 0);
}

void TestSim::firmwareBlocks_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("stored");
    // firmwareBlocks rebuilds the expected image from the same size and seed, so both places must
    // be changed together.
    const QByteArray block = RandomImage(TSimDevice::FirmwareBlockBytes, 5);
    QByteArray nonHex = BlockFrame(block);
    // Index 0 is the "W", so index 10 is the second digit of the fifth byte: the frame keeps its
    // length and only the digit is bad.
    nonHex[10] = 'X';

    QTest::newRow("good block") << BlockFrame(block) << Cr << true;
    QTest::newRow("check byte off by one") << BlockFrame(block, 1) << Reject << false;
    // The check byte is computed over the shortened block and therefore matches; the length alone
    // is the reason for the rejection. The same goes for the 70-byte row.
    QTest::newRow("68 bytes") << BlockFrame(block.left(68)) << Reject << false;
    QTest::newRow("70 bytes") << BlockFrame(block + 'x') << Reject << false;
    QTest::newRow("non-hex digit") << nonHex << Reject << false;
    QTest::newRow("no payload") << QByteArray("W") << Reject << false;
}

void TestSim::firmwareBlocks()
{
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, reply);
    QFETCH(bool, stored);
    const auto simulator = StartSimulator({ "--boot-loader" });
    QVERIFY(simulator);
    TPeer peer(simulator->PortPath());
    RunScript(peer, { frame }, { reply });
    QCOMPARE(simulator->Firmware(), stored ? RandomImage(TSimDevice::FirmwareBlockBytes, 5) : QByteArray());
}

void TestSim::lostBlocksAreRetried_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("lostReply");
    QTest::newRow("dropped reply") << QStringList { "--drop", "W:2" } << QByteArray();
    QTest::newRow("NAK") << QStringList { "--nak", "W:2" } << Reject;
}

void TestSim::lostBlocksAreRetried()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, lostReply);
    const auto simulator = StartSimulator(args);
    QVERIFY(simulator);
    TPeer peer(simulator->PortPath());
    const QByteArray image = RandomImage(4 * TSimDevice::FirmwareBlockBytes, 11);
    const auto block = [&image](int b) {
        return BlockFrame(image.mid(b * TSimDevice::FirmwareBlockBytes, TSimDevice::FirmwareBlockBytes));
    };
    // A block written before "B" is forgotten: "B" starts a new image.
    RunScript(peer, { "B", block(3), "B", block(0), block(0), block(1), block(2) },
        { Cr, Cr, Cr, lostReply, Cr, Cr, Cr });
    QCOMPARE(simulator->Firmware(), image.left(3 * TSimDevice::FirmwareBlockBytes));
    QCOMPARE(simulator->FrameCount("W"), 5);
}

// The last pages test the upper limit of the range. Page 258 is 0102 in hex: its two bytes differ,
// so swapping them in the header would reach another page.
void TestSim::pages_data()
{
    QTest::addColumn<QString>("chip");
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<int>("page");
    QTest::newRow("16 Mbit, page 0") << "2C" << 528 << 0;
    QTest::newRow("16 Mbit, last page") << "2C" << 528 << 4095;
    QTest::newRow("32 Mbit, last page") << "34" << 528 << 8191;
    QTest::newRow("64 Mbit, page 258") << "3C" << 1056 << 258;
}

void TestSim::pages()
{
    QFETCH(QString, chip);
    QFETCH(int, pageSize);
    QFETCH(int, page);
    const auto simulator = StartSimulator({ "--chip", chip });
    QVERIFY(simulator);
    QCOMPARE(simulator->PageSize(), pageSize);
    TPeer peer(simulator->PortPath());
    const QByteArray data = RandomImage(pageSize, uint32_t(page));
    const int other = page == 0 ? 1 : page - 1;
    RunScript(peer,
        { PageWriteFrame(page, data, pageSize), PageReadFrame(page, pageSize),
            PageReadFrame(other, pageSize) },
        { Cr, BytesToHex(data), BytesToHex(Blank(pageSize)) });
    const auto pages = simulator->Pages();
    QCOMPARE(int(pages.size()), 1);
    QCOMPARE(pages.at(page), data);
}

void TestSim::pageRejections_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("reply");
    const QByteArray page = RandomImage(528, 3);
    QTest::newRow("write with the page size of another chip")
        << PageWriteFrame(1, page + page, 1056) << Reject;
    QTest::newRow("write one byte short") << PageWriteFrame(1, page.left(527), 528) << Reject;
    QTest::newRow("write one byte long") << PageWriteFrame(1, page + 'x', 528) << Reject;
    QTest::newRow("write beyond the chip") << PageWriteFrame(4096, page, 528) << Reject;
    QTest::newRow("write of a header alone") << QByteArray("w00010210") << Reject;
    QTest::newRow("write with an odd digit count") << PageWriteFrame(1, page, 528) + "0" << Reject;
    QTest::newRow("read with another page size") << PageReadFrame(1, 1056) << Reject;
    QTest::newRow("read with a long header") << PageReadFrame(1, 528) + "00" << Reject;
    QTest::newRow("read beyond the chip") << PageReadFrame(4096, 528) << Reject;
}

void TestSim::pageRejections()
{
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, reply);
    const auto simulator = StartSimulator({ "--chip", "2C" });
    QVERIFY(simulator);
    TPeer peer(simulator->PortPath());
    RunScript(peer, { frame }, { reply });
    QVERIFY(simulator->Pages().empty());
}

void TestSim::corruptReadBack_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("firstGood");
    QTest::addColumn<bool>("secondGood");
    QTest::newRow("one byte wrong once") << QStringList { "--corrupt-page", "2" } << false << true;
    QTest::newRow("one byte wrong always") << QStringList { "--corrupt-page", "2:always" } << false << false;
    QTest::newRow("non-hex character once") << QStringList { "--corrupt-hex-page", "2" } << false << true;
}

void TestSim::corruptReadBack()
{
    QFETCH(QStringList, args);
    QFETCH(bool, firstGood);
    QFETCH(bool, secondGood);
    const auto simulator = StartSimulator(args);
    QVERIFY(simulator);
    TPeer peer(simulator->PortPath());
    const QByteArray data = RandomImage(528, 2);
    for (const int page : { 1, 2 })
        QCOMPARE(peer.Ask(PageWriteFrame(page, data, 528), 1), Cr);
    QCOMPARE(peer.Ask(PageReadFrame(1, 528), 1056), BytesToHex(data)); // other pages are untouched
    for (const bool good : { firstGood, secondGood }) {
        const QByteArray hex = peer.Ask(PageReadFrame(2, 528), 1056);
        QCOMPARE(hex.size(), 1056);
        QByteArray bytes;
        const bool decoded = HexToBytes(hex, bytes);
        QCOMPARE(decoded && bytes == data, good);
        if (!good && decoded) {
            int differing = 0;
            for (int i = 0; i < data.size(); ++i)
                differing += bytes[i] != data[i];
            QCOMPARE(differing, 1);
        }
    }
    QCOMPARE(simulator->Pages().at(2), data); // the memory itself is right
}

void TestSim::reopenStartsNewSession()
{
    const auto simulator = StartSimulator({ "--handshake-from", "3", "--chunk", "1:100" });
    QVERIFY(simulator);
    {
        TPeer first(simulator->PortPath());
        RunScript(first, { "PFLASH", "PFLASH" }, { "", "" });
        // A reply still on its way when the line closes never reaches the next session.
        QCOMPARE(first.Ask("n", 1), QByteArray("R"));
    }
    TPeer second(simulator->PortPath());
    QCOMPARE(second.Receive(0, 800), QByteArray());
    RunScript(second, { "PFLASH", "PFLASH", "PFLASH" }, { "", "", Cr });
    QCOMPARE(simulator->FrameCount("PFLASH"), 5);
    QCOMPARE(simulator->OpenCount(), 2);
}

// Another program opening the held line (a search that finds it locked, as
// root, whom TIOCEXCL does not keep out) is not a new session: the reply on
// its way still reaches the holder whole.
void TestSim::secondOpenLeavesTheSession()
{
    const auto simulator = StartSimulator({ "--chunk", "1:100" });
    QVERIFY(simulator);
    TPeer holder(simulator->PortPath());
    QVERIFY(holder.Send("n"));
    QByteArray reply = holder.Receive(1, AnswerMs);
    QCOMPARE(reply, QByteArray("R"));
    {
        TPeer stranger(simulator->PortPath());
        QVERIFY(stranger.IsOpen());
    }
    reply += holder.Receive(6, AnswerMs);
    QCOMPARE(reply, QByteArray("RZ_UNIT"));
    QCOMPARE(holder.Ask("c", 2), QByteArray("AC"));
    QCOMPARE(simulator->OpenCount(), 2);
}

namespace {
// Frames sent to a simulator started with these arguments one right after
// the other, and everything it must send back, in order.
struct TLateRow {
    QByteArray Tag;
    QStringList Args;
    QByteArrayList Frames;
    QByteArray Answers;
};
using TLateRows = std::vector<TLateRow>;

TLateRows MakeLateRows()
{
    TLateRows rows;
    const QByteArray block = RandomImage(TSimDevice::FirmwareBlockBytes, 5);
    rows.push_back(
        { "a block, then the identity", QStringList { "--boot-loader", "--late", "W:1", "--late-by", "600" },
            QByteArrayList { BlockFrame(block), "n" }, Cr + "QLOADER" });
    const QByteArray first = RandomImage(528, 1), second = RandomImage(528, 2);
    const QByteArrayList pages { PageWriteFrame(0, first, 528), PageWriteFrame(1, second, 528) };
    rows.push_back({ "a read-back, then the next", QStringList { "--late", "r:1", "--late-by", "600" },
        pages + QByteArrayList { PageReadFrame(0, 528), PageReadFrame(1, 528) },
        Cr + Cr + BytesToHex(first) + BytesToHex(second) });
    rows.push_back({ "at the line rate, in pieces",
        QStringList { "--late", "w:1", "--late-by", "600", "--line-rate", "100000", "--chunk", "3:5" },
        pages + QByteArrayList { "n" }, Cr + Cr + "RZ_UNIT" });
    return rows;
}

const TLateRows& LateRows() { return MadeOnce<MakeLateRows>(); }

TScriptRecord RunLateRow(const TLateRow& row)
{
    return RecordConversation(row.Args, [&row](TPeer& peer, QByteArrayList& heard) {
        for (const QByteArray& frame : row.Frames)
            if (!peer.Send(frame))
                return false;
        QByteArray answered = peer.Receive(int(row.Answers.size()), AnswerMs);
        answered += peer.Receive(0, SilenceMs); // nothing more comes
        heard = QByteArrayList { answered };
        return true;
    });
}
} // namespace

void TestSim::lateAnswerHoldsBackTheNext_data() { AddRowIndexes(LateRows()); }

// A busy device answers strictly in the order the frames came: a late answer
// holds back every answer after it.
// The rows run side by side, each with its own simulator.
void TestSim::lateAnswerHoldsBackTheNext()
{
    QFETCH(int, row);
    const TLateRow& expected = LateRows().at(size_t(row));
    const TScriptRecord& run = LateRuns.Of(row, LateRows(), RunLateRow);
    QVERIFY(run.Ready);
    QCOMPARE(run.Heard, QByteArrayList { expected.Answers });
    QCOMPARE(run.Frames, int(expected.Frames.size()));
}

void TestSim::caughtUp_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<int>("untilMs"); // the moment asked about, from when the frame goes
    QTest::addColumn<QByteArray>("taken"); // what the flasher's port holds once the device has caught up

    constexpr int Never = 600000; // later than any test runs
    const QStringList none;
    QTest::newRow("an answer") << none << QByteArray("n") << 0 << QByteArray("RZ_UNIT");
    QTest::newRow("a refusal") << none << QByteArray("L") << 0 << Esc;
    QTest::newRow("a lost answer") << QStringList { "--lose-answer", "n:1" } << QByteArray("n") << Never
                                   << QByteArray();
    QTest::newRow("a late answer due after the moment")
        << QStringList { "--late", "n:1", "--late-by", QString::number(Never) } << QByteArray("n") << 100
        << QByteArray();
    QTest::newRow("a late answer due before the moment") << QStringList { "--late", "n:1", "--late-by",
        "300" } << QByteArray("n") << Never << QByteArray("RZ_UNIT");
    QTest::newRow("at the line rate, in pieces") << QStringList { "--line-rate", "100000", "--chunk", "3:5" }
                                                 << QByteArray("n") << Never << QByteArray("RZ_UNIT");
}

// The device has caught up only once the flasher's real port holds every
// answer the device owes by the moment asked about, and without an answer it
// owes later.
void TestSim::caughtUp()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, frame);
    QFETCH(int, untilMs);
    QFETCH(QByteArray, taken);
    const auto simulator = StartSimulator(args);
    QVERIFY(simulator);
    TQtSerialPort port;
    QVERIFY2(port.Open(simulator->PortPath(), 1000000), qPrintable(port.ErrorString()));
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(untilMs);
    QVERIFY(port.Write(Esc + frame + Cr));
    QTRY_VERIFY_WITH_TIMEOUT(simulator->CaughtUp(until), AnswerMs);
    QCOMPARE(port.ReadAll(), taken);
}

// An answer left on the line is not taken yet: the device has caught up
// only once the flasher's side has read it.
void TestSim::caughtUpOnceTaken()
{
    const auto simulator = StartSimulator({});
    QVERIFY(simulator);
    TPeer peer(simulator->PortPath());
    const auto now = std::chrono::steady_clock::now();
    QVERIFY(peer.Send("n"));
    QVERIFY(peer.Readable(AnswerMs));
    QVERIFY(!simulator->CaughtUp(now));
    QCOMPARE(peer.Receive(7, AnswerMs), QByteArray("RZ_UNIT"));
    QTRY_VERIFY_WITH_TIMEOUT(simulator->CaughtUp(now), AnswerMs);
}

void TestSim::chunkedReplies()
{
    const auto simulator = StartSimulator({ "--chunk", "2:80" });
    QVERIFY(simulator);
    TPeer peer(simulator->PortPath());
    QElapsedTimer timer;
    timer.start();
    QVERIFY(peer.Send("n"));
    const QByteArray first = peer.Receive(1, AnswerMs);
    QCOMPARE(first, QByteArray("RZ"));
    const QByteArray reply = first + peer.Receive(5, AnswerMs);
    QCOMPARE(reply, QByteArray("RZ_UNIT"));
    QVERIFY2(timer.elapsed() >= 200, qPrintable(QString::number(timer.elapsed()))); // three pauses of 80 ms
}

void TestSim::lineRate_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<int>("replyBytes");
    QTest::addColumn<int>("lineBytes");
    const QByteArray page = RandomImage(528, 4);
    // A page write is 1,067 bytes on the line, its answer one; a read-back
    // request is 11 bytes, its answer 1,056.
    QTest::newRow("receiving a page") << PageWriteFrame(0, page, 528) << 1 << 1067;
    // Both directions count: 11 bytes for the request and 1056 for the answer make 1067.
    QTest::newRow("sending a page") << PageReadFrame(0, 528) << 1056 << 1067;
}

void TestSim::lineRate()
{
    QFETCH(QByteArray, frame);
    QFETCH(int, replyBytes);
    QFETCH(int, lineBytes);
    constexpr int Rate = 10000;
    const auto simulator = StartSimulator({ "--line-rate", QString::number(Rate) });
    QVERIFY(simulator);
    TPeer peer(simulator->PortPath());
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(peer.Ask(frame, replyBytes).size(), replyBytes);
    const qint64 expectedMs = qint64(lineBytes) * 1000 / Rate;
    QVERIFY2(timer.elapsed() >= expectedMs * 9 / 10,
        qPrintable(QStringLiteral("%1 ms for %2 bytes at %3 bytes/s")
                       .arg(timer.elapsed())
                       .arg(lineBytes)
                       .arg(Rate)));
}

void TestSim::hangUp_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("byCall");
    QTest::newRow("HangUp() during a wait") << QStringList {} << true;
    QTest::newRow("after two frames") << QStringList { "--hang-up-after", "2" } << false;
}

void TestSim::hangUp()
{
    QFETCH(QStringList, args);
    QFETCH(bool, byCall);
    const auto simulator = StartSimulator(args);
    QVERIFY(simulator);
    bool finished = false; // read after HangUp/Stop joined the serving thread
    simulator->SetOnFinished([&finished] { finished = true; });
    TPeer peer(simulator->PortPath());
    RunScript(peer, { "n", "c" }, { "RZ_UNIT", "AC" });
    QVERIFY(peer.Send("PFLASH")); // never answered: the frame that ends it, or silence
    if (byCall)
        simulator->HangUp();
    const QByteArray rest = peer.Receive(0, AnswerMs);
    QVERIFY(peer.Gone);
    QVERIFY(rest.isEmpty() || rest == Cr);
    QVERIFY(!simulator->Running());
    // Pulled, as an adapter is: the path has gone, and its number stays taken
    // while the simulator lives, so a flasher looking for the device again
    // never finds another one there.
    QVERIFY(!QFileInfo::exists(simulator->PortPath()));
    peer.Close();
    const auto next = StartSimulator({});
    QVERIFY(next);
    QVERIFY(next->PortPath() != simulator->PortPath());
    QVERIFY(HoldsPty(next->PortPath())); // the look below sees a pty that is held
    simulator->Stop();
    QCOMPARE(finished, !byCall);
    // The pty is gone: the simulator holds it no more. (Opening the path
    // again could find another program's pseudo-terminal that took the number.)
    QVERIFY(!HoldsPty(simulator->PortPath()));
}

void TestSim::attachToTty()
{
    // A pty made here stands for a serial line: the device serves on its slave
    // side, the peer talks through the master.
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    QVERIFY(master >= 0);
    QVERIFY(grantpt(master) == 0 && unlockpt(master) == 0);
    const QString slave = QString::fromLocal8Bit(ptsname(master));
    TPeer peer(master);
    TDeviceSimulator simulator;
    std::promise<void> finished;
    simulator.SetOnFinished([&finished] { finished.set_value(); });
    QVERIFY(simulator.Attach(slave));
    QCOMPARE(simulator.PortPath(), slave);
    RunScript(peer, { "n", "c" }, { "RZ_UNIT", "AC" });
    peer.Close(); // the far end goes away: serving ends by itself
    QVERIFY(finished.get_future().wait_for(std::chrono::milliseconds(AnswerMs)) == std::future_status::ready);
    simulator.Stop();
    QVERIFY(!simulator.Running());
}

void TestSim::stopNeverHangs_data()
{
    QTest::addColumn<int>("situation");
    QTest::newRow("never started") << 0;
    QTest::newRow("nobody opened the line") << 1;
    QTest::newRow("the peer holds the line open") << 2;
    QTest::newRow("in the middle of a slow reply") << 3;
    QTest::newRow("after a hang-up") << 4;
}

void TestSim::stopNeverHangs()
{
    QFETCH(int, situation);
    TSimOptions options;
    options.LineRate = 100;
    TDeviceSimulator simulator(options);
    std::unique_ptr<TPeer> peer;
    if (situation > 0)
        QVERIFY(simulator.Start());
    if (situation == 2 || situation == 3) {
        peer = std::make_unique<TPeer>(simulator.PortPath());
        // "n" is answered in a tenth of a second; a page read-back takes ten seconds.
        QVERIFY(peer->Send(situation == 2 ? "n" : "r00000210"));
        // A late read may find a few more bytes of the slow reply: still in its middle.
        const qsizetype heard = peer->Receive(situation == 2 ? 7 : 1, AnswerMs).size();
        QVERIFY2(
            situation == 2 ? heard == 7 : heard >= 1 && heard < 2 * 528, qPrintable(QString::number(heard)));
    }
    if (situation == 4)
        simulator.HangUp();
    QElapsedTimer timer;
    timer.start();
    simulator.Stop();
    simulator.Stop();
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(!simulator.Running());
}

void TestSim::outputFiles()
{
    QTemporaryDir dir;
    const QString firmwarePath = dir.filePath("firmware.bin");
    const QString flashPath = dir.filePath("flash.bin");
    const QString tracePath = dir.filePath("trace.txt");
    const QByteArray image = RandomImage(2 * TSimDevice::FirmwareBlockBytes, 8);
    const QByteArray page1 = RandomImage(528, 1);
    const QByteArray page3 = RandomImage(528, 3);
    {
        const auto simulator = StartSimulator({});
        QVERIFY(simulator);
        simulator->SetOutputFiles(firmwarePath, flashPath, tracePath);
        TPeer peer(simulator->PortPath());
        RunScript(peer,
            { "B", BlockFrame(image.left(69)), BlockFrame(image.mid(69)), "X", PageWriteFrame(3, page3, 528),
                PageWriteFrame(1, page1, 528), QByteArray("q\x7f\\") },
            { Cr, Cr, Cr, "", Cr, Cr, Esc });
    } // the simulator writes its files as it ends

    QFile firmware(firmwarePath);
    QVERIFY(firmware.open(QIODevice::ReadOnly));
    QCOMPARE(firmware.readAll(), image);

    QFile flash(flashPath);
    QVERIFY(flash.open(QIODevice::ReadOnly));
    const QByteArray dump = flash.readAll();
    QVERIFY(dump.startsWith("PAGESIZE 528 STATUS AC\n"));
    int pageSize = 0;
    uint8_t status = 0;
    QByteArray chip;
    QVERIFY(ParseFlashDump(dump, pageSize, status, chip));
    QCOMPARE(pageSize, 528);
    QCOMPARE(status, uint8_t(0xAC));
    QCOMPARE(chip, Blank(528) + page1 + Blank(528) + page3);

    QFile trace(tracePath);
    QVERIFY(trace.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = trace.readAll().split('\n');
    QCOMPARE(lines.size(), 8); // seven frames and the end of the last line
    QVERIFY(lines[0].endsWith(" B"));
    QVERIFY(lines[1].endsWith(" " + BlockFrame(image.left(69))));
    QVERIFY(lines[6].endsWith(" q\\x7F\\x5C"));
    double previous = 0;
    for (int i = 0; i < 7; ++i) {
        bool ok = false;
        const double time = lines[i].split(' ').value(0).toDouble(&ok);
        QVERIFY(ok && time >= previous);
        previous = time;
    }
}

// A mediaBytes of -1 asks for the default size, SampleMediaPages whole pages of the chip.
void TestSim::samplePackageLoads_data()
{
    QTest::addColumn<int>("density");
    QTest::addColumn<int>("mediaBytes");
    QTest::newRow("16 Mbit, sample size") << 0x2C << -1;
    QTest::newRow("32 Mbit, a part page") << 0x34 << 1000;
    QTest::newRow("64 Mbit, past 64 KiB") << 0x3C << -1;
}

void TestSim::samplePackageLoads()
{
    QFETCH(int, density);
    QFETCH(int, mediaBytes);
    QTemporaryDir dir;
    const QString path = dir.filePath("sample.fwp");
    const TPackageContents contents = SamplePackage(density, SampleFirmwareBytes, mediaBytes, 3);
    QVERIFY(WritePackage(path, contents));
    QCOMPARE(contents.Sections.size(), size_t(2));
    const QByteArray& core = contents.Sections[0].second;
    const QByteArray& media = contents.Sections[1].second;
    QCOMPARE(core.size(), 445 * 69);
    QCOMPARE(media.size(), mediaBytes < 0 ? SampleMediaPages * PageSizeOfDensity(density) : mediaBytes);
    QCOMPARE(contents.Sections[1].first, QStringLiteral("FLASH%1").arg(density, 2, 16).toUpper());

    // The flasher's loader and the simulator's own reader both read back
    // exactly the images written.
    TRecordingView view;
    TPackageFile package;
    QVERIFY(package.Read(path));
    for (const auto& [name, bytes] : contents.Sections) {
        VAR_ARRAY image;
        QCOMPARE(LoadSectionImage(package, name, image, view, INT32_MAX), int(bytes.size()));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(image.size())), bytes);
        QByteArray read;
        QString why;
        QVERIFY2(ReadSectionImage(package.Bytes(), name, read, &why), qPrintable(why));
        QCOMPARE(read, bytes);
    }
    QVERIFY(view.Lines.isEmpty());

    const QByteArray text = PackageText(contents);
    QCOMPARE(text.count("\n"), text.count("\r\n"));
    QCOMPARE(text.contains(":020000040001F9\r\n"), media.size() > 0x10000);
    QVERIFY(text.contains(QString::fromUtf8("NAME=ЗЕЛТОРН").toUtf8()));
    QCOMPARE(RandomImage(100, 3), RandomImage(100, 3));
    QVERIFY(RandomImage(100, 3) != RandomImage(100, 4));
}

// The simulator's reader must not take a damaged section for an image, or
// `talyn-sim compare` would vouch for a device that holds the wrong bytes.
void TestSim::simReaderRefuses_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("why");
    const QByteArray record = HexRecord(0x00, 0, "\x11\x22") + "\r\n";
    const QByteArray end = ":00000001FF\r\n";
    QTest::newRow("no section") << QByteArray("[FLASH2C]\r\nLength=2\r\n" + record + end)
                                << "no [CORE] section";
    QTest::newRow("header with a blank")
        << QByteArray("[CORE] \r\nLength=2\r\n" + record + end) << "no [CORE] section";
    QTest::newRow("no Length") << QByteArray("[CORE]\r\n" + record + end) << "no Length line after [CORE]";
    QTest::newRow("Length not a number")
        << QByteArray("[CORE]\r\nLength=x\r\n" + record + end) << "line 2: a Length line without a length";
    QTest::newRow("checksum") << QByteArray("[CORE]\r\nLength=2\r\n:02000000112234\r\n" + end)
                              << "line 3: wrong checksum";
    QTest::newRow("past the end") << QByteArray("[CORE]\r\nLength=1\r\n" + record + end)
                                  << "line 3: data past the image's end";
    QTest::newRow("cut short") << QByteArray("[CORE]\r\nLength=2\r\n:0200000011\r\n" + end)
                               << "line 3: not a record";
    QTest::newRow("start address") << QByteArray("[CORE]\r\nLength=2\r\n" + HexRecord(0x05, 0, "1234")
        + "\r\n" + end) << "line 3: record type 5";
    QTest::newRow("no end line") << QByteArray("[CORE]\r\nLength=2\r\n" + record) << "[CORE] has no end line";
}

void TestSim::simReaderRefuses()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, why);
    QByteArray image;
    QString told;
    QVERIFY(!ReadSectionImage(text, QStringLiteral("CORE"), image, &told));
    QCOMPARE(told, why);
}

void TestSim::programMakesAndComparesPackages()
{
    QTemporaryDir dir;
    const QString package = dir.filePath("sample.fwp");
    QProcess make;
    make.start(SimPath(),
        { "make-package", package, "--chip", "34", "--firmware-bytes", "700", "--media-bytes", "2000",
            "--seed", "9" });
    QVERIFY(make.waitForFinished(30000));
    QCOMPARE(make.exitCode(), 0);
    const TPackageContents contents = SamplePackage(0x34, 700, 2000, 9);
    QFile written(package);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), PackageText(contents));

    // A device that received the package's images, as an update leaves it.
    const QString firmwarePath = dir.filePath("firmware.bin");
    const QString flashPath = dir.filePath("flash.bin");
    {
        const auto simulator = StartSimulator({ "--chip", "34" });
        QVERIFY(simulator);
        simulator->SetOutputFiles(firmwarePath, flashPath, QString());
        TPeer peer(simulator->PortPath());
        const QByteArray& core = contents.Sections[0].second;
        QByteArray media = contents.Sections[1].second;
        media.append(QByteArray(4 * 528 - media.size(), char(0xFF)));
        QByteArrayList commands { "B" };
        for (int b = 0; b < 10; ++b) // 700 bytes: ten whole blocks, 10 bytes never sent
            commands << BlockFrame(core.mid(b * 69, 69));
        commands << "X";
        for (int p = 0; p < 4; ++p)
            commands << PageWriteFrame(p, media.mid(p * 528, 528), 528);
        QByteArrayList replies(commands.size(), Cr);
        replies[11] = "";
        RunScript(peer, commands, replies);
    }
    const auto compare = [&](const QString& firmware, QByteArray& output) {
        QProcess process;
        process.start(SimPath(), { "compare", package, "--firmware", firmware, "--flash", flashPath });
        if (!process.waitForFinished(30000))
            return -1;
        output = process.readAllStandardOutput();
        return process.exitCode();
    };
    QByteArray output;
    QCOMPARE(compare(firmwarePath, output), 0);
    QVERIFY2(output.endsWith("the device holds exactly the package's images\n"), output.constData());

    QByteArray firmware = contents.Sections[0].second.left(690);
    firmware[100] = char(firmware[100] ^ 0x40);
    WriteFile(dir.filePath("bad.bin"), firmware);
    QCOMPARE(compare(dir.filePath("bad.bin"), output), 1);
    QVERIFY2(output.contains("first difference at byte 100"), output.constData());
}

void TestSim::programServesUntilSignal()
{
    QTemporaryDir dir;
    const QString tracePath = dir.filePath("trace.txt");
    QProcess simulator;
    simulator.start(SimPath(), { "--trace-out", tracePath });
    QVERIFY(simulator.waitForStarted());
    QVERIFY(simulator.waitForReadyRead(10000));
    const QString port = QString::fromLocal8Bit(simulator.readLine()).trimmed();
    QVERIFY2(port.startsWith("/dev/"), qPrintable(port));
    for (int session = 0; session < 2; ++session) {
        TPeer peer(port);
        QVERIFY(peer.IsOpen());
        RunScript(peer, { "n" }, { "RZ_UNIT" });
    }
    QVERIFY(!simulator.waitForFinished(300)); // closing the line did not end it
    SignalProgram(simulator, SIGTERM);
    QVERIFY(simulator.waitForFinished(10000));
    QCOMPARE(simulator.exitStatus(), QProcess::NormalExit);
    QCOMPARE(simulator.exitCode(), 0);
    QFile trace(tracePath);
    QVERIFY(trace.open(QIODevice::ReadOnly));
    QCOMPARE(trace.readAll().count(" n\n"), 2);
}

void TestSim::programExitsOnHangUp()
{
    QProcess simulator;
    simulator.start(SimPath(), { "--exit-on-hangup", "--boot-loader" });
    QVERIFY(simulator.waitForReadyRead(10000));
    const QString port = QString::fromLocal8Bit(simulator.readLine()).trimmed();
    {
        TPeer peer(port);
        RunScript(peer, { "n" }, { "QLOADER" });
    }
    QVERIFY(simulator.waitForFinished(10000));
    QCOMPARE(simulator.exitCode(), 0);
}

void TestSim::programVersion_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("programVersion"); // else the help, after the warning
    QTest::newRow("alone") << QStringList { "--version" } << true;
    QTest::newRow("after a device option") << QStringList { "--chip", "3C", "--version" } << true;
    QTest::newRow("before a device option") << QStringList { "--version", "--boot-loader" } << true;
    QTest::newRow("old spelling, before a value")
        << QStringList { "--chip", "3C", "--version", "3.01", "--help" } << false;
}

// --version is the program's version unless a value follows it; a value makes
// it the old spelling of --device-version, which still works with a warning.
void TestSim::programVersion()
{
    QFETCH(QStringList, args);
    QFETCH(bool, programVersion);
    QProcess simulator;
    simulator.start(SimPath(), args);
    QVERIFY(simulator.waitForFinished(10000));
    QCOMPARE(simulator.exitCode(), 0);
    const QByteArray out = simulator.readAllStandardOutput();
    const QByteArray error = simulator.readAllStandardError();
    if (programVersion) {
        QVERIFY2(QRegularExpression("^talyn-sim [0-9][^\\s]*\n$").match(QString::fromUtf8(out)).hasMatch(),
            out.constData());
        QVERIFY2(error.isEmpty(), error.constData());
    } else {
        QCOMPARE(QString::fromUtf8(out), SimHelp({}, qEnvironmentVariable("TALYN_LANGUAGE")));
        QCOMPARE(error,
            QByteArray("talyn-sim: warning: --version 3.01 is the old spelling of --device-version 3.01; "
                       "it will mean the program's version only in the next release\n"));
    }
}

void TestSim::badArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("unknown option") << QStringList { "--bogus" };
    QTest::newRow("drop without a frame number") << QStringList { "--drop", "W" };
    QTest::newRow("frame number 0") << QStringList { "--nak", "W:0" };
    QTest::newRow("stray without bytes") << QStringList { "--stray", "W:1::" };
    QTest::newRow("stray bytes not in hex") << QStringList { "--stray", "W:1:?" };
    QTest::newRow("stray at frame 0") << QStringList { "--stray", "W:0:3F" };
    QTest::newRow("unknown chip") << QStringList { "--chip", "2D" };
    QTest::newRow("odd fuse digits") << QStringList { "--fuse", "D10" };
    QTest::newRow("missing value") << QStringList { "--line-rate" };
    QTest::newRow("make-package without a file") << QStringList { "make-package", "--chip", "2C" };
    QTest::newRow("compare without device files") << QStringList { "compare", "x.fwp" };
    QTest::newRow("a language it does not speak") << QStringList { "--language", "de" };
    QTest::newRow("language without a value") << QStringList { "--boot-loader", "--language" };
    QTest::newRow("make-package in a language it does not speak")
        << QStringList { "make-package", "x.fwp", "--language", "ru_RU" };
}

void TestSim::programHelpLanguage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("variable"); // TALYN_LANGUAGE, or none
    QTest::addColumn<bool>("english");
    QTest::newRow("by default") << QStringList {} << QString() << false;
    QTest::newRow("--language en") << QStringList { "--language", "en" } << QString() << true;
    QTest::newRow("TALYN_LANGUAGE=en") << QStringList {} << "en" << true;
    QTest::newRow("--language ru over TALYN_LANGUAGE=en")
        << QStringList { "--language", "ru" } << "en" << false;
    QTest::newRow("TALYN_LANGUAGE naming no language") << QStringList {} << "klingon" << false;
}

// The help is Russian by default and English when asked; in either it lists
// every option of the other, and its lines past the usage lines fit 79
// columns.
void TestSim::programHelpLanguage()
{
    QFETCH(QStringList, args);
    QFETCH(QString, variable);
    QFETCH(bool, english);
    const QString help = SimHelp(args, variable);
    QVERIFY2(
        help.startsWith(english ? "Usage: talyn-sim [OPTIONS]\n" : "Использование: talyn-sim [ПАРАМЕТРЫ]\n"),
        qPrintable(help));
    QCOMPARE(HasCyrillic(help), !english);
    const QString other = SimHelp({ "--language", english ? "ru" : "en" });
    const QRegularExpression optionStart("^  (-h, )?(--[a-z-]+)", QRegularExpression::MultilineOption);
    const auto options = [&](const QString& text) {
        QStringList names;
        for (auto match = optionStart.globalMatch(text); match.hasNext();)
            names << match.next().captured(2);
        return names;
    };
    QVERIFY(options(help).size() > 30);
    QCOMPARE(options(help), options(other));
    const QStringList lines = help.split('\n');
    for (qsizetype i = lines.indexOf(QString()); i < lines.size(); ++i)
        QVERIFY2(lines[i].size() <= 79, qPrintable(lines[i]));
}

// In English the simulator still gives its port as the first line and
// serves; what it says on standard error is English.
void TestSim::programServesInEnglish()
{
    QProcess simulator;
    simulator.setProcessEnvironment(LanguageEnvironment({}));
    simulator.start(SimPath(), { "--language", "en", "--boot-loader", "--exit-on-hangup" });
    QVERIFY(simulator.waitForReadyRead(10000));
    const QString port = QString::fromLocal8Bit(simulator.readLine()).trimmed();
    QVERIFY2(port.startsWith("/dev/"), qPrintable(port));
    {
        TPeer peer(port);
        RunScript(peer, { "n" }, { "QLOADER" });
    }
    QVERIFY(simulator.waitForFinished(10000));
    QCOMPARE(simulator.exitCode(), 0);
    const QString error = QString::fromUtf8(simulator.readAllStandardError());
    QVERIFY2(error.startsWith(
                 "talyn-sim: boot loader, DataFlash status AC (528-byte pages), serving on " + port + "\n"),
        qPrintable(error));
    QVERIFY2(!HasCyrillic(error), qPrintable(error));
}

void TestSim::badArguments()
{
    QFETCH(QStringList, args);
    QProcess simulator;
    simulator.start(SimPath(), args);
    QVERIFY(simulator.waitForFinished(10000));
    // Code 2 marks a usage error, distinct from the 1 that compare returns for a difference.
    QCOMPARE(simulator.exitCode(), 2);
    const QByteArray error = simulator.readAllStandardError();
    // The message carries the program's name and points to --help. Standard output, where the port
    // path would appear, must stay empty.
    QVERIFY2(error.startsWith("talyn-sim: ") && error.contains("--help"), error.constData());
    QVERIFY(simulator.readAllStandardOutput().isEmpty());
}

// Runs the tests under QCoreApplication, so no display is needed. The .moc file has to be included
// after the class because its Q_OBJECT stands in a source file and not in a header.
QTEST_GUILESS_MAIN(TestSim)
#include "tst_sim.moc"
