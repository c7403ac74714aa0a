// The output writer over real pipes and files: a reader that stops reading
// never holds the writing thread, the queue keeps its bound, redraws give way,
// an output that refuses is told once, and the end gives up what the output
// does not take.

#include <QSignalSpy>
#include <QtTest>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/Console.h"
#include "platform/OutputWriter.h"

namespace {

constexpr int ReadWaitMs = 20000;

// A pipe whose reader reads only when told to, held to its smallest size.
class TSlowPipe {
public:
    TSlowPipe()
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return;
        Reader = ends[0];
        ::fcntl(Reader, F_SETFL, O_NONBLOCK);
        Size = ::fcntl(ends[1], F_SETPIPE_SZ, 4096);
        Stream = ::fdopen(ends[1], "w");
    }
    ~TSlowPipe()
    {
        if (Stream)
            std::fclose(Stream);
        if (Reader >= 0)
            ::close(Reader);
    }
    bool Opened() const { return Stream && Size > 0; }
    // What the pipe holds now, taken out.
    QByteArray Drain()
    {
        char bytes[4096];
        ssize_t n;
        while ((n = ::read(Reader, bytes, sizeof bytes)) > 0)
            Taken.append(bytes, int(n));
        return Taken;
    }

    FILE* Stream = nullptr;
    int Reader = -1;
    int Size = 0;
    QByteArray Taken;
};

QByteArray Item(int i, int size)
{
    return QByteArray::number(i).rightJustified(8, '0') + QByteArray(size - 8, 'x');
}

} // namespace

class TOutputWriterTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareConsole(); }
    void keptWritesWaitForTheReader();
    void boundTurnsAwayAndCounts();
    void redrawGivesWayWhileOneWaits();
    void refusalIsToldOnce_data();
    void refusalIsToldOnce();
};

// The reader has stopped: writes return at once, and once it reads again
// everything comes, whole and in order.
void TOutputWriterTest::keptWritesWaitForTheReader()
{
    TSlowPipe pipe;
    QVERIFY(pipe.Opened());
    TOutputWriter writer(pipe.Stream);
    QByteArray all;
    for (int i = 0; i < 200; ++i) {
        const QByteArray item = Item(i, 500); // 100 kB, 25 times the pipe
        QVERIFY(writer.Write(item));
        all += item;
    }
    QTRY_COMPARE_WITH_TIMEOUT(pipe.Drain().size(), all.size(), ReadWaitMs);
    QCOMPARE(pipe.Taken, all);
    QVERIFY(writer.Finish());
    QCOMPARE(writer.Lost(), 0);
    QVERIFY(writer.Refusal().isEmpty());
}

// Past its bound the queue turns kept writes away, counts them and says so
// once; the end gives up what the output did not take, counted too, and
// what did go out is a whole prefix of what was taken.
void TOutputWriterTest::boundTurnsAwayAndCounts()
{
    TSlowPipe pipe;
    QVERIFY(pipe.Opened());
    constexpr int ItemBytes = 1000, Bound = 10 * ItemBytes;
    TOutputWriter writer(pipe.Stream, Bound);
    QSignalSpy overflowed(&writer, &TOutputWriter::Overflowed);
    QByteArray taken;
    int turnedAway = 0;
    for (int i = 0; i < 100; ++i) {
        const QByteArray item = Item(i, ItemBytes);
        if (writer.Write(item))
            taken += item;
        else
            ++turnedAway;
    }
    // The pipe, the item the writer holds and the bound: no more.
    QVERIFY2(taken.size() <= pipe.Size + ItemBytes + Bound, qPrintable(QString::number(taken.size())));
    QVERIFY(taken.size() >= Bound);
    QCOMPARE(writer.Lost(), turnedAway);
    QCOMPARE(overflowed.count(), 1);

    QVERIFY(!writer.Finish(QDeadlineTimer(50)));
    // What the pipe held at the end went out; the rest, the item the writer
    // still held included, is lost. That item may still reach the pipe once
    // it is read, after the items before it.
    int waiting = 0;
    QCOMPARE(::ioctl(pipe.Reader, FIONREAD, &waiting), 0);
    const int writtenItems = waiting / ItemBytes;
    QCOMPARE(waiting, writtenItems * ItemBytes);
    QCOMPARE(writer.Lost(), 100 - writtenItems);
    QVERIFY(pipe.Drain().size() >= waiting);
    QVERIFY(taken.startsWith(pipe.Taken));
    // Nothing more goes after the end.
    QVERIFY(!writer.Write(Item(100, ItemBytes)));
    QCOMPARE(writer.Lost(), 101 - writtenItems);
}

// While the output holds a redraw back, newer redraws are dropped (not
// counted as lost) and kept lines still queue behind it.
void TOutputWriterTest::redrawGivesWayWhileOneWaits()
{
    TSlowPipe pipe;
    QVERIFY(pipe.Opened());
    TOutputWriter writer(pipe.Stream);
    const QByteArray stuck(pipe.Size + 1, 's'); // holds the writer until the pipe is read
    QVERIFY(writer.Write(stuck));
    QVERIFY(writer.Write("first picture\n", TOutputWriter::Redraw));
    QVERIFY(!writer.Write("second picture\n", TOutputWriter::Redraw));
    QVERIFY(writer.Write("a note\n"));
    QVERIFY(!writer.Write("third picture\n", TOutputWriter::Redraw));
    const QByteArray all = stuck + "first picture\na note\n";
    QTRY_COMPARE_WITH_TIMEOUT(pipe.Drain().size(), all.size(), ReadWaitMs);
    QCOMPARE(pipe.Taken, all);
    // Once the output has taken it, the next redraw goes.
    QVERIFY(writer.Write("fourth picture\n", TOutputWriter::Redraw));
    QVERIFY(writer.Finish());
    QCOMPARE(pipe.Drain(), all + "fourth picture\n");
    QCOMPARE(writer.Lost(), 0);
}

void TOutputWriterTest::refusalIsToldOnce_data()
{
    QTest::addColumn<bool>("closedPipe");
    QTest::addColumn<QString>("reason");
    QTest::newRow("/dev/full") << false << "No space left on device";
    QTest::newRow("a pipe whose reader has closed it") << true << "Broken pipe";
}

// The output refuses the first write: Refused once with the system's reason,
// and that write and every later one are lost; the program goes on.
void TOutputWriterTest::refusalIsToldOnce()
{
    QFETCH(bool, closedPipe);
    QFETCH(QString, reason);
    FILE* stream = nullptr;
    if (closedPipe) {
        int ends[2];
        QCOMPARE(::pipe2(ends, O_CLOEXEC), 0);
        ::close(ends[0]);
        stream = ::fdopen(ends[1], "w");
    } else {
        stream = std::fopen("/dev/full", "w");
    }
    QVERIFY(stream);
    {
        TOutputWriter writer(stream);
        QSignalSpy refused(&writer, &TOutputWriter::Refused);
        QVERIFY(writer.Write("one\n"));
        QVERIFY(refused.wait(ReadWaitMs));
        QCOMPARE(refused.first().first().toString(), reason);
        QCOMPARE(writer.Refusal(), reason);
        for (int i = 0; i < 5; ++i)
            QVERIFY(!writer.Write("more\n"));
        QVERIFY(!writer.Finish());
        QCoreApplication::processEvents();
        QCOMPARE(refused.count(), 1);
        QCOMPARE(writer.Lost(), 6);
    }
    std::fclose(stream);
}

QTEST_GUILESS_MAIN(TOutputWriterTest)
#include "tst_output_writer.moc"
