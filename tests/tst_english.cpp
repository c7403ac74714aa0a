// The command line's contract in English: every command of `talyn` run
// against the real simulator (or without a device where it needs none), once
// in Russian, the default, and once with --language en.
//
// sameOutcomeInEitherLanguage: the exit status, the frames the device saw
// and the report records are the same in both languages; the language
// changes only the words.
//
// noCyrillicInEnglish: in English, no Cyrillic reaches standard output or
// standard error except data: the package's [COMMON] texts and what the
// device answers. This is the check that every text of the programs has its
// English; it fails while any operator's line is still written in Russian
// only.
//
// stationShowsItsLanguageAndRecordsOne, oneReasonFromEitherLanguage: a failed
// run's reason is shown in the run's language, and recorded (the report's
// records, the station's events) in one language whichever the run spoke,
// so that a ledger's runs of both languages group under one reason.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <vector>

#include "SideBySide.h"
#include "TSimProgram.h"
#include "TalynProcess.h"
#include "package/TIniFile.h"

namespace {

const QString Package = QStringLiteral(TALYN_TEST_DATA "/valid_core_and_flash2c.fwp");

// The simulator's answers to "v" and "d" (its defaults), which the log shows.
const QStringList DeviceTexts { QStringLiteral("2.15"), QStringLiteral("12.11.2026") };

// Keys of a report record that tell when, or how long: never the same twice.
const QStringList TimeKeys { QStringLiteral("start"), QStringLiteral("end"), QStringLiteral("step_ms"),
    QStringLiteral("time"), QStringLiteral("ms") };

// A device on a port, in a slot, on a port but silent, or in a slot and
// reading back every page wrong (so that its update fails).
enum class TDevice { None, OnPort, InSlot, Silent, FailingInSlot };

// What one run left: the program's status and output, the frames the device
// saw (without their times), the report's records (without their times).
struct TOutcome {
    int Status = -1;
    QString Out;
    QString Err;
    QStringList Frames;
    QStringList Records;
};

QStringList ReadLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return SplitLines(file.readAll());
}

QJsonObject WithoutTimes(QJsonObject record)
{
    for (const QString& key : record.keys()) {
        if (TimeKeys.contains(key) || key.endsWith(QLatin1String("_ms")))
            record.remove(key);
        else if (record.value(key).isObject())
            record.insert(key, WithoutTimes(record.value(key).toObject()));
    }
    return record;
}

// The run's folder and port stand as {dir} and {port}, so that two runs
// compare.
QString Placed(QString text, const QString& dir, const QString& port)
{
    text.replace(dir, QStringLiteral("{dir}"));
    if (!port.isEmpty())
        text.replace(port, QStringLiteral("{port}"));
    return text;
}

// The arguments of a row with its places filled.
QStringList Filled(const QStringList& arguments, const QString& dir, const QString& port)
{
    QStringList filled;
    for (QString argument : arguments) {
        argument.replace(QStringLiteral("{package}"), Package);
        argument.replace(QStringLiteral("{dir}"), dir);
        argument.replace(QStringLiteral("{port}"), port);
        filled << argument;
    }
    return filled;
}

// Runs arguments once in a folder of its own, the device as asked;
// prepareLedger first writes the report file with one update's record.
// Nothing in it is shared with another run: two can run at the same time.
TOutcome RunOnce(
    const QStringList& arguments, TDevice device, const QStringList& language, bool prepareLedger)
{
    TOutcome outcome;
    QTemporaryDir dir;
    if (!dir.isValid())
        return outcome;
    const QString path = dir.path();
    const QString trace = dir.filePath(QStringLiteral("trace.txt"));
    QDir().mkpath(dir.filePath(QStringLiteral("slots")));
    TSimProgram sim;
    if (device != TDevice::None) {
        QStringList simArguments { QStringLiteral("--trace-out"), trace };
        if (device == TDevice::InSlot || device == TDevice::FailingInSlot)
            simArguments << QStringLiteral("--link") << dir.filePath(QStringLiteral("slots/a"));
        if (device == TDevice::FailingInSlot)
            simArguments << QStringLiteral("--corrupt-page") << QStringLiteral("0:always");
        if (device == TDevice::Silent)
            simArguments << QStringLiteral("--silent-after") << QStringLiteral("0");
        if (!sim.Start(simArguments))
            return outcome;
    }
    if (prepareLedger) {
        const TRun update = RunTalyn(Filled(
            { "update", "{package}", "--port", "{port}", "--report", "{dir}/report.jsonl" }, path, sim.Port));
        if (update.Status != 0)
            return outcome;
    }
    const qsizetype tracedBefore = ReadLines(trace).size();
    const TRun run = RunTalyn(Filled(arguments, path, sim.Port) + language);
    if (device != TDevice::None && !sim.Stop())
        return outcome;
    outcome.Status = run.Status;
    outcome.Out = Placed(run.Out.join(QLatin1Char('\n')), path, sim.Port);
    outcome.Err = Placed(run.Err, path, sim.Port);
    const QStringList traced = ReadLines(trace);
    for (qsizetype i = prepareLedger ? tracedBefore : 0; i < traced.size(); ++i)
        outcome.Frames << traced[i].section(QLatin1Char(' '), 1);
    for (const QString& line : ReadLines(dir.filePath(QStringLiteral("report.jsonl")))) {
        const QJsonObject record = QJsonDocument::fromJson(Placed(line, path, sim.Port).toUtf8()).object();
        outcome.Records << QString::fromUtf8(
            QJsonDocument(WithoutTimes(record)).toJson(QJsonDocument::Compact));
    }
    return outcome;
}

// The package's [COMMON] texts: data, shown as the package has them.
QStringList PackageTexts()
{
    TIniFile ini(Package);
    QStringList texts;
    for (const char* key : { "NAME", "COPYRIGHT", "SUPPORT", "VERS", "DATE", "TEXT" }) {
        const QString text = ini.ReadString("COMMON", key);
        if (!text.isEmpty())
            texts << text;
    }
    return texts;
}

const QRegularExpression Cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));

// The lines of output that hold Cyrillic once the data is taken out.
QStringList CyrillicLines(const QString& output)
{
    const QStringList data = PackageTexts() + DeviceTexts;
    QStringList lines;
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        QString rest = line;
        for (const QString& text : data)
            rest.replace(text, QString());
        if (rest.contains(Cyrillic))
            lines << line;
    }
    return lines;
}

const QStringList English { QStringLiteral("--language"), QStringLiteral("en") };

// The station's "finished" events on standard output, without their times.
QList<QJsonObject> FinishedEvents(const QString& out)
{
    QList<QJsonObject> events;
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        const QJsonObject event = QJsonDocument::fromJson(line.toUtf8()).object();
        if (event.value(QStringLiteral("event")).toString() == QLatin1String("finished"))
            events << WithoutTimes(event);
    }
    return events;
}

// The reason the station's screen gave for the slot that failed: what
// follows "SLOT: failed: " on standard error.
QString ShownFailure(const QString& err)
{
    static const QRegularExpression failed(
        QStringLiteral("^\\S+: failed: (.+)$"), QRegularExpression::MultilineOption);
    return failed.match(err).captured(1);
}

// A command of the table: its arguments (with {package}, {dir} and {port}
// to fill), the device it runs on, and whether the report file first holds
// one update's record.
struct TCommandRow {
    QByteArray Tag;
    QStringList Arguments;
    TDevice Device;
    bool PrepareLedger;
};
using TCommandRows = std::vector<TCommandRow>;

// Every command, on a device where it needs one.
TCommandRows MakeCommandRows()
{
    const QString report = QStringLiteral("{dir}/report.jsonl");
    return {
        { "update", { "update", "{package}", "--port", "{port}", "--report", report }, TDevice::OnPort,
            false },
        { "update, the device silent", { "update", "{package}", "--port", "{port}", "--report", report },
            TDevice::Silent, false },
        { "firmware", { "firmware", "{package}", "--port", "{port}", "--report", report }, TDevice::OnPort,
            false },
        { "info", { "info", "--port", "{port}", "--report", report }, TDevice::OnPort, false },
        { "verify, the media differ", { "verify", "{package}", "--port", "{port}", "--report", report },
            TDevice::OnPort, false },
        { "verify after an update", { "verify", "{package}", "--port", "{port}" }, TDevice::OnPort, true },
        { "check", { "check", "{package}" }, TDevice::None, false },
        { "check --strict of a damaged package",
            { "check", QStringLiteral(TALYN_TEST_DATA "/check_bad_checksum_in_flash34.fwp"), "--strict" },
            TDevice::None, false },
        { "ports", { "ports" }, TDevice::None, false },
        { "doctor", { "doctor", "--port", "{port}" }, TDevice::OnPort, false },
        { "history", { "history", "--report", report }, TDevice::OnPort, true },
        { "history --by reason", { "history", "--report", report, "--by", "reason" }, TDevice::OnPort, true },
        { "station --count 1",
            { "station", "{package}", "--slots", "{dir}/slots/*", "--count", "1", "--report", report },
            TDevice::InSlot, false },
        { "station, the device fails",
            { "station", "{package}", "--slots", "{dir}/slots/*", "--count", "1", "--report", report },
            TDevice::FailingInSlot, false },
        { "a usage error", { "update", "{package}", "--baud" }, TDevice::None, false },
    };
}

const TCommandRows& CommandRows() { return MadeOnce<MakeCommandRows>(); }

// A command run in Russian and in English at the same time, each in a
// folder and on a device of its own.
struct TBothLanguages {
    TOutcome Russian;
    TOutcome English;
};

TBothLanguages RunInBothLanguages(const TCommandRow& row)
{
    TBothLanguages both;
    RunAtOnce([&] { both.Russian = RunOnce(row.Arguments, row.Device, {}, row.PrepareLedger); },
        [&] { both.English = RunOnce(row.Arguments, row.Device, English, row.PrepareLedger); });
    return both;
}

TOutcome RunInEnglish(const TCommandRow& row)
{
    return RunOnce(row.Arguments, row.Device, English, row.PrepareLedger);
}

} // namespace

// The rows of the command table run side by side, each with its own
// simulator, folder and report; each row then checks its own runs.
class TstEnglish : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void sameOutcomeInEitherLanguage_data();
    void sameOutcomeInEitherLanguage();
    void noCyrillicInEnglish_data();
    void noCyrillicInEnglish();
    void stationShowsItsLanguageAndRecordsOne();
    void oneReasonFromEitherLanguage();

private:
    // The English run of a row: the one its run in both languages made, when
    // this process made that, else one of its own.
    const TOutcome& EnglishRunOf(int row);

    TRowRecords<TBothLanguages> BothLanguagesRuns;
    bool BothLanguagesRan = false;
    TRowRecords<TOutcome> EnglishRuns;
};

void TstEnglish::initTestCase() { QVERIFY2(PackageTexts().size() >= 4, "the fixture's [COMMON] texts"); }

const TOutcome& TstEnglish::EnglishRunOf(int row)
{
    if (BothLanguagesRan)
        return BothLanguagesRuns.Of(row, CommandRows(), RunInBothLanguages).English;
    return EnglishRuns.Of(row, CommandRows(), RunInEnglish);
}

void TstEnglish::sameOutcomeInEitherLanguage_data() { AddRowIndexes(CommandRows()); }

void TstEnglish::sameOutcomeInEitherLanguage()
{
    QFETCH(int, row);
    const TCommandRow& command = CommandRows().at(size_t(row));
    const TBothLanguages& runs = BothLanguagesRuns.Of(row, CommandRows(), RunInBothLanguages);
    BothLanguagesRan = true;
    const TOutcome& russian = runs.Russian;
    const TOutcome& english = runs.English;

    QVERIFY2(russian.Status >= 0, qPrintable(russian.Err));
    QCOMPARE(english.Status, russian.Status);
    QCOMPARE(english.Frames, russian.Frames);
    QCOMPARE(english.Records, russian.Records);
    // Each run did reach the device and the report, so that equal means something.
    const bool history = command.Arguments.first() == QLatin1String("history");
    if (command.Device != TDevice::None && !history)
        QVERIFY(!russian.Frames.isEmpty());
    if (command.Arguments.contains(QStringLiteral("--report")) || command.PrepareLedger)
        QVERIFY(!russian.Records.isEmpty());
}

void TstEnglish::noCyrillicInEnglish_data() { AddRowIndexes(CommandRows()); }

void TstEnglish::noCyrillicInEnglish()
{
    QFETCH(int, row);
    const TOutcome& english = EnglishRunOf(row);
    QVERIFY2(english.Status >= 0, qPrintable(english.Err));
    const QStringList out = CyrillicLines(english.Out);
    const QStringList err = CyrillicLines(english.Err);
    QVERIFY2(out.isEmpty(), qPrintable(QStringLiteral("standard output:\n") + out.join(QLatin1Char('\n'))));
    QVERIFY2(err.isEmpty(), qPrintable(QStringLiteral("standard error:\n") + err.join(QLatin1Char('\n'))));
}

// A station's device that fails its update: the screen says why in the
// station's language; its events and its record keep the same reason in
// either language, the one the Russian screen shows.
void TstEnglish::stationShowsItsLanguageAndRecordsOne()
{
    const QStringList arguments { "station", "{package}", "--slots", "{dir}/slots/*", "--count", "1",
        "--events", "--report", "{dir}/report.jsonl" };
    TOutcome russian, english;
    RunAtOnce([&] { russian = RunOnce(arguments, TDevice::FailingInSlot, {}, false); },
        [&] { english = RunOnce(arguments, TDevice::FailingInSlot, English, false); });
    QCOMPARE(russian.Status, 1);
    QCOMPARE(english.Status, 1);

    const QString russianShown = ShownFailure(russian.Err);
    const QString englishShown = ShownFailure(english.Err);
    QVERIFY2(russianShown.contains(Cyrillic), qPrintable(russian.Err));
    QVERIFY2(!englishShown.isEmpty() && !englishShown.contains(Cyrillic), qPrintable(english.Err));

    QCOMPARE(english.Records, russian.Records);
    QCOMPARE(russian.Records.size(), 1);
    const QJsonObject record = QJsonDocument::fromJson(english.Records.first().toUtf8()).object();
    QCOMPARE(record.value(QStringLiteral("failure")).toString(), russianShown);

    // The events' own words (a step's line) are the station's; their result is a record.
    const QList<QJsonObject> finished = FinishedEvents(english.Out);
    QCOMPARE(finished, FinishedEvents(russian.Out));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().value(QStringLiteral("failure")).toString(), russianShown);
}

// Runs of one failure, one in each language, into one ledger: the shift's
// report by reason has one row for both. The two runs, on two devices that
// fail alike, append to the ledger at the same time.
void TstEnglish::oneReasonFromEitherLanguage()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ledger = dir.filePath(QStringLiteral("report.jsonl"));
    const std::vector<QStringList> languages { QStringList(), English };
    std::vector<TSimProgram> sims(languages.size());
    std::vector<TRun> runs(languages.size());
    for (TSimProgram& sim : sims)
        QVERIFY(sim.Start({ QStringLiteral("--silent-after"), QStringLiteral("0") }));
    std::vector<std::function<void()>> jobs;
    for (size_t i = 0; i < languages.size(); ++i)
        jobs.push_back([&, i] {
            runs[i] = RunTalyn(QStringList { QStringLiteral("update"), Package, QStringLiteral("--port"),
                                   sims[i].Port, QStringLiteral("--report"), ledger, QStringLiteral("-q") }
                + languages[i]);
        });
    RunAtOnce(jobs);
    QStringList shown;
    for (const TRun& run : runs) {
        QCOMPARE(run.Status, 1);
        QCOMPARE(run.Out.size(), 1);
        shown << run.Out.first();
    }
    for (TSimProgram& sim : sims)
        QVERIFY(sim.Stop());
    QVERIFY2(shown.first() != shown.last(), qPrintable(shown.join(QLatin1Char('\n'))));

    const TRun history = RunTalyn({ QStringLiteral("history"), QStringLiteral("--report"), ledger,
        QStringLiteral("--by"), QStringLiteral("reason"), QStringLiteral("--csv") });
    QCOMPARE(history.Status, 0);
    QCOMPARE(history.Out.size(), 2); // the header, one reason
    QVERIFY2(history.Out.last().startsWith(shown.first() + QLatin1String(",2,0,2,")),
        qPrintable(history.Out.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TstEnglish)
#include "tst_english.moc"
