// The ledger: talyn writes one record per device run into a JSON Lines file,
// an SQLite database or a real PostgreSQL server started here, and
// `talyn history` reads them back.

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <memory>

#include "PackageWriter.h"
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
    if (!started) qFatal("cannot start PostgreSQL: %s", qPrintable(error));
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
        if (!query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table))) return rows;
        while (query.next()) {
            QVariantMap row;
            for (int i = 0; i < query.record().count(); ++i) row.insert(query.record().fieldName(i), query.value(i));
            rows << row;
        }
        return rows;
    }
    bool Opened = false;

private:
    static inline int Made = 0;
    QString Name;
};

QList<QJsonObject> JsonLines(const QString& path)
{
    QFile file(path);
    QList<QJsonObject> records;
    if (!file.open(QIODevice::ReadOnly)) return records;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.isEmpty()) records << QJsonDocument::fromJson(line).object();
    return records;
}

}  // namespace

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
    void serverSilentDuringRun();
    void stopWhileTheLedgerConnects();
    void doubleInterruptKeepsEveryRecord_data();
    void doubleInterruptKeepsEveryRecord();
    void passwordOutsideTheTarget_data();
    void passwordOutsideTheTarget();

private:
    QString Target(const QString& kind) const;
    QString WritePackageFile(int pages);

    std::unique_ptr<QTemporaryDir> Dir;
};

void TLedgerTest::init() { Dir = std::make_unique<QTemporaryDir>(); }

QString TLedgerTest::WritePackageFile(int pages)
{
    const QString path = Dir->filePath(QStringLiteral("line.fwp"));
    QString error;
    if (!WritePackage(path, SamplePackage(0x2C, 2 * 69, pages * 528, 5), &error))
        qFatal("cannot write %s: %s", qPrintable(path), qPrintable(error));
    return path;
}

// A fresh ledger of that kind.
QString TLedgerTest::Target(const QString& kind) const
{
    if (kind == QLatin1String("jsonl")) return Dir->filePath(QStringLiteral("runs.jsonl"));
    if (kind == QLatin1String("sqlite")) return QStringLiteral("sqlite:") + Dir->filePath(QStringLiteral("runs.db"));
    // One database for the whole test; each case looks at its own runs.
    return Server().Target();
}

void TLedgerTest::sameRecordInEveryLedger_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("JSON Lines") << "jsonl";
    QTest::newRow("SQLite") << "sqlite";
    QTest::newRow("PostgreSQL") << "postgresql";
}

// One run that passes and one that fails go into the ledger as the same
// records, with their fields as columns in a database; history lists them,
// filters them and sums them up.
void TLedgerTest::sameRecordInEveryLedger()
{
    QFETCH(QString, kind);
    const QString target = Target(kind);
    const QString package = WritePackageFile(3);
    TSimOptions noBootLoader;  // the firmware step fails at once
    noBootLoader.RefuseCommand = "B";
    TDeviceSimulator good, bad(noBootLoader);
    QVERIFY(good.Start());
    QVERIFY(bad.Start());

    const QString since = QDateTime::currentDateTimeUtc().addSecs(-1).toString(Qt::ISODate);
    const TRun passing = RunTalyn({"update", package, "--port", good.PortPath(), "--report", target});
    QVERIFY2(passing.Status == 0, qPrintable(passing.Err));
    const TRun failing = RunTalyn({"update", package, "--port", bad.PortPath(), "--report", target});
    QVERIFY2(failing.Status == 1 && !failing.Err.contains("talyn:") && !failing.Err.contains("NOTICE"),
             qPrintable(failing.Err));

    // Every run of this case (PostgreSQL's table holds earlier cases too).
    const TRun all = RunTalyn({"history", "--report", target, "--since", since});
    QCOMPARE(all.Status, 0);
    QCOMPARE(all.Out.size(), 5);  // header, two runs, a blank line, the summary
    QVERIFY2(all.Out[0].startsWith("TIME") && all.Out[0].contains("SLOT") && all.Out[0].endsWith("VERS"),
             qPrintable(all.Out[0]));
    // The slot column is as wide as the longest port name of the two.
    const auto column = [](const QString& port, const QString& rest) {
        return QRegularExpression(QRegularExpression::escape(port) + QStringLiteral(" {2,}") + rest);
    };
    QVERIFY2(all.Out[1].contains(column(good.PortPath(), "ok")) && all.Out[1].contains(" 2.15 ") &&
                 all.Out[1].endsWith("1.00"),
             qPrintable(all.Out[1]));
    QVERIFY2(all.Out[2].contains(column(bad.PortPath(), "failed  ОШИБКА!")), qPrintable(all.Out[2]));
    QCOMPARE(all.Out[4], QStringLiteral("runs 2, passed 1, failed 1, yield 50.0%"));

    const TRun failed = RunTalyn({"history", "--report", target, "--since", since, "--failed"});
    QCOMPARE(failed.Out.size(), 4);
    QVERIFY(failed.Out[1].contains(bad.PortPath()));
    QCOMPARE(failed.Out[3], all.Out[4]);  // the summary is of every run asked for

    const TRun slot = RunTalyn({"history", "--report", target, "--slot", good.PortPath(), "--csv"});
    QCOMPARE(slot.Status, 0);
    QCOMPARE(slot.Out.size(), 2);
    QCOMPARE(slot.Out[0], QStringLiteral("time,slot,result,reason,device_version,package_vers"));
    QVERIFY2(slot.Out[1].endsWith(good.PortPath() + ",ok,,2.15,1.00"), qPrintable(slot.Out[1]));
    QCOMPARE(slot.Err, QStringLiteral("runs 1, passed 1, failed 0, yield 100.0%\n"));

    const TRun later = RunTalyn({"history", "--report", target, "--since", "2999-01-01"});
    QCOMPARE(later.Out.last(), QStringLiteral("runs 0, passed 0, failed 0, yield -"));

    if (kind == QLatin1String("jsonl")) return;
    TLedgerLook look(target);
    QVERIFY(look.Opened);
    QCOMPARE(look.Rows("talyn_schema").size(), 1);
    QCOMPARE(look.Rows("talyn_schema").first().value("version").toInt(), LedgerSchemaVersion);
    QList<QVariantMap> rows;
    for (const QVariantMap& row : look.Rows("talyn_runs"))
        if (row.value("start_time").toString() >= since) rows << row;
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
    QCOMPARE(rows[0].value("slot").toString(), good.PortPath());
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
        StartTalyn(first, QStringList{"info", "--report", target} + ports[0]);
        StartTalyn(second, QStringList{"info", "--report", target} + ports[1]);
        const TRun a = FinishTalyn(first), b = FinishTalyn(second);
        QVERIFY2(a.Status == 0 && b.Status == 0, qPrintable(a.Err + b.Err));
    }
    TLedgerLook look(target);
    QVERIFY(look.Opened);
    const QList<QVariantMap> rows = look.Rows("talyn_runs");
    QCOMPARE(rows.size(), 2 * DevicesEach * Rounds);
    QMap<QString, int> perSlot;
    for (const QVariantMap& row : rows) ++perSlot[row.value("slot").toString()];
    QCOMPARE(perSlot.size(), 2 * DevicesEach);
    for (int count : perSlot) QCOMPARE(count, Rounds);
    QCOMPARE(look.Rows("talyn_schema").size(), 1);
}

void TLedgerTest::ledgerRefusedAtStart_data()
{
    QTest::addColumn<QString>("target");  // %1: the test's folder, %2: the server's socket folder, %3: its port
    QTest::addColumn<QString>("shown");   // the ledger as the error names it
    QTest::addColumn<QString>("why");     // what the reason says

    QTest::newRow("no server at that socket")
        << "postgresql://talyn:secret@%1:5999/postgres" << "postgresql://talyn:***@%1:5999/postgres"
        << "No such file or directory";
    QTest::newRow("no such database") << "postgresql://talyn@%2:%3/nothing" << "postgresql://talyn@%2:%3/nothing"
                                      << "database \"nothing\" does not exist";
    QTest::newRow("a target without a database") << "postgresql://talyn:secret@host" << "postgresql://talyn:***@host"
                                                 << "a PostgreSQL ledger is written postgresql://USER@HOST[:PORT]/DB";
    QTest::newRow("SQLite in a missing folder") << "sqlite:%1/nowhere/runs.db" << "sqlite:%1/nowhere/runs.db"
                                                << "the folder %1/nowhere does not exist";
    QTest::newRow("SQLite file that is no database") << "sqlite:%1/text.db" << "sqlite:%1/text.db"
                                                     << "file is not a database";
    QTest::newRow("SQLite on the package") << "sqlite:%1/line.fwp" << "sqlite:%1/line.fwp" << "it is the package itself";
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
        const QString written = text.startsWith("sqlite:") ? folder : QString::fromLatin1(QUrl::toPercentEncoding(folder));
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
    const TRun run = RunTalyn({"update", package, "--port", sim.PortPath(), "--report", target});
    QCOMPARE(run.Status, 1);
    QVERIFY2(run.Err.startsWith(QStringLiteral("talyn: cannot write the report %1: ").arg(shown)) &&
                 run.Err.contains(why) && run.Err.endsWith("; no device was touched.\n") &&
                 run.Err.count('\n') == 1,
             qPrintable(run.Err));
    QVERIFY2(!run.Err.contains("secret") && !run.Out.join('\n').contains("secret"), qPrintable(run.Err));
    QCOMPARE(sim.FrameCount("PFLASH"), 0);
}

// The server goes away while a device is written: the run ends as it
// would, and its record goes whole to the fallback file the warning names.
void TLedgerTest::serverLostDuringRun()
{
    TPostgresServer server;
    QString error;
    QVERIFY2(server.Start(&error), qPrintable(error));
    const QString package = WritePackageFile(150);
    TSimOptions slow;
    slow.LineRate = 100000;
    TDeviceSimulator sim(slow);
    QVERIFY(sim.Start());

    QProcess process;
    process.setWorkingDirectory(Dir->path());
    StartTalyn(process, {"update", package, "--port", sim.PortPath(), "--report", server.Target()});
    QVERIFY(process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(sim.FrameCount("w") >= 1 || process.state() == QProcess::NotRunning, TalynRunTimeoutMs);
    QVERIFY2(process.state() == QProcess::Running, process.readAllStandardError().constData());
    QVERIFY2(server.Stop(&error), qPrintable(error));
    const TRun run = FinishTalyn(process);

    QCOMPARE(run.Status, 1);
    QCOMPARE(run.Out.value(run.Out.size() - 2), QStringLiteral("ОБНОВЛЕНИЕ завершено успешно!"));
    const QString fallback = Dir->filePath("talyn-report-unsent.jsonl");
    QVERIFY2(run.Err.startsWith(QStringLiteral("talyn: cannot write to the report %1: ").arg(server.Target())) &&
                 run.Err.endsWith(QStringLiteral("; the record was kept in %1.\n").arg(fallback)),
             qPrintable(run.Err));
    const QList<QJsonObject> records = JsonLines(fallback);
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].value("result").toString(), QStringLiteral("ok"));
    QCOMPARE(records[0].value("port").toString(), sim.PortPath());
    QCOMPARE(int(sim.Pages().size()), 150);
}

// The server stops answering (SIGSTOP on all its processes) while a device
// is written: the run ends once the record's bound has passed, with the
// record whole in the fallback file; when the server goes on, it never
// commits that record as well.
void TLedgerTest::serverSilentDuringRun()
{
    TPostgresServer server;
    QString error;
    QVERIFY2(server.Start(&error), qPrintable(error));
    const QString package = WritePackageFile(150);
    TSimOptions slow;
    slow.LineRate = 100000;
    TDeviceSimulator sim(slow);
    QVERIFY(sim.Start());

    QProcess process;
    process.setWorkingDirectory(Dir->path());
    StartTalyn(process, {"update", package, "--port", sim.PortPath(), "--report", server.Target()});
    QVERIFY(process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(sim.FrameCount("w") >= 1 || process.state() == QProcess::NotRunning, TalynRunTimeoutMs);
    QVERIFY2(process.state() == QProcess::Running, process.readAllStandardError().constData());
    QVERIFY2(server.Pause(&error), qPrintable(error));
    const TRun run = FinishTalyn(process);

    QCOMPARE(run.Status, 1);
    QCOMPARE(run.Out.value(run.Out.size() - 2), QStringLiteral("ОБНОВЛЕНИЕ завершено успешно!"));
    const QString fallback = Dir->filePath("talyn-report-unsent.jsonl");
    QCOMPARE(run.Err, QStringLiteral("talyn: cannot write to the report %1: it did not answer within 10 s; the record "
                                     "was kept in %2.\n")
                          .arg(server.Target(), fallback));
    const QList<QJsonObject> records = JsonLines(fallback);
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].value("result").toString(), QStringLiteral("ok"));
    QCOMPARE(records[0].value("port").toString(), sim.PortPath());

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
        if (QFile::symLinkTarget(fds.filePath(fd)).contains(QLatin1String("socket:"))) return true;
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
    StartTalyn(process, {"update", package, "--port", sim.PortPath(), "--report", server.Target()});
    QVERIFY(process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(HoldsSocket(process.processId()) || process.state() == QProcess::NotRunning,
                             TalynRunTimeoutMs);
    QCOMPARE(::kill(pid_t(process.processId()), SIGINT), 0);
    const TRun run = FinishTalyn(process);
    // The stop, not the connect time-out, ended the opening.
    QCOMPARE(run.Status, 1);
    QCOMPARE(run.Err, QStringLiteral("talyn: stopping; press Ctrl+C again to quit at once.\n"
                                     "talyn: cannot write the report %1: the stop was asked before it answered; no "
                                     "device was touched.\n")
                          .arg(server.Target()));
    QCOMPARE(sim.TotalFrameCount(), 0);
}

void TLedgerTest::doubleInterruptKeepsEveryRecord_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("silent");  // the server stops answering before the signals
    QTest::newRow("JSON Lines") << "jsonl" << false;
    QTest::newRow("PostgreSQL, answering") << "postgresql" << false;
    QTest::newRow("PostgreSQL, silent") << "postgresql" << true;
}

// Ctrl+C twice, quickly, while three devices are written: the program ends
// with 130 once the devices have ended their stop, and every device's record
// is in the ledger or in its fallback file, once.
void TLedgerTest::doubleInterruptKeepsEveryRecord()
{
    QFETCH(QString, kind);
    QFETCH(bool, silent);
    TPostgresServer server;
    QString error;
    QString target = Target(kind);
    QString fallback = target + ".unsent.jsonl";
    if (kind == "postgresql") {
        QVERIFY2(server.Start(&error), qPrintable(error));
        target = server.Target();
        fallback = Dir->filePath("talyn-report-unsent.jsonl");
    }
    const QString package = WritePackageFile(150);
    TSimOptions slow;
    slow.LineRate = 100000;
    std::vector<std::unique_ptr<TDeviceSimulator>> sims;
    QStringList arguments{"update", package, "--report", target};
    for (int i = 0; i < 3; ++i) {
        sims.push_back(std::make_unique<TDeviceSimulator>(slow));
        QVERIFY(sims.back()->Start());
        arguments << "--port" << sims.back()->PortPath();
    }
    QProcess process;
    process.setWorkingDirectory(Dir->path());
    StartTalyn(process, arguments);
    QVERIFY(process.waitForStarted());
    const auto allWriting = [&] {
        for (const auto& sim : sims)
            if (sim->FrameCount("w") < 1) return false;
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(allWriting() || process.state() == QProcess::NotRunning, TalynRunTimeoutMs);
    QVERIFY2(process.state() == QProcess::Running, process.readAllStandardError().constData());
    if (silent) QVERIFY2(server.Pause(&error), qPrintable(error));
    const pid_t pid = pid_t(process.processId());
    QCOMPARE(::kill(pid, SIGINT), 0);
    process.setReadChannel(QProcess::StandardError);
    QTRY_VERIFY_WITH_TIMEOUT(process.peek(1 << 16).contains("talyn: stopping") ||
                                 process.state() == QProcess::NotRunning,
                             TalynRunTimeoutMs);
    QCOMPARE(::kill(pid, SIGINT), 0);
    const TRun run = FinishTalyn(process);
    QVERIFY2(run.Status == 128 + SIGINT, qPrintable(QString::number(run.Status) + "\n" + run.Err));

    QStringList kept;
    for (const QJsonObject& record : JsonLines(fallback)) kept << record.value("port").toString();
    if (kind == "jsonl") {
        for (const QJsonObject& record : JsonLines(target)) kept << record.value("port").toString();
    } else {
        QVERIFY2(server.Resume(&error), qPrintable(error));
        TLedgerLook look(target, &server);
        QVERIFY(look.Opened);
        for (const QVariantMap& row : look.Rows("talyn_runs")) kept << row.value("slot").toString();
    }
    kept.sort();
    QStringList ports;
    for (const auto& sim : sims) ports << sim->PortPath();
    ports.sort();
    QCOMPARE(kept, ports);
}

void TLedgerTest::passwordOutsideTheTarget_data()
{
    QTest::addColumn<QString>("where");  // where the password is kept
    QTest::addColumn<bool>("known");     // whether it is the server's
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
    environment.insert("HOME", Dir->path());  // no ~/.pgpass but the case's own
    if (where == "PGPASSWORD") environment.insert("PGPASSWORD", given);
    if (where == "PGPASSFILE" || where == "HOME") {
        const QString file = Dir->filePath(where == "HOME" ? ".pgpass" : "line.pgpass");
        QFile pgpass(file);
        QVERIFY(pgpass.open(QIODevice::WriteOnly));
        pgpass.write(QStringLiteral("*:*:*:%1:%2\n").arg(QLatin1String(TPostgresServer::User), given).toUtf8());
        pgpass.close();
        // The file is read only when no one else may read it.
        QVERIFY(pgpass.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        if (where == "PGPASSFILE") environment.insert("PGPASSFILE", file);
    }
    TDeviceSimulator sim;
    QVERIFY(sim.Start());
    QProcess process;
    process.setProcessEnvironment(environment);
    StartTalyn(process, {"info", "--port", sim.PortPath(), "--report", server.Target()});
    const TRun run = FinishTalyn(process);
    QVERIFY2(!run.Err.contains(password) && !run.Out.join('\n').contains(password), qPrintable(run.Err));
    if (!known) {
        QCOMPARE(run.Status, 1);
        QVERIFY2(run.Err.startsWith(QStringLiteral("talyn: cannot write the report %1: ").arg(server.Target())) &&
                     run.Err.endsWith("; no device was touched.\n"),
                 qPrintable(run.Err));
        QCOMPARE(sim.TotalFrameCount(), 0);
        return;
    }
    QVERIFY2(run.Status == 0 && run.Err.isEmpty(), qPrintable(run.Err));
    QProcess history;
    history.setProcessEnvironment(environment);
    StartTalyn(history, {"history", "--report", server.Target()});
    const TRun listed = FinishTalyn(history);
    QVERIFY2(listed.Status == 0, qPrintable(listed.Err));
    QCOMPARE(listed.Out.last(), QStringLiteral("runs 1, passed 1, failed 0, yield 100.0%"));
}

QTEST_GUILESS_MAIN(TLedgerTest)
#include "tst_ledger.moc"
