// The ledger: talyn writes one record per device run into a JSON Lines file,
// an SQLite database or a real PostgreSQL server started here, and
// `talyn history` reads them back.

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <csignal>
#include <functional>
#include <grp.h>
#include <memory>
#include <unistd.h>

#include "PackageWriter.h"
#include "SideBySide.h"
#include "SignalProgram.h"
#include "TDeviceSimulator.h"
#include "TPostgresServer.h"
#include "TalynProcess.h"
#include "ledger/LedgerColumns.h"

namespace {

// The test's one server, started on first use and ended with the test.
TPostgresServer& Server()
{
    static TPostgresServer server;
    static QString error;
    static const bool started = server.Start(&error);
    if (!started)
        qFatal("cannot start PostgreSQL: %s", qPrintable(error));
    return server;
}

// A connection of the test's own to a database ledger, to look at its rows.
class TLedgerLook {
public:
    // server: the PostgreSQL server of a case of its own, or the test's one.
    explicit TLedgerLook(const QString& target, const TPostgresServer* server = nullptr)
        : Name(QStringLiteral("look-%1").arg(++Made))
    {
        if (target.startsWith(QLatin1String("sqlite:"))) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Name);
            db.setDatabaseName(target.mid(7));
        } else {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), Name);
            const TPostgresServer& looked = server ? *server : Server();
            db.setHostName(looked.SocketFolder());
            db.setPort(looked.Port());
            db.setUserName(QLatin1String(TPostgresServer::User));
            db.setDatabaseName(QLatin1String(TPostgresServer::Database));
        }
        Opened = QSqlDatabase::database(Name).isOpen();
    }
    ~TLedgerLook()
    {
        QSqlDatabase::database(Name, false).close();
        QSqlDatabase::removeDatabase(Name);
    }
    // Every row of a table, each as column -> value.
    QList<QVariantMap> Rows(const QString& table) const
    {
        QSqlQuery query(QSqlDatabase::database(Name));
        QList<QVariantMap> rows;
        if (!query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table)))
            return rows;
        while (query.next()) {
            QVariantMap row;
            for (int i = 0; i < query.record().count(); ++i)
                row.insert(query.record().fieldName(i), query.value(i));
            rows << row;
        }
        return rows;
    }
    // Runs one statement, with its values bound in order when it has any.
    bool Run(const QString& statement, const QVariantList& values = {}) const
    {
        QSqlQuery query(QSqlDatabase::database(Name));
        // PostgreSQL prepares no CREATE.
        if (values.isEmpty())
            return query.exec(statement);
        if (!query.prepare(statement))
            return false;
        for (const QVariant& value : values)
            query.addBindValue(value);
        return query.exec();
    }
    bool Opened = false;

    QString Name;

private:
    static inline std::atomic<int> Made { 0 }; // looks are made on the threads of rows side by side
};

QList<QJsonObject> JsonLines(const QString& path)
{
    QFile file(path);
    QList<QJsonObject> records;
    if (!file.open(QIODevice::ReadOnly))
        return records;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.isEmpty())
            records << QJsonDocument::fromJson(line).object();
    return records;
}

// One run's record as a line of the ledger.
QByteArray RecordLine(
    const QString& start, const QString& slot, const QString& result, const QJsonObject& more = {})
{
    QJsonObject record = more;
    record.insert(QStringLiteral("start"), start);
    record.insert(QStringLiteral("slot"), slot);
    record.insert(QStringLiteral("result"), result);
    return QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n';
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The start times the history lists, in its order (the first column of the
// table), or the table itself when it is not one.
QStringList ListedStarts(const TRun& run)
{
    QStringList starts;
    // The header, the runs, a blank line, the summary.
    for (int i = 1; i + 2 < run.Out.size(); ++i)
        starts << run.Out[i].section(QLatin1Char(' '), 0, 0);
    return starts;
}

// Sets an environment variable for the programs started while it lives.
class TEnvironmentValue {
public:
    TEnvironmentValue(const char* name, const QByteArray& value)
        : Name(name)
        , Had(qEnvironmentVariableIsSet(name))
        , Old(qgetenv(name))
    {
        qputenv(Name, value);
    }
    ~TEnvironmentValue()
    {
        if (Had)
            qputenv(Name, Old);
        else
            qunsetenv(Name);
    }

private:
    const char* Name;
    bool Had;
    QByteArray Old;
};

// One row of a function over the kinds of ledger.
struct TLedgerRow {
    QByteArray Tag;
    QString Kind; // "jsonl", "sqlite" or "postgresql"
    bool Silent = false; // the server stops answering before the signals
};
using TLedgerRows = std::vector<TLedgerRow>;

// What a row's two runs and its history questions came to, and the ledger's
// rows as a database holds them.
struct TSameRecordRun {
    bool ServerStarted = false; // a PostgreSQL row's own server
    QString ServerError;
    bool DevicesStarted = false;
    QString GoodPort;
    QString BadPort;
    QString Since; // the row's runs started after it
    TRun Passing;
    TRun Failing;
    // The history of the two runs.
    TRun All;
    TRun BySocket;
    TRun Failed;
    TRun Slot;
    TRun Later;
    TRun ByName;
    TRun Earlier;
    bool LookOpened = false;
    QList<QVariantMap> Schema; // talyn_schema
    QList<QVariantMap> Runs; // talyn_runs, the row's runs only
};

// What a row's update of three devices, stopped by two signals, came to.
struct TInterruptRun {
    bool ServerStarted = false; // a PostgreSQL row's own server
    QString ServerError;
    bool DevicesStarted = false;
    bool ProgramStarted = false;
    bool AllWritingInTime = false; // every device took a page, or the program ended, in time
    bool RunningWhenWriting = false;
    QByteArray EarlyErr; // the program's standard error when it had ended by then
    bool Paused = false; // a silent row's server stopped answering
    QString PauseError;
    int FirstSignal = -1; // what kill() returned
    bool StoppingInTime = false; // the program said it was stopping, or ended, in time
    int SecondSignal = -1;
    TRun Run;
    bool Resumed = false; // a PostgreSQL row's server answering again
    QString ResumeError;
    bool LookOpened = false;
    QStringList Kept; // the port of every record kept, in the ledger or its fallback, sorted
    QStringList Ports; // the devices' ports, sorted
};

} // namespace

class TLedgerTest : public QObject {
    Q_OBJECT

private slots:
    void init();

    void sameRecordInEveryLedger_data();
    void sameRecordInEveryLedger();
    void twoProgramsWriteOneSqliteFile();
    void ledgerRefusedAtStart_data();
    void ledgerRefusedAtStart();
    void serverLostDuringRun();
    void historyTimes_data();
    void historyTimes();
    void historyRefusesTime_data();
    void historyRefusesTime();
    void historySlot_data();
    void historySlot();
    void stationSlotFromTheCurrentFolder();
    void historyPassesOverLinesWithoutRun();
    void historyCsvNeutralisesFormulas();
    void historyOfWhatIsNoLedgerFile_data();
    void historyOfWhatIsNoLedgerFile();
    void historyOfAnUnreadableLedger();
    void missingSqlDriver_data();
    void missingSqlDriver();
    void serverSilentDuringRun();
    void stopWhileTheLedgerConnects();
    void doubleInterruptKeepsEveryRecord_data();
    void doubleInterruptKeepsEveryRecord();
    void passwordOutsideTheTarget_data();
    void passwordOutsideTheTarget();
    void versionOneLedgerUpgraded_data();
    void historyByGroup_data();
    void historyByGroup();
    void historyByRefused_data();
    void historyByRefused();
    void versionOneLedgerUpgraded();

private:
    QString Target(const QString& kind) const;
    QString WritePackageFile(int pages);
    void StartUpdateIntoServer(TPostgresServer& server, TDeviceSimulator& sim, QProcess& process,
        const std::function<bool(QString*)>& atFirstPage);

    std::unique_ptr<QTemporaryDir> Dir;
    TRowRecords<TSameRecordRun> SameRecordRuns;
    TRowRecords<TInterruptRun> InterruptRuns;
};

void TLedgerTest::init() { Dir = std::make_unique<QTemporaryDir>(); }

namespace {

// A small package of that many pages in the folder.
QString WritePackageIn(const QTemporaryDir& dir, int pages)
{
    const QString path = dir.filePath(QStringLiteral("line.fwp"));
    QString error;
    if (!WritePackage(path, SamplePackage(0x2C, 2 * 69, pages * 528, 5), &error))
        qFatal("cannot write %s: %s", qPrintable(path), qPrintable(error));
    return path;
}

// A fresh ledger file of that kind ("jsonl" or "sqlite") in the folder.
QString FileTarget(const QTemporaryDir& dir, const QString& kind)
{
    if (kind == QLatin1String("jsonl"))
        return dir.filePath(QStringLiteral("runs.jsonl"));
    return QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("runs.db"));
}

} // namespace

QString TLedgerTest::WritePackageFile(int pages) { return WritePackageIn(*Dir, pages); }

// A fresh ledger of that kind.
namespace {

// A device on a line of 100,000 bytes/s, slow enough for the program to be
// stopped while its pages are written.
TSimOptions SlowLine()
{
    TSimOptions slow;
    slow.LineRate = 100000;
    return slow;
}

} // namespace

// The pages of the package an update into a server writes: more than one,
// so that the first page's answer leaves the rest of the update to come.
constexpr int ServerRunPages = 3;

// Starts the server, the device and an update of a small package on it into
// the server's ledger. When the device has taken the update's first page,
// and before it answers, atFirstPage runs on the device's thread (it must not
// wait); this returns once it has run: the update is still running then,
// however loaded the machine.
void TLedgerTest::StartUpdateIntoServer(TPostgresServer& server, TDeviceSimulator& sim, QProcess& process,
    const std::function<bool(QString*)>& atFirstPage)
{
    QString error;
    QVERIFY2(server.Start(&error), qPrintable(error));
    const QString package = WritePackageFile(ServerRunPages);
    struct TFirstPage {
        std::atomic<int> Outcome { 0 }; // 1 when atFirstPage succeeded, -1 when it failed
        QString Error;
        bool Seen = false; // on the device's thread only
    };
    const auto firstPage = std::make_shared<TFirstPage>();
    sim.SetOnFrame([firstPage, atFirstPage](const QByteArray& frame) {
        if (!frame.startsWith('w') || firstPage->Seen)
            return;
        firstPage->Seen = true;
        firstPage->Outcome = atFirstPage(&firstPage->Error) ? 1 : -1;
    });
    QVERIFY(sim.Start());
    process.setWorkingDirectory(Dir->path());
    StartTalyn(process, { "update", package, "--port", sim.PortPath(), "--report", server.Target() });
    QVERIFY(process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(
        firstPage->Outcome != 0 || process.state() == QProcess::NotRunning, TalynRunTimeoutMs);
    QVERIFY2(firstPage->Outcome == 1, qPrintable(firstPage->Error + process.readAllStandardError()));
}

QString TLedgerTest::Target(const QString& kind) const
{
    if (kind == QLatin1String("jsonl") || kind == QLatin1String("sqlite"))
        return FileTarget(*Dir, kind);
    // One database for the whole test; each case looks at its own runs.
    return Server().Target();
}

namespace {

TLedgerRows MakeKindRows()
{
    return { { "JSON Lines", "jsonl" }, { "SQLite", "sqlite" }, { "PostgreSQL", "postgresql" } };
}

const TLedgerRows& KindRows() { return MadeOnce<MakeKindRows>(); }

// A row's runs into a fresh ledger of its own (a PostgreSQL row's own
// server), on a thread of its own.
TSameRecordRun RunSameRecord(const TLedgerRow& row)
{
    TSameRecordRun record;
    QTemporaryDir dir;
    TPostgresServer server;
    QString target;
    if (row.Kind == QLatin1String("postgresql")) {
        record.ServerStarted = server.Start(&record.ServerError);
        if (!record.ServerStarted)
            return record;
        target = server.Target();
    } else {
        target = FileTarget(dir, row.Kind);
    }
    const QString package = WritePackageIn(dir, 3);
    TSimOptions noBootLoader; // the firmware step fails at once
    noBootLoader.RefuseCommand = "B";
    TDeviceSimulator good, bad(noBootLoader);
    record.DevicesStarted = good.Start() && bad.Start();
    if (!record.DevicesStarted)
        return record;
    record.GoodPort = good.PortPath();
    record.BadPort = bad.PortPath();

    record.Since = QDateTime::currentDateTimeUtc().addSecs(-1).toString(Qt::ISODate);
    const QString& since = record.Since;
    record.Passing = RunTalyn({ "update", package, "--port", good.PortPath(), "--report", target });
    if (record.Passing.Status != 0)
        return record;
    record.Failing = RunTalyn({ "update", package, "--port", bad.PortPath(), "--report", target });
    if (record.Failing.Status != 1)
        return record;

    record.All = RunTalyn({ "history", "--report", target, "--since", since });
    record.BySocket = RunTalyn({ "history", "--report", target, "--since", since, "--by", "socket", "-q" });
    record.Failed = RunTalyn({ "history", "--report", target, "--since", since, "--failed" });
    record.Slot = RunTalyn({ "history", "--report", target, "--slot", good.PortPath(), "--csv" });
    record.Later = RunTalyn({ "history", "--report", target, "--since", "2999-01-01" });
    record.ByName = RunTalyn({ "history", "--report", target, "--since", since, "--until", "2999-01-01",
        "--slot", QFileInfo(good.PortPath()).fileName(), "--csv" });
    record.Earlier = RunTalyn({ "history", "--report", target, "--since", since, "--until", "2000-01-01" });

    if (row.Kind == QLatin1String("jsonl"))
        return record;
    TLedgerLook look(target, &server);
    record.LookOpened = look.Opened;
    if (!record.LookOpened)
        return record;
    record.Schema = look.Rows("talyn_schema");
    for (const QVariantMap& run : look.Rows("talyn_runs"))
        if (run.value("start_time").toString() >= since)
            record.Runs << run;
    return record;
}

} // namespace

void TLedgerTest::sameRecordInEveryLedger_data() { AddRowIndexes(KindRows()); }

// One run that passes and one that fails go into the ledger as the same
// records, with their fields as columns in a database; history lists them,
// filters them and sums them up. The rows run side by side, each into a
// ledger of its own; each row then checks its own runs.
void TLedgerTest::sameRecordInEveryLedger()
{
    QFETCH(int, row);
    const TLedgerRow& expected = KindRows().at(size_t(row));
    const TSameRecordRun& run = SameRecordRuns.Of(row, KindRows(), RunSameRecord);
    if (expected.Kind == QLatin1String("postgresql"))
        QVERIFY2(run.ServerStarted, qPrintable(run.ServerError));
    QVERIFY(run.DevicesStarted);

    const TRun& passing = run.Passing;
    QVERIFY2(passing.Status == 0, qPrintable(passing.Err));
    const TRun& failing = run.Failing;
    QVERIFY2(failing.Status == 1 && !failing.Err.contains("talyn:") && !failing.Err.contains("NOTICE"),
        qPrintable(failing.Err));

    // Every run of this case.
    const TRun& all = run.All;
    QCOMPARE(all.Status, 0);
    QCOMPARE(all.Out.size(), 5); // header, two runs, a blank line, the summary
    QVERIFY2(all.Out[0].startsWith("TIME") && all.Out[0].contains("SLOT") && all.Out[0].endsWith("VERS"),
        qPrintable(all.Out[0]));
    // The slot column is as wide as the longest port name of the two.
    const auto column = [](const QString& port, const QString& rest) {
        return QRegularExpression(QRegularExpression::escape(port) + QStringLiteral(" {2,}") + rest);
    };
    QVERIFY2(all.Out[1].contains(column(run.GoodPort, "ok")) && all.Out[1].contains(" 2.15 ")
            && all.Out[1].endsWith("1.00"),
        qPrintable(all.Out[1]));
    QVERIFY2(all.Out[2].contains(column(run.BadPort, "failed  ОШИБКА!")), qPrintable(all.Out[2]));
    QCOMPARE(all.Out[4], QStringLiteral("runs 2, passed 1, failed 1, yield 50.0%"));

    // The shift's report of the same runs, one row per slot (they have no socket).
    const TRun& bySocket = run.BySocket;
    QCOMPARE(bySocket.Out.size(), 5);
    QVERIFY2(bySocket.Out[0].startsWith("SOCKET") && bySocket.Out[0].endsWith("MEDIAN  P95"),
        qPrintable(bySocket.Out[0]));
    QVERIFY(bySocket.Out
                .filter(QRegularExpression(QRegularExpression::escape(run.GoodPort)
                    + " +1 +1 +0 +100.0% +\\d+\\.\\d s +\\d+\\.\\d s$"))
                .size()
        == 1);
    QVERIFY(
        bySocket.Out.filter(QRegularExpression(QRegularExpression::escape(run.BadPort) + " +1 +0 +1 +0.0% "))
            .size()
        == 1);
    QCOMPARE(bySocket.Out[4], all.Out[4]);

    const TRun& failed = run.Failed;
    QCOMPARE(failed.Out.size(), 4);
    QVERIFY(failed.Out[1].contains(run.BadPort));
    QCOMPARE(failed.Out[3], all.Out[4]); // the summary is of every run asked for

    const TRun& slot = run.Slot;
    QCOMPARE(slot.Status, 0);
    QCOMPARE(slot.Out.size(), 2);
    QCOMPARE(slot.Out[0], QStringLiteral("time,slot,result,reason,device_version,package_vers"));
    QVERIFY2(slot.Out[1].endsWith(run.GoodPort + ",ok,,2.15,1.00"), qPrintable(slot.Out[1]));
    QCOMPARE(slot.Err, QStringLiteral("runs 1, passed 1, failed 0, yield 100.0%\n"));

    QCOMPARE(run.Later.Out.last(), QStringLiteral("runs 0, passed 0, failed 0, yield -"));
    // The slot by its last path component, and a window of time, asked of
    // the database itself.
    QCOMPARE(run.ByName.Out, slot.Out);
    QCOMPARE(run.Earlier.Out.last(), QStringLiteral("runs 0, passed 0, failed 0, yield -"));

    if (expected.Kind == QLatin1String("jsonl"))
        return;
    QVERIFY(run.LookOpened);
    QCOMPARE(run.Schema.size(), 1);
    QCOMPARE(run.Schema.first().value("version").toInt(), LedgerSchemaVersion);
    const QList<QVariantMap>& rows = run.Runs;
    QCOMPARE(rows.size(), 2);
    for (const QVariantMap& row : rows) {
        const QJsonObject record = QJsonDocument::fromJson(row.value("record").toString().toUtf8()).object();
        const QStringList values = LedgerColumnValues(record);
        const QStringList names = LedgerColumnNames();
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(row.value(names[i]).toString(), values[i]);
        QCOMPARE(row.value("station").toString(), QSysInfo::machineHostName());
        QCOMPARE(row.value("package_vers").toString(), QStringLiteral("1.00"));
        QCOMPARE(row.value("device_version").toString(), QStringLiteral("2.15"));
    }
    QCOMPARE(rows[0].value("slot").toString(), run.GoodPort);
    QVERIFY(rows[0].value("failure").isNull());
    QCOMPARE(rows[1].value("result").toString(), QStringLiteral("failed"));
    QVERIFY(rows[1].value("failure").toString().contains(QStringLiteral("ОШИБКА")));
}

// Two programs, each with several devices, write into one new SQLite file at
// once: both make the tables, and no row is lost.
void TLedgerTest::twoProgramsWriteOneSqliteFile()
{
    const QString target = Target("sqlite");
    constexpr int DevicesEach = 3, Rounds = 3;
    std::vector<std::unique_ptr<TDeviceSimulator>> sims;
    QStringList ports[2];
    for (int i = 0; i < 2 * DevicesEach; ++i) {
        sims.push_back(std::make_unique<TDeviceSimulator>());
        QVERIFY(sims.back()->Start());
        ports[i % 2] << "--port" << sims.back()->PortPath();
    }
    for (int round = 0; round < Rounds; ++round) {
        QProcess first, second;
        StartTalyn(first, QStringList { "info", "--report", target } + ports[0]);
        StartTalyn(second, QStringList { "info", "--report", target } + ports[1]);
        const TRun a = FinishTalyn(first), b = FinishTalyn(second);
        QVERIFY2(a.Status == 0 && b.Status == 0, qPrintable(a.Err + b.Err));
    }
    TLedgerLook look(target);
    QVERIFY(look.Opened);
    const QList<QVariantMap> rows = look.Rows("talyn_runs");
    QCOMPARE(rows.size(), 2 * DevicesEach * Rounds);
    QMap<QString, int> perSlot;
    for (const QVariantMap& row : rows)
        ++perSlot[row.value("slot").toString()];
    QCOMPARE(perSlot.size(), 2 * DevicesEach);
    for (int count : perSlot)
        QCOMPARE(count, Rounds);
    QCOMPARE(look.Rows("talyn_schema").size(), 1);
}

void TLedgerTest::ledgerRefusedAtStart_data()
{
    QTest::addColumn<QString>(
        "target"); // %1: the test's folder, %2: the server's socket folder, %3: its port
    QTest::addColumn<QString>("shown"); // the ledger as the error names it
    QTest::addColumn<QString>("why"); // what the reason says

    QTest::newRow("no server at that socket") << "postgresql://talyn:secret@%1:5999/postgres"
                                              << "postgresql://talyn:***@%1:5999/postgres"
                                              << "No such file or directory";
    QTest::newRow("no such database") << "postgresql://talyn@%2:%3/nothing"
                                      << "postgresql://talyn@%2:%3/nothing"
                                      << "database \"nothing\" does not exist";
    QTest::newRow("a target without a database")
        << "postgresql://talyn:secret@host"
        << "postgresql://talyn:***@host"
        << "a PostgreSQL ledger is written postgresql://USER@HOST[:PORT]/DB";
    QTest::newRow("SQLite in a missing folder") << "sqlite:%1/nowhere/runs.db"
                                                << "sqlite:%1/nowhere/runs.db"
                                                << "the folder %1/nowhere does not exist";
    QTest::newRow("SQLite file that is no database") << "sqlite:%1/text.db"
                                                     << "sqlite:%1/text.db"
                                                     << "file is not a database";
    QTest::newRow("SQLite on the package") << "sqlite:%1/line.fwp"
                                           << "sqlite:%1/line.fwp"
                                           << "it is the package itself";
}

// A ledger that cannot be reached or written is found before any device is
// touched; a password is never shown.
void TLedgerTest::ledgerRefusedAtStart()
{
    QFETCH(QString, target);
    QFETCH(QString, shown);
    QFETCH(QString, why);
    const QString folder = Dir->path();
    const auto filled = [&](QString text) {
        const QString written
            = text.startsWith("sqlite:") ? folder : QString::fromLatin1(QUrl::toPercentEncoding(folder));
        return text.replace("%1", written)
            .replace("%2", QString::fromLatin1(QUrl::toPercentEncoding(Server().SocketFolder())))
            .replace("%3", QString::number(Server().Port()));
    };
    target = filled(target);
    shown = filled(shown);
    why.replace("%1", folder);
    QFile text(Dir->filePath("text.db"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write(QByteArray(4096, 'x'));
    text.close();

    const QString package = WritePackageFile(2);
    TDeviceSimulator sim;
    QVERIFY(sim.Start());
    const TRun run = RunTalyn({ "update", package, "--port", sim.PortPath(), "--report", target });
    QCOMPARE(run.Status, 1);
    QVERIFY2(run.Err.startsWith(QStringLiteral("talyn: cannot write the report %1: ").arg(shown))
            && run.Err.contains(why) && run.Err.endsWith("; no device was touched.\n")
            && run.Err.count('\n') == 1,
        qPrintable(run.Err));
    QVERIFY2(!run.Err.contains("secret") && !run.Out.join('\n').contains("secret"), qPrintable(run.Err));
    QCOMPARE(sim.FrameCount("PFLASH"), 0);
}

// The server goes away while a device is written: the run ends as it
// would, and its record goes whole to the fallback file the warning names.
void TLedgerTest::serverLostDuringRun()
{
    TPostgresServer server;
    TDeviceSimulator sim;
    QProcess process;
    StartUpdateIntoServer(server, sim, process, [&server](QString* error) { return server.Quit(error); });
    if (QTest::currentTestFailed())
        return;
    const TRun run = FinishTalyn(process);

    QCOMPARE(run.Status, 1);
    QCOMPARE(run.Out.value(run.Out.size() - 2), QStringLiteral("ОБНОВЛЕНИЕ завершено успешно!"));
    const QString fallback = Dir->filePath("talyn-report-unsent.jsonl");
    QVERIFY2(run.Err.startsWith(QStringLiteral("talyn: cannot write to the report %1: ").arg(server.Target()))
            && run.Err.endsWith(QStringLiteral("; the record was kept in %1.\n").arg(fallback)),
        qPrintable(run.Err));
    const QList<QJsonObject> records = JsonLines(fallback);
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].value("result").toString(), QStringLiteral("ok"));
    QCOMPARE(records[0].value("port").toString(), sim.PortPath());
    QCOMPARE(int(sim.Pages().size()), ServerRunPages);
}

// The records of one day, around local 09:00 in Moscow (UTC+3 all year):
// --since and --until in each form they take, each standing for the whole
// day, minute or second it names.
void TLedgerTest::historyTimes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("starts"); // the runs listed, by their start
    QTest::addColumn<QString>("readAs"); // all of standard error

    const QString z0 = "2026-12-31T20:59:59.999Z", a = "2027-01-01T05:59:59.999Z",
                  b = "2027-01-01T06:00:00.000Z", c = "2027-01-01T06:00:59.999Z",
                  d = "2027-01-01T06:01:00.000Z", e = "2027-01-01T20:59:59.999Z",
                  f = "2027-01-01T21:00:00.000Z";
    const QString line = "history: --%1 %2 read as %3: the runs that started %4.\n";
    QTest::newRow("date, since") << QStringList { "--since", "2027-01-01" }
                                 << QStringList { a, b, c, d, e, f }
                                 << line.arg("since", "2027-01-01", "a date in local time, 2027-01-01",
                                        "at 2026-12-31T21:00:00Z or later");
    QTest::newRow("date, until") << QStringList { "--until", "2027-01-01" }
                                 << QStringList { z0, a, b, c, d, e }
                                 << line.arg("until", "2027-01-01", "a date in local time, 2027-01-01",
                                        "before 2027-01-01T21:00:00Z");
    QTest::newRow("minute, since") << QStringList { "--since", "2027-01-01T09:00" }
                                   << QStringList { b, c, d, e, f }
                                   << line.arg("since", "2027-01-01T09:00",
                                          "a date and time to the minute in local time, 2027-01-01 09:00",
                                          "at 2027-01-01T06:00:00Z or later");
    QTest::newRow("minute, until") << QStringList { "--until", "2027-01-01T09:00" }
                                   << QStringList { z0, a, b, c }
                                   << line.arg("until", "2027-01-01T09:00",
                                          "a date and time to the minute in local time, 2027-01-01 09:00",
                                          "before 2027-01-01T06:01:00Z");
    QTest::newRow("second, since") << QStringList { "--since", "2027-01-01T09:00:59" }
                                   << QStringList { c, d, e, f }
                                   << line.arg("since", "2027-01-01T09:00:59",
                                          "a date and time to the second in local time, 2027-01-01 09:00:59",
                                          "at 2027-01-01T06:00:59Z or later");
    QTest::newRow("second, until, a blank for the T")
        << QStringList { "--until", "2027-01-01 09:00:58" } << QStringList { z0, a, b }
        << line.arg("until", "2027-01-01 09:00:58",
               "a date and time to the second in local time, 2027-01-01 09:00:58",
               "before 2027-01-01T06:00:59Z");
    QTest::newRow("UTC") << QStringList { "--since", "2027-01-01T06:01Z" } << QStringList { d, e, f }
                         << line.arg("since", "2027-01-01T06:01Z",
                                "a date and time to the minute in UTC, 2027-01-01 06:01",
                                "at 2027-01-01T06:01:00Z or later");
    QTest::newRow("offset") << QStringList { "--since", "2027-01-01T08:01+02:00" } << QStringList { d, e, f }
                            << line.arg("since", "2027-01-01T08:01+02:00",
                                   "a date and time to the minute in UTC+02:00, 2027-01-01 08:01",
                                   "at 2027-01-01T06:01:00Z or later");
    QTest::newRow("offset without a colon, seconds")
        << QStringList { "--until", "2027-01-01T01:00:00-0500" } << QStringList { z0, a, b }
        << line.arg("until", "2027-01-01T01:00:00-0500",
               "a date and time to the second in UTC-05:00, 2027-01-01 01:00:00",
               "before 2027-01-01T06:00:01Z");
    QTest::newRow("the same minute both ways")
        << QStringList { "--since", "2027-01-01T09:00", "--until", "2027-01-01T09:00" }
        << QStringList { b, c }
        << line.arg("since", "2027-01-01T09:00",
               "a date and time to the minute in local time, 2027-01-01 09:00",
               "at 2027-01-01T06:00:00Z or later")
            + line.arg("until", "2027-01-01T09:00",
                "a date and time to the minute in local time, 2027-01-01 09:00",
                "before 2027-01-01T06:01:00Z");
    QTest::newRow("quiet tells nothing")
        << QStringList { "--since", "2027-01-01T09:00:59", "-q" } << QStringList { c, d, e, f } << "";
}

void TLedgerTest::historyTimes()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, starts);
    QFETCH(QString, readAs);

    const QString path = Dir->filePath(QStringLiteral("day.jsonl"));
    QByteArray lines;
    for (const char* start : { "2026-12-31T20:59:59.999Z", "2027-01-01T05:59:59.999Z",
             "2027-01-01T06:00:00.000Z", "2027-01-01T06:00:59.999Z", "2027-01-01T06:01:00.000Z",
             "2027-01-01T20:59:59.999Z", "2027-01-01T21:00:00.000Z" })
        lines += RecordLine(QLatin1String(start), QStringLiteral("slots/s1"), QStringLiteral("ok"));
    WriteBytes(path, lines);

    const TEnvironmentValue moscow("TZ", "Europe/Moscow");
    const TRun run
        = RunTalyn(QStringList { QStringLiteral("history"), QStringLiteral("--report"), path } + arguments);
    QCOMPARE(run.Status, 0);
    QCOMPARE(ListedStarts(run), starts);
    QCOMPARE(run.Out.last(), QStringLiteral("runs %1, passed %1, failed 0, yield 100.0%").arg(starts.size()));
    QCOMPARE(run.Err, readAs);
}

void TLedgerTest::historyRefusesTime_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("value");
    QTest::newRow("time without its colon") << "--since"
                                            << "2027-01-01T1528";
    QTest::newRow("no such month") << "--until"
                                   << "2027-13-01";
    QTest::newRow("no such day") << "--since"
                                 << "2027-02-30";
    QTest::newRow("no such hour") << "--since"
                                  << "2027-01-01T25:00";
    QTest::newRow("a word") << "--until"
                            << "yesterday";
    QTest::newRow("a zone on a date") << "--since"
                                      << "2027-01-01Z";
    QTest::newRow("an offset past 14 hours") << "--since"
                                             << "2027-01-01T09:00+15:00";
    QTest::newRow("fractions of a second") << "--until"
                                           << "2027-01-01T09:00:00.5";
}

// Anything but a date or a date and time is a usage error, told in one line.
void TLedgerTest::historyRefusesTime()
{
    QFETCH(QString, option);
    QFETCH(QString, value);
    const QString path = Dir->filePath(QStringLiteral("runs.jsonl"));
    WriteBytes(path,
        RecordLine(QStringLiteral("2027-01-01T06:00:00.000Z"), QStringLiteral("s1"), QStringLiteral("ok")));
    const TRun run = RunTalyn({ QStringLiteral("history"), QStringLiteral("--report"), path, option, value });
    QCOMPARE(run.Status, 2);
    QCOMPARE(run.Out, QStringList());
    QCOMPARE(run.Err,
        QStringLiteral("talyn: '%1' needs a date (YYYY-MM-DD) or a date and time "
                       "(YYYY-MM-DDTHH:MM[:SS], with Z or an offset such as +03:00 for other than "
                       "local time), not '%2'. Try 'talyn --help'.\n")
            .arg(option, value));
}

void TLedgerTest::historySlot_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QStringList>("expected"); // the slots of the runs listed
    const QStringList all { "slots/s3", "/dev/serial/by-path/pci-0:1.3-port0", "s3", "slots/s33",
        "/dev/ttyUSB0" };
    for (const char* kind : { "jsonl", "sqlite" }) {
        const QString k = QLatin1String(kind);
        QTest::addRow("%s: as the station printed it", kind) << k << "slots/s3" << QStringList { "slots/s3" };
        QTest::addRow("%s: its last path component", kind) << k << "s3" << QStringList { "slots/s3", "s3" };
        QTest::addRow("%s: a device path's last component", kind)
            << k << "pci-0:1.3-port0" << QStringList { "/dev/serial/by-path/pci-0:1.3-port0" };
        QTest::addRow("%s: a port by its name", kind) << k << "ttyUSB0" << QStringList { "/dev/ttyUSB0" };
        QTest::addRow("%s: a part of a name is none", kind) << k << "s" << QStringList();
        QTest::addRow("%s: LIKE's wildcards are plain text", kind) << k << "s_3" << QStringList();
        QTest::addRow("%s: every run", kind) << k << "" << all;
    }
}

// An SQLite ledger whose tables talyn made, with the run that made them (a
// port that is not there), written once for the test program; each case
// takes a copy.
namespace {
QString MadeSqliteLedger()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString ledger = folder.filePath(QStringLiteral("made.db"));
        const TRun made = RunTalyn(
            { QStringLiteral("info"), QStringLiteral("--port"), folder.filePath(QStringLiteral("nothing")),
                QStringLiteral("--report"), QStringLiteral("sqlite:") + ledger });
        if (made.Status != 1 || !QFileInfo::exists(ledger))
            qFatal("talyn did not make the ledger %s: %s", qPrintable(ledger), qPrintable(made.Err));
        return ledger;
    }();
    return path;
}
} // namespace

// --slot takes a slot as the station printed it, or its last path
// component; nothing else.
void TLedgerTest::historySlot()
{
    QFETCH(QString, kind);
    QFETCH(QString, slot);
    QFETCH(QStringList, expected);

    const QString target = Target(kind);
    const QStringList all { "slots/s3", "/dev/serial/by-path/pci-0:1.3-port0", "s3", "slots/s33",
        "/dev/ttyUSB0" };
    if (kind == QLatin1String("jsonl")) {
        QByteArray lines;
        for (int i = 0; i < all.size(); ++i)
            lines += RecordLine(
                QStringLiteral("2026-06-01T06:00:0%1.000Z").arg(i), all[i], QStringLiteral("ok"));
        WriteBytes(target, lines);
    } else {
        // The ledger's tables made by talyn itself (with a run of today), then
        // the rows as talyn writes them.
        QVERIFY(QFile::copy(MadeSqliteLedger(), target.mid(int(qstrlen("sqlite:")))));
        TLedgerLook look(target);
        QVERIFY(look.Opened);
        QSqlQuery insert(QSqlDatabase::database(look.Name));
        for (int i = 0; i < all.size(); ++i) {
            QVERIFY(insert.prepare(
                "INSERT INTO talyn_runs (start_time, slot, result, record) VALUES (?, ?, ?, ?)"));
            const QString start = QStringLiteral("2026-06-01T06:00:0%1.000Z").arg(i);
            insert.addBindValue(start);
            insert.addBindValue(all[i]);
            insert.addBindValue(QStringLiteral("ok"));
            insert.addBindValue(QString::fromUtf8(RecordLine(start, all[i], QStringLiteral("ok")).trimmed()));
            QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
        }
    }
    QStringList arguments { "history", "--report", target, "--since", "2026-06-01", "--until", "2026-06-01",
        "--csv" };
    if (!slot.isEmpty())
        arguments << "--slot" << slot;
    const TRun run = RunTalyn(arguments);
    QCOMPARE(run.Status, 0);
    QStringList listed;
    for (const QString& row : run.Out.mid(1))
        listed << row.section(QLatin1Char(','), 1, 1);
    QCOMPARE(listed, expected);
}

// A station watching slots given from the current folder (slots/*): the
// device plugged at slots/s3 is updated there, its record keeps the slot as
// the station printed it, and history finds it by that or by s3.
void TLedgerTest::stationSlotFromTheCurrentFolder()
{
    const QString package = WritePackageFile(2);
    TDeviceSimulator sim;
    QVERIFY(sim.Start());
    QVERIFY(QDir(Dir->path()).mkdir(QStringLiteral("slots")));
    QVERIFY(QFile::link(sim.PortPath(), Dir->filePath(QStringLiteral("slots/s3"))));
    const QByteArray folder = QFile::encodeName(Dir->path());
    const auto inFolder = [folder] {
        if (::chdir(folder.constData()) != 0)
            ::_exit(99);
    };
    const TRun station = RunTalyn(
        { "station", package, "--slots", "slots/*", "--count", "1", "--report", "runs.jsonl" }, inFolder);
    QVERIFY2(station.Status == 0, qPrintable(station.Out.join('\n') + '\n' + station.Err));
    QVERIFY2(station.Out.contains(QStringLiteral("slots/s3: passed"))
            || station.Err.contains(QStringLiteral("slots/s3: passed")),
        qPrintable(station.Out.join('\n') + '\n' + station.Err));

    for (const char* slot : { "slots/s3", "s3" }) {
        const TRun history
            = RunTalyn({ "history", "--report", "runs.jsonl", "--slot", slot, "--csv" }, inFolder);
        QCOMPARE(history.Status, 0);
        QCOMPARE(history.Out.size(), 2);
        QVERIFY2(history.Out[1].contains(QStringLiteral(",slots/s3,ok,")), qPrintable(history.Out[1]));
    }
}

// Lines that hold no run are passed over and told, by why and where; none
// counts as a run. A line longer than 1 MiB is read past, not held.
void TLedgerTest::historyPassesOverLinesWithoutRun()
{
    const QString path = Dir->filePath(QStringLiteral("runs.jsonl"));
    QJsonObject padding;
    padding.insert(QStringLiteral("pad"), QString(2 * 1024 * 1024, QLatin1Char('x')));
    WriteBytes(path,
        RecordLine("2027-01-01T06:00:00.000Z", "s1", "ok") + "{}\n"
            + "{\"start\":\"2027-01-01T06:00:01.000Z\",\"slot\":\"s2\",\"res\n" + "[1,2]\n" + "\n"
            + RecordLine("2027-01-01T06:00:02.000Z", "s3", "ok", padding) + "\"text\"\n"
            + RecordLine("2027-01-01T06:00:03.000Z", "s4", "failed") + "{}");
    const TRun run = RunTalyn({ QStringLiteral("history"), QStringLiteral("--report"), path });
    QCOMPARE(run.Status, 0);
    QCOMPARE(ListedStarts(run), QStringList({ "2027-01-01T06:00:00.000Z", "2027-01-01T06:00:03.000Z" }));
    QCOMPARE(run.Out.last(), QStringLiteral("runs 2, passed 1, failed 1, yield 50.0%"));
    QCOMPARE(run.Err,
        QStringLiteral("history: %1: passed over 6 lines that hold no run: 2 not JSON (lines 3, 7), "
                       "1 not a JSON object (line 4), 2 without the run's result (lines 2, 9), "
                       "1 longer than 1 MiB (line 6).\n")
            .arg(path));
}

// A field that a spreadsheet would take for a formula keeps a leading
// apostrophe; quoting for the separators comes on top of it.
void TLedgerTest::historyCsvNeutralisesFormulas()
{
    const QString path = Dir->filePath(QStringLiteral("runs.jsonl"));
    QJsonObject fields;
    fields.insert(QStringLiteral("failure"), QStringLiteral("=HYPERLINK(\"http://x\")"));
    fields.insert(
        QStringLiteral("device"), QJsonObject { { QStringLiteral("version"), QStringLiteral("+1+cmd") } });
    fields.insert(
        QStringLiteral("package"), QJsonObject { { QStringLiteral("vers"), QStringLiteral("-1,2") } });
    QJsonObject plain;
    plain.insert(
        QStringLiteral("device"), QJsonObject { { QStringLiteral("version"), QStringLiteral("2.15") } });
    plain.insert(
        QStringLiteral("package"), QJsonObject { { QStringLiteral("vers"), QStringLiteral("1.0-rc") } });
    WriteBytes(path,
        RecordLine("2027-01-01T06:00:00.000Z", "@slot", "failed", fields)
            + RecordLine("2027-01-01T06:00:01.000Z", "slots/s1", "ok", plain));
    const TRun run
        = RunTalyn({ QStringLiteral("history"), QStringLiteral("--report"), path, QStringLiteral("--csv") });
    QCOMPARE(run.Status, 0);
    QCOMPARE(run.Out,
        QStringList({ "time,slot,result,reason,device_version,package_vers",
            "2027-01-01T06:00:00.000Z,'@slot,failed,\"'=HYPERLINK(\"\"http://x\"\")\",'+1+cmd,"
            "\"'-1,2\"",
            "2027-01-01T06:00:01.000Z,slots/s1,ok,,2.15,1.0-rc" }));
}

void TLedgerTest::historyOfWhatIsNoLedgerFile_data()
{
    QTest::addColumn<QString>("target"); // "%1" is the test's folder
    QTest::addColumn<QString>("why");
    const QString device = "it is a device, a FIFO or a socket, not a regular file";
    QTest::newRow("sqlite:/dev/null") << "sqlite:/dev/null" << device;
    QTest::newRow("/dev/null") << "/dev/null" << device;
    QTest::newRow("a folder") << "%1"
                              << "it is a folder, not a ledger file";
    QTest::newRow("sqlite: a folder") << "sqlite:%1"
                                      << "it is a folder, not a ledger file";
    QTest::newRow("a missing file") << "%1/none.jsonl"
                                    << "it does not exist";
    QTest::newRow("sqlite: a missing file") << "sqlite:%1/none.db"
                                            << "it does not exist";
    // SQLite's words, then Qt's driver's, which stay in English whatever the language.
    QTest::newRow("sqlite: a file that is no database")
        << "sqlite:%1/garbage.db"
        << "file is not a database Unable to execute statement";
}

// What is not a ledger file is told for what it is; only a missing one is missing.
void TLedgerTest::historyOfWhatIsNoLedgerFile()
{
    QFETCH(QString, target);
    QFETCH(QString, why);
    const QString ledger = target.contains(QLatin1String("%1")) ? target.arg(Dir->path()) : target;
    QFile garbage(Dir->filePath(QStringLiteral("garbage.db")));
    QVERIFY(garbage.open(QIODevice::WriteOnly) && garbage.write(QByteArray(4096, 'x')) == 4096);
    garbage.close();
    const TRun run = RunTalyn({ QStringLiteral("history"), QStringLiteral("--report"), ledger });
    QCOMPARE(run.Status, 1);
    QCOMPARE(run.Err, QStringLiteral("talyn: cannot read the report %1: %2.\n").arg(ledger, why));
    QVERIFY(!QFileInfo::exists(Dir->filePath(QStringLiteral("none.db"))));
}

// A ledger file the user may not read: the system's words, which read the
// same in either language.
void TLedgerTest::historyOfAnUnreadableLedger()
{
    const QString ledger = Dir->filePath(QStringLiteral("runs.jsonl"));
    QFile file(ledger);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("{\"result\":\"ok\"}\n") > 0);
    file.close();
    // Root reads anything: the program runs as nobody, who may enter the
    // folder but not read the file.
    const bool root = geteuid() == 0;
    QVERIFY(QFile::setPermissions(Dir->path(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
            | QFileDevice::ExeOther));
    QVERIFY(QFile::setPermissions(
        ledger, root ? QFileDevice::ReadOwner | QFileDevice::WriteOwner : QFileDevice::Permissions()));
    for (const QStringList& language :
        { QStringList(), QStringList { QStringLiteral("--language"), QStringLiteral("en") } }) {
        const TRun run = RunTalyn(
            QStringList { QStringLiteral("history"), QStringLiteral("--report"), ledger } + language, [root] {
                if (root && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
                    _exit(99);
            });
        QCOMPARE(run.Status, 1);
        QCOMPARE(
            run.Err, QStringLiteral("talyn: cannot read the report %1: Permission denied.\n").arg(ledger));
    }
}

void TLedgerTest::missingSqlDriver_data()
{
    QTest::addColumn<QStringList>("arguments"); // "%1" is the test's folder
    QTest::addColumn<QString>("message");
    const QString sqlite
        = "the Qt SQL driver QSQLITE is not installed: install the package libqt6sql6-sqlite "
          "(apt install libqt6sql6-sqlite)";
    const QString psql = "the Qt SQL driver QPSQL is not installed: install the package libqt6sql6-psql "
                         "(apt install libqt6sql6-psql)";
    QTest::newRow("history, SQLite") << QStringList { "history", "--report", "sqlite:%1/runs.db" }
                                     << "talyn: cannot read the report sqlite:%1/runs.db: " + sqlite + ".\n";
    QTest::newRow("info, SQLite") << QStringList {
        "info", "--port", "%1/nothing", "--report", "sqlite:%1/runs.db"
    } << "talyn: cannot write the report sqlite:%1/runs.db: " + sqlite + "; no device was touched.\n";
    QTest::newRow("info, PostgreSQL")
        << QStringList { "info", "--port", "%1/nothing", "--report", "postgresql://flasher@db/line" }
        << "talyn: cannot write the report postgresql://flasher@db:5432/line: " + psql
            + "; no device was touched.\n";
}

// A machine without a Qt SQL driver (an install without the recommended
// packages): talyn with a Qt whose plugin folder is empty, through a qt.conf
// beside a copy of it. One line names the package; nothing of Qt's own.
void TLedgerTest::missingSqlDriver()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    const QString folder = Dir->filePath(QStringLiteral("bare"));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/plugins")));
    const QString program = folder + QStringLiteral("/talyn");
    QVERIFY(QFile::copy(QStringLiteral(TALYN_CLI_PATH), program));
    WriteBytes(folder + QStringLiteral("/qt.conf"), "[Paths]\nPlugins=plugins\n");
    WriteBytes(Dir->filePath(QStringLiteral("runs.db")), QByteArray());

    for (QString& argument : arguments)
        argument = argument.arg(Dir->path());
    QProcess process;
    process.start(program, arguments);
    QVERIFY(process.waitForFinished(TalynRunTimeoutMs));
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()), message.arg(Dir->path()));
}

// The server stops answering (SIGSTOP on all its processes) while a device
// is written: the run ends once the record's bound has passed, with the
// record whole in the fallback file; when the server goes on, it never
// commits that record as well.
void TLedgerTest::serverSilentDuringRun()
{
    TPostgresServer server;
    TDeviceSimulator sim;
    QProcess process;
    StartUpdateIntoServer(server, sim, process, [&server](QString* error) { return server.Pause(error); });
    if (QTest::currentTestFailed())
        return;
    const TRun run = FinishTalyn(process);

    QCOMPARE(run.Status, 1);
    QCOMPARE(run.Out.value(run.Out.size() - 2), QStringLiteral("ОБНОВЛЕНИЕ завершено успешно!"));
    const QString fallback = Dir->filePath("talyn-report-unsent.jsonl");
    QCOMPARE(run.Err,
        QStringLiteral("talyn: cannot write to the report %1: it did not answer within 10 s; the record "
                       "was kept in %2.\n")
            .arg(server.Target(), fallback));
    const QList<QJsonObject> records = JsonLines(fallback);
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].value("result").toString(), QStringLiteral("ok"));
    QCOMPARE(records[0].value("port").toString(), sim.PortPath());

    QString error;
    QVERIFY2(server.Resume(&error), qPrintable(error));
    TLedgerLook look(server.Target(), &server);
    QVERIFY(look.Opened);
    // The program's connection ended with it; its insert was never committed.
    QCOMPARE(look.Rows("talyn_runs").size(), 0);
}

// Whether the process holds a socket (the ledger's connection being made).
bool HoldsSocket(qint64 pid)
{
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (QFile::symLinkTarget(fds.filePath(fd)).contains(QLatin1String("socket:")))
            return true;
    return false;
}

// Ctrl+C while the connection to a server that does not answer is being
// made: the program takes it at once and ends before touching a device.
void TLedgerTest::stopWhileTheLedgerConnects()
{
    TPostgresServer server;
    QString error;
    QVERIFY2(server.Start(&error), qPrintable(error));
    QVERIFY2(server.Pause(&error), qPrintable(error));
    const QString package = WritePackageFile(2);
    TDeviceSimulator sim;
    QVERIFY(sim.Start());
    QProcess process;
    StartTalyn(process, { "update", package, "--port", sim.PortPath(), "--report", server.Target() });
    QVERIFY(process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(
        HoldsSocket(process.processId()) || process.state() == QProcess::NotRunning, TalynRunTimeoutMs);
    QCOMPARE(SignalProgram(process, SIGINT), 0);
    const TRun run = FinishTalyn(process);
    // The stop, not the connect time-out, ended the opening.
    QCOMPARE(run.Status, 1);
    QCOMPARE(run.Err,
        QStringLiteral("talyn: stopping; press Ctrl+C again to quit at once.\n"
                       "talyn: cannot write the report %1: the stop was asked before it answered; no "
                       "device was touched.\n")
            .arg(server.Target()));
    QCOMPARE(sim.TotalFrameCount(), 0);
}

namespace {

TLedgerRows MakeInterruptRows()
{
    return { { "JSON Lines", "jsonl", false }, { "PostgreSQL, answering", "postgresql", false },
        { "PostgreSQL, silent", "postgresql", true } };
}

const TLedgerRows& InterruptRows() { return MadeOnce<MakeInterruptRows>(); }

// A row's update into a fresh ledger of its own (a PostgreSQL row's own
// server), stopped twice, on a thread of its own.
TInterruptRun RunDoubleInterrupt(const TLedgerRow& row)
{
    TInterruptRun record;
    QTemporaryDir dir;
    TPostgresServer server;
    const bool database = row.Kind == QLatin1String("postgresql");
    QString target = database ? QString() : FileTarget(dir, row.Kind);
    QString fallback = target + ".unsent.jsonl";
    if (database) {
        record.ServerStarted = server.Start(&record.ServerError);
        if (!record.ServerStarted)
            return record;
        target = server.Target();
        fallback = dir.filePath("talyn-report-unsent.jsonl");
    }
    const QString package = WritePackageIn(dir, 150);
    const TSimOptions slow = SlowLine();
    std::vector<std::unique_ptr<TDeviceSimulator>> sims;
    QStringList arguments { "update", package, "--report", target };
    for (int i = 0; i < 3; ++i) {
        sims.push_back(std::make_unique<TDeviceSimulator>(slow));
        if (!sims.back()->Start())
            return record;
        arguments << "--port" << sims.back()->PortPath();
    }
    record.DevicesStarted = true;
    QProcess process;
    process.setWorkingDirectory(dir.path());
    StartTalyn(process, arguments);
    record.ProgramStarted = process.waitForStarted();
    if (!record.ProgramStarted)
        return record;
    const auto allWriting = [&] {
        for (const auto& sim : sims)
            if (sim->FrameCount("w") < 1)
                return false;
        return true;
    };
    record.AllWritingInTime = QTest::qWaitFor(
        [&] { return allWriting() || process.state() == QProcess::NotRunning; }, TalynRunTimeoutMs);
    if (!record.AllWritingInTime)
        return record;
    record.RunningWhenWriting = process.state() == QProcess::Running;
    if (!record.RunningWhenWriting) {
        record.EarlyErr = process.readAllStandardError();
        return record;
    }
    if (row.Silent) {
        record.Paused = server.Pause(&record.PauseError);
        if (!record.Paused)
            return record;
    }
    const qint64 pid = process.processId();
    record.FirstSignal = SignalProgram(pid, SIGINT);
    if (record.FirstSignal != 0)
        return record;
    process.setReadChannel(QProcess::StandardError);
    record.StoppingInTime = QTest::qWaitFor(
        [&] {
            return process.peek(1 << 16).contains("talyn: stopping")
                || process.state() == QProcess::NotRunning;
        },
        TalynRunTimeoutMs);
    if (!record.StoppingInTime)
        return record;
    record.SecondSignal = SignalProgram(pid, SIGINT);
    if (record.SecondSignal != 0)
        return record;
    record.Run = FinishTalyn(process);
    if (record.Run.Status != 128 + SIGINT)
        return record;

    for (const QJsonObject& kept : JsonLines(fallback))
        record.Kept << kept.value("port").toString();
    if (!database) {
        for (const QJsonObject& kept : JsonLines(target))
            record.Kept << kept.value("port").toString();
    } else {
        record.Resumed = server.Resume(&record.ResumeError);
        if (!record.Resumed)
            return record;
        TLedgerLook look(target, &server);
        record.LookOpened = look.Opened;
        if (!record.LookOpened)
            return record;
        for (const QVariantMap& kept : look.Rows("talyn_runs"))
            record.Kept << kept.value("slot").toString();
    }
    record.Kept.sort();
    for (const auto& sim : sims)
        record.Ports << sim->PortPath();
    record.Ports.sort();
    return record;
}

} // namespace

void TLedgerTest::doubleInterruptKeepsEveryRecord_data() { AddRowIndexes(InterruptRows()); }

// Ctrl+C twice, quickly, while three devices are written: the program ends
// with 130 once the devices have ended their stop, and every device's record
// is in the ledger or in its fallback file, once. The rows run side by side,
// each into a ledger of its own; each row then checks its own run.
void TLedgerTest::doubleInterruptKeepsEveryRecord()
{
    QFETCH(int, row);
    const TLedgerRow& expected = InterruptRows().at(size_t(row));
    const TInterruptRun& run = InterruptRuns.Of(row, InterruptRows(), RunDoubleInterrupt);
    const bool database = expected.Kind == QLatin1String("postgresql");
    if (database)
        QVERIFY2(run.ServerStarted, qPrintable(run.ServerError));
    QVERIFY(run.DevicesStarted);
    QVERIFY(run.ProgramStarted);
    QVERIFY2(run.AllWritingInTime, "every device took a page, or the program ended, within the run's time");
    QVERIFY2(run.RunningWhenWriting, run.EarlyErr.constData());
    if (expected.Silent)
        QVERIFY2(run.Paused, qPrintable(run.PauseError));
    QCOMPARE(run.FirstSignal, 0);
    QVERIFY2(run.StoppingInTime, "the program said \"talyn: stopping\", or ended, within the run's time");
    QCOMPARE(run.SecondSignal, 0);
    QVERIFY2(
        run.Run.Status == 128 + SIGINT, qPrintable(QString::number(run.Run.Status) + "\n" + run.Run.Err));

    if (database) {
        QVERIFY2(run.Resumed, qPrintable(run.ResumeError));
        QVERIFY(run.LookOpened);
    }
    QCOMPARE(run.Kept, run.Ports);
}

void TLedgerTest::passwordOutsideTheTarget_data()
{
    QTest::addColumn<QString>("where"); // where the password is kept
    QTest::addColumn<bool>("known"); // whether it is the server's
    QTest::newRow("PGPASSWORD") << "PGPASSWORD" << true;
    QTest::newRow("PGPASSFILE") << "PGPASSFILE" << true;
    QTest::newRow("~/.pgpass") << "HOME" << true;
    QTest::newRow("a wrong one in PGPASSWORD") << "PGPASSWORD" << false;
    QTest::newRow("nowhere") << "" << false;
}

// A server that asks for a password: the target names none, and the password
// comes from the environment or the standard password file; it is never shown.
void TLedgerTest::passwordOutsideTheTarget()
{
    QFETCH(QString, where);
    QFETCH(bool, known);
    const QString password = QStringLiteral("s3cret-line");
    TPostgresServer server;
    QString error;
    QVERIFY2(server.Start(&error, password), qPrintable(error));
    const QString given = known ? password : QStringLiteral("not-it");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("PGPASSWORD");
    environment.remove("PGPASSFILE");
    environment.insert("HOME", Dir->path()); // no ~/.pgpass but the case's own
    if (where == "PGPASSWORD")
        environment.insert("PGPASSWORD", given);
    if (where == "PGPASSFILE" || where == "HOME") {
        const QString file = Dir->filePath(where == "HOME" ? ".pgpass" : "line.pgpass");
        QFile pgpass(file);
        QVERIFY(pgpass.open(QIODevice::WriteOnly));
        pgpass.write(
            QStringLiteral("*:*:*:%1:%2\n").arg(QLatin1String(TPostgresServer::User), given).toUtf8());
        pgpass.close();
        // The file is read only when no one else may read it.
        QVERIFY(pgpass.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        if (where == "PGPASSFILE")
            environment.insert("PGPASSFILE", file);
    }
    TDeviceSimulator sim;
    QVERIFY(sim.Start());
    QProcess process;
    process.setProcessEnvironment(environment);
    StartTalyn(process, { "info", "--port", sim.PortPath(), "--report", server.Target() });
    const TRun run = FinishTalyn(process);
    QVERIFY2(!run.Err.contains(password) && !run.Out.join('\n').contains(password), qPrintable(run.Err));
    if (!known) {
        QCOMPARE(run.Status, 1);
        QVERIFY2(
            run.Err.startsWith(QStringLiteral("talyn: cannot write the report %1: ").arg(server.Target()))
                && run.Err.endsWith("; no device was touched.\n"),
            qPrintable(run.Err));
        QCOMPARE(sim.TotalFrameCount(), 0);
        return;
    }
    QVERIFY2(run.Status == 0 && run.Err.isEmpty(), qPrintable(run.Err));
    QProcess history;
    history.setProcessEnvironment(environment);
    StartTalyn(history, { "history", "--report", server.Target() });
    const TRun listed = FinishTalyn(history);
    QVERIFY2(listed.Status == 0, qPrintable(listed.Err));
    QCOMPARE(listed.Out.last(), QStringLiteral("runs 1, passed 1, failed 0, yield 100.0%"));
}

void TLedgerTest::versionOneLedgerUpgraded_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("SQLite") << "sqlite";
    QTest::newRow("PostgreSQL") << "postgresql";
}

// A ledger of the first version (no socket column) is read as it is, and
// upgraded in place by the next programs that write into it, two at once:
// every row it held stays as it was, the column is added once, and the new
// records take their place beside the old ones.
void TLedgerTest::versionOneLedgerUpgraded()
{
    QFETCH(QString, kind);
    TPostgresServer server; // a database of its own, without the test's tables
    QString error;
    const bool postgres = kind == QLatin1String("postgresql");
    if (postgres)
        QVERIFY2(server.Start(&error), qPrintable(error));
    const QString target = postgres ? server.Target() : Target(kind);
    TLedgerLook look(target, &server);
    QVERIFY(look.Opened);

    // The tables as the first version made them.
    const QString id = postgres ? "BIGSERIAL PRIMARY KEY" : "INTEGER PRIMARY KEY AUTOINCREMENT";
    const QString json = postgres ? "JSONB" : "TEXT";
    const QStringList oldColumns { "start_time", "end_time", "station", "slot", "command", "result",
        "failure", "device_version", "device_date", "package_sha256", "package_name", "package_vers" };
    QString columns;
    for (const QString& name : oldColumns)
        columns += QStringLiteral(", %1 TEXT").arg(name);
    QVERIFY(look.Run("CREATE TABLE talyn_schema (version INTEGER NOT NULL)"));
    QVERIFY(look.Run("INSERT INTO talyn_schema (version) VALUES (1)"));
    QVERIFY(look.Run(
        QStringLiteral("CREATE TABLE talyn_runs (id %1%2, record %3 NOT NULL)").arg(id, columns, json)));
    QVERIFY(look.Run("CREATE INDEX talyn_runs_start ON talyn_runs (start_time)"));
    const QList<QByteArray> oldLines { RecordLine("2026-12-16T05:44:11.260Z", "/dev/ttyUSB0", "ok",
                                           { { "station", "line2-pc" } }),
        RecordLine("2026-12-16T05:44:12.000Z", "slots/s1", "failed",
            { { "station", "line2-pc" }, { "failure", "   ОШИБКА! Ошибка записи данных." } }) };
    for (const QByteArray& line : oldLines) {
        const QJsonObject record = QJsonDocument::fromJson(line).object();
        QVariantList values;
        for (const QString& name : oldColumns) {
            const QString value = LedgerColumnValues(record).at(LedgerColumnNames().indexOf(name));
            values << (value.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(value));
        }
        values << QString::fromUtf8(line.trimmed());
        QVERIFY(
            look.Run(QStringLiteral("INSERT INTO talyn_runs (%1, record) VALUES (%2%3)")
                         .arg(oldColumns.join(", "), QStringLiteral("?, ").repeated(int(oldColumns.size())),
                             postgres ? "CAST(? AS JSONB)" : "?"),
                values));
    }
    const QList<QVariantMap> before = look.Rows("talyn_runs");
    QCOMPARE(before.size(), 2);

    // history reads the first version as it is, and leaves it so.
    const TRun read = RunTalyn({ "history", "--report", target });
    QVERIFY2(read.Status == 0, qPrintable(read.Err));
    QCOMPARE(read.Out.last(), QStringLiteral("runs 2, passed 1, failed 1, yield 50.0%"));
    QCOMPARE(look.Rows("talyn_schema").first().value("version").toInt(), 1);

    // Two programs open it at once: one upgrades it, the other finds it upgraded.
    TDeviceSimulator sim, other;
    QVERIFY(sim.Start());
    QVERIFY(other.Start());
    QProcess first, second;
    StartTalyn(first, { "info", "--port", sim.PortPath(), "--report", target });
    StartTalyn(second, { "info", "--port", other.PortPath(), "--report", target });
    const TRun a = FinishTalyn(first), b = FinishTalyn(second);
    QVERIFY2(a.Status == 0 && a.Err.isEmpty() && b.Status == 0 && b.Err.isEmpty(), qPrintable(a.Err + b.Err));

    const QList<QVariantMap> schema = look.Rows("talyn_schema");
    QCOMPARE(schema.size(), 1);
    QCOMPARE(schema.first().value("version").toInt(), LedgerSchemaVersion);
    const QList<QVariantMap> after = look.Rows("talyn_runs");
    QCOMPARE(after.size(), 4);
    for (int i = 0; i < before.size(); ++i) {
        QVERIFY(after[i].value("socket").isNull());
        for (auto field = before[i].cbegin(); field != before[i].cend(); ++field)
            QCOMPARE(after[i].value(field.key()).toString(), field.value().toString());
    }
    QCOMPARE(QSet<QString>({ after[2].value("slot").toString(), after[3].value("slot").toString() }),
        QSet<QString>({ sim.PortPath(), other.PortPath() }));
    const TRun all = RunTalyn({ "history", "--report", target });
    QCOMPARE(all.Out.last(), QStringLiteral("runs 4, passed 3, failed 1, yield 75.0%"));

    // The next program finds the second version and changes nothing.
    QVERIFY(RunTalyn({ "info", "--port", sim.PortPath(), "--report", target }).Status == 0);
    QCOMPARE(look.Rows("talyn_schema"), schema);
    QCOMPARE(look.Rows("talyn_runs").size(), 5);
}

// A shift's runs: socket A1 with twenty cycles of 1 to 20 s (the last two
// failing for two reasons), and a record of slot slots/s2 without a socket,
// without an end, on the next day.
namespace {

QByteArray ShiftLines()
{
    QByteArray lines;
    const QDateTime first = QDateTime::fromString("2027-01-01T06:59:00.000Z", Qt::ISODateWithMs);
    for (int i = 1; i <= 20; ++i) {
        const QDateTime start = first.addSecs(60 * i);
        QJsonObject fields { { "socket", "A1" }, { "end", start.addSecs(i).toString(Qt::ISODateWithMs) } };
        const QString result = i <= 17 ? "ok" : "failed";
        if (i > 17)
            fields.insert("failure", i == 20 ? "   ОШИБКА! Ошибка записи данных." : "no answer within 30 s");
        lines += RecordLine(start.toString(Qt::ISODateWithMs), "slots/s1", result, fields);
    }
    lines += RecordLine("2027-01-02T00:30:00.000Z", "slots/s2", "stopped");
    return lines;
}

} // namespace

void TLedgerTest::historyByGroup_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("out");

    const QString summary = "runs 21, passed 17, failed 4, yield 81.0%";
    QTest::newRow("socket, the slot without one")
        << QStringList { "--by", "socket" }
        << QStringList { "SOCKET    RUNS  PASSED  FAILED  YIELD  MEDIAN  P95",
               "A1        20    17      3       85.0%  10.5 s  19.0 s",
               "slots/s2  1     0       1       0.0%   -       -", "", summary };
    QTest::newRow("reason, most frequent first")
        << QStringList { "--by", "reason" }
        << QStringList { "REASON                         RUNS  PASSED  FAILED  YIELD  MEDIAN  P95",
               "-                              18    17      1       94.4%  9.0 s   17.0 s",
               "no answer within 30 s          2     0       2       0.0%   18.5 s  19.0 s",
               "ОШИБКА! Ошибка записи данных.  1     0       1       0.0%   20.0 s  20.0 s", "", summary };
    QTest::newRow("hour in UTC") << QStringList { "--by", "hour" }
                                 << QStringList {
                                        "HOUR               RUNS  PASSED  FAILED  YIELD  MEDIAN  P95",
                                        "2027-01-01T07:00Z  20    17      3       85.0%  10.5 s  19.0 s",
                                        "2027-01-02T00:00Z  1     0       1       0.0%   -       -", "",
                                        summary
                                    };
    QTest::newRow("day, within --since")
        << QStringList { "--by", "day", "--since", "2027-01-02T00:00Z" }
        << QStringList { "DAY         RUNS  PASSED  FAILED  YIELD  MEDIAN  P95",
               "2027-01-02  1     0       1       0.0%   -       -", "",
               "runs 1, passed 0, failed 1, yield 0.0%" };
    QTest::newRow("day as CSV") << QStringList { "--by", "day", "--csv" }
                                << QStringList { "day,runs,passed,failed,yield,median_s,p95_s",
                                       "2027-01-01,20,17,3,85.0,10.500,19.000", "2027-01-02,1,0,1,0.0,," };
}

// talyn history --by: one row per group, with its runs, yield and the
// median and 95th percentile of its cycle times, then the summary.
void TLedgerTest::historyByGroup()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, out);
    const QString path = Dir->filePath(QStringLiteral("shift.jsonl"));
    WriteBytes(path, ShiftLines());
    const TRun run = RunTalyn(QStringList { "history", "--report", path, "-q" } + arguments);
    QVERIFY2(run.Status == 0, qPrintable(run.Err));
    QCOMPARE(run.Out, out);
}

void TLedgerTest::historyByRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("err");
    QTest::newRow("unknown group") << QStringList { "--by", "week" }
                                   << "talyn: option '--by' takes socket, reason, hour or day, not 'week'.";
    QTest::newRow("with --failed") << QStringList { "--by", "socket", "--failed" }
                                   << "talyn: '--by' and '--failed' cannot be used together.";
    QTest::newRow("twice") << QStringList { "--by", "socket", "--by", "day" }
                           << "talyn: option '--by' is given more than once.";
}

void TLedgerTest::historyByRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, err);
    const TRun run = RunTalyn(QStringList { "history", "--report", Dir->filePath("none.jsonl") } + arguments);
    QCOMPARE(run.Status, 2);
    QCOMPARE(run.Err, err + " Try 'talyn --help'.\n");
    QVERIFY(run.Out.isEmpty());
}

QTEST_GUILESS_MAIN(TLedgerTest)
#include "tst_ledger.moc"
