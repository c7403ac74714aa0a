// The ledger's writer against a real PostgreSQL server that stops answering
// (SIGSTOP on all its processes) and goes on again (SIGCONT): every record is
// confirmed by the server or kept whole in the fallback file, once, and the
// writer never keeps its owner waiting past its bounds.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <QtTest>
#include <memory>

#include "TPostgresServer.h"
#include "ledger/TJsonLinesSink.h"
#include "ledger/TLedgerWriter.h"
#include "ledger/TPostgresSink.h"

namespace {

// Short bounds, so that a case ends in a fraction of a second.
constexpr int ShortBoundMs = 300;
// A bound that never passes within a case.
constexpr int EndlessBoundMs = 600000;

QStringList FallbackSlots(const QString& path)
{
    QFile file(path);
    QStringList names;
    if (!file.open(QIODevice::ReadOnly)) return names;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.isEmpty()) names << QJsonDocument::fromJson(line).object().value("port").toString();
    return names;
}

}  // namespace

class TLedgerWriterTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void silentServerKeepsEveryRecord();
    void quitSetsAsideWithoutWaiting();
    void openServesStopAndBound_data();
    void openServesStopAndBound();
    void sinkTellsItsOwnReason();

private:
    std::unique_ptr<TLedgerWriter> MakeWriter(const TLedgerBounds& bounds);
    QJsonObject Record(const QString& name) const;
    // The ports of this case's rows in the server, in the order written.
    QStringList ServerSlots();
    int TalynSessions();
    QString Fallback() const { return Dir->filePath(QStringLiteral("talyn-report-unsent.jsonl")); }

    TPostgresServer Server;
    std::unique_ptr<QTemporaryDir> Dir;
    QString Tag;  // every record of a case carries it in its port
    QStringList Warnings;
};

void TLedgerWriterTest::initTestCase()
{
    QString error;
    QVERIFY2(Server.Start(&error), qPrintable(error));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("look"));
    db.setHostName(Server.SocketFolder());
    db.setPort(Server.Port());
    db.setUserName(QLatin1String(TPostgresServer::User));
    db.setDatabaseName(QLatin1String(TPostgresServer::Database));
    QVERIFY(db.open());
}

void TLedgerWriterTest::init()
{
    Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir::setCurrent(Dir->path()));  // where the PostgreSQL ledger's fallback file goes
    Tag = QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    Warnings.clear();
}

void TLedgerWriterTest::cleanup()
{
    QString error;
    QVERIFY2(Server.Resume(&error), qPrintable(error));
}

std::unique_ptr<TLedgerWriter> TLedgerWriterTest::MakeWriter(const TLedgerBounds& bounds)
{
    TPostgresTarget target;
    QString error;
    if (!ParsePostgresTarget(Server.Target(), &target, &error)) qFatal("%s", qPrintable(error));
    auto writer = std::make_unique<TLedgerWriter>(std::make_unique<TPostgresSink>(target), bounds);
    connect(writer.get(), &TLedgerWriter::Warning, writer.get(), [this](const QString& text) { Warnings << text; });
    return writer;
}

QJsonObject TLedgerWriterTest::Record(const QString& name) const
{
    return QJsonObject{{"start", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
                       {"port", Tag + QLatin1Char('-') + name},
                       {"command", "update"},
                       {"result", "ok"}};
}

QStringList TLedgerWriterTest::ServerSlots()
{
    QSqlQuery query(QSqlDatabase::database(QStringLiteral("look")));
    QStringList names;
    query.prepare(QStringLiteral("SELECT slot FROM talyn_runs WHERE slot LIKE ? ORDER BY id"));
    query.addBindValue(Tag + QLatin1Char('%'));
    if (!query.exec()) return {QStringLiteral("(no table)")};
    while (query.next()) names << query.value(0).toString();
    return names;
}

// The writer's connections that are still there.
int TLedgerWriterTest::TalynSessions()
{
    QSqlQuery query(QSqlDatabase::database(QStringLiteral("look")));
    if (!query.exec(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE application_name = 'talyn'")) ||
        !query.next())
        return -1;
    return query.value(0).toInt();
}

// The server stops answering while records come: the one being written goes
// to the fallback file once its bound has passed, and the next one follows it
// there without waiting. Once the server goes on, the record it kept waiting
// is rolled back, not committed, and the next records go to the server again.
void TLedgerWriterTest::silentServerKeepsEveryRecord()
{
    TLedgerBounds bounds;
    bounds.WriteMs = ShortBoundMs;
    auto writer = MakeWriter(bounds);
    QString why;
    QVERIFY2(writer->Open(&why), qPrintable(why));
    writer->Append(Record("before"));
    QTRY_COMPARE(ServerSlots(), QStringList{Tag + "-before"});

    QVERIFY2(Server.Pause(&why), qPrintable(why));
    writer->Append(Record("unanswered"));
    writer->Append(Record("next"));
    QTRY_COMPARE(Warnings.size(), 2);
    QCOMPARE(FallbackSlots(Fallback()), (QStringList{Tag + "-unanswered", Tag + "-next"}));
    const QString name = writer->Name();
    QCOMPARE(Warnings,
             (QStringList{QStringLiteral("talyn: cannot write to the report %1: it did not answer within 0.3 s; the "
                                         "record was kept in %2.")
                              .arg(name, Fallback()),
                          QStringLiteral("talyn: cannot write to the report %1: it has not answered since an earlier "
                                         "record; the record was kept in %2.")
                              .arg(name, Fallback())}));

    QVERIFY2(Server.Resume(&why), qPrintable(why));
    QTRY_COMPARE(Warnings.size(), 3);
    QCOMPARE(Warnings[2], QStringLiteral("talyn: the report %1 answers again; the next records go to it.").arg(name));
    writer->Append(Record("after"));
    QVERIFY(!writer->Finish());  // not every record reached the server
    QCOMPARE(ServerSlots(), (QStringList{Tag + "-before", Tag + "-after"}));
    QCOMPARE(FallbackSlots(Fallback()).size(), 2);
    QCOMPARE(Warnings.size(), 3);
}

// Asked to quit while the server does not answer, the writer sets every
// record aside at once, whatever its bound, and lets go of the call that
// waits; that call never commits its record later.
void TLedgerWriterTest::quitSetsAsideWithoutWaiting()
{
    TLedgerBounds bounds;
    bounds.WriteMs = EndlessBoundMs;
    auto writer = MakeWriter(bounds);
    QString why;
    QVERIFY2(writer->Open(&why), qPrintable(why));
    QVERIFY2(Server.Pause(&why), qPrintable(why));
    writer->Append(Record("first"));
    writer->Append(Record("second"));
    writer->SetAside();
    QVERIFY(!writer->Finish());
    QCOMPARE(FallbackSlots(Fallback()), (QStringList{Tag + "-first", Tag + "-second"}));
    for (const QString& warning : Warnings)
        QVERIFY2(
            warning.contains(": the program was asked to quit before the record was written; the record was kept in "),
            qPrintable(warning));
    writer.reset();  // returns, though a call still waits on the server

    QVERIFY2(Server.Resume(&why), qPrintable(why));
    QTRY_COMPARE(TalynSessions(), 0);  // the call that waited has ended
    QCOMPARE(ServerSlots(), QStringList());
}

void TLedgerWriterTest::openServesStopAndBound_data()
{
    QTest::addColumn<bool>("stop");    // a stop request comes while the server does not answer
    QTest::addColumn<QString>("why");  // what Open() says
    QTest::newRow("a stop request") << true << "the stop was asked before it answered";
    QTest::newRow("the bound") << false << "it did not answer within 0.3 s";
}

// A server that does not answer the connection holds the opening until a
// stop request or the opening's bound, and no longer.
void TLedgerWriterTest::openServesStopAndBound()
{
    QFETCH(bool, stop);
    QFETCH(QString, why);
    TLedgerBounds bounds;
    bounds.OpenMs = stop ? EndlessBoundMs : ShortBoundMs;
    auto writer = MakeWriter(bounds);
    QString error;
    QVERIFY2(Server.Pause(&error), qPrintable(error));
    if (stop) QTimer::singleShot(ShortBoundMs, writer.get(), [&] { writer->Stop(); });
    QVERIFY(!writer->Open(&error));
    QCOMPARE(error, why);
    writer.reset();
}

// A sink's own wait as long as the record's bound (another program's lock on
// a JSON Lines file) ends first, and its reason is the one the operator reads.
void TLedgerWriterTest::sinkTellsItsOwnReason()
{
    const QString path = Dir->filePath(QStringLiteral("runs.jsonl"));
    const int held = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT, 0644);
    QVERIFY(held >= 0);
    QCOMPARE(::flock(held, LOCK_EX), 0);  // another program's lock, for the whole case
    TLedgerBounds bounds;
    bounds.WriteMs = TJsonLinesSink::LockWaitMs;
    TLedgerWriter writer(std::make_unique<TJsonLinesSink>(path), bounds);
    connect(&writer, &TLedgerWriter::Warning, &writer, [this](const QString& text) { Warnings << text; });
    QString why;
    QVERIFY2(writer.Open(&why), qPrintable(why));
    writer.Append(Record("locked out"));
    QVERIFY(!writer.Finish());
    ::close(held);
    QCOMPARE(Warnings, QStringList{QStringLiteral("talyn: cannot write to the report %1: another program held its "
                                                  "lock for 10 s; the record was kept in %1.unsent.jsonl.")
                                       .arg(path)});
    QCOMPARE(FallbackSlots(path + ".unsent.jsonl"), QStringList{Tag + "-locked out"});
}

QTEST_GUILESS_MAIN(TLedgerWriterTest)
#include "tst_ledger_writer.moc"
