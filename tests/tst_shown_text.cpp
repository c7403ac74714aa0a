// Text from outside the program, printed: a package's description, a slot's
// file name and a ledger's fields, each holding escape sequences, line ends
// and other control characters, through the real `talyn` (check, update over
// a simulated device, station with talyn-sim at a slot, history). Every such
// character shows as "?"; nothing else changes, and a line is never split.
// The machine's outputs (report records, JSON events) keep the text as it was.

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "PackageWriter.h"
#include "TDeviceSimulator.h"
#include "TTerminalCapture.h"
#include "TalynProcess.h"

namespace {

constexpr int WaitMs = 120000; // generous: a slow, shared machine under ASan

// Escape sequences that clear the screen, set the terminal's title and colour.
const QString Escapes = QStringLiteral("EVIL\x1b[2J\x1b]0;owned\x07NAME\x1b[32m");
const QString EscapesShown = QStringLiteral("EVIL?[2J?]0;owned?NAME?[32m");
// A slot whose name would forge a line of its own.
const QString ForgingSlot = QStringLiteral("a\nFORGED: passed \x1b[32m");
const QString ForgingSlotShown = QStringLiteral("a?FORGED: passed ?[32m");

// The control characters of a text: none may reach a printed line.
QString ControlsIn(const QString& text)
{
    QString found;
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            found += QStringLiteral("U+%1 ").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    return found;
}

QString ControlsIn(const QStringList& lines) { return ControlsIn(lines.join(QString())); }

} // namespace

class TShownTextTest : public QObject {
    Q_OBJECT
private slots:
    void init();

    void packageDescription_data();
    void packageDescription();
    void stationSlotAndHeader_data();
    void stationSlotAndHeader();
    void historyFields_data();
    void historyFields();

private:
    // A small package whose every description text is `text`.
    QString WritePackage(const QString& text);

    std::unique_ptr<QTemporaryDir> Dir;
    TPackageContents Contents;
};

void TShownTextTest::init() { Dir = std::make_unique<QTemporaryDir>(); }

QString TShownTextTest::WritePackage(const QString& text)
{
    Contents = SamplePackage(0x2C, 5 * 69, 2 * 528, 7);
    TPackageDescription& d = Contents.Description;
    d.Name = d.Copyright = d.Version = d.Date = d.Text = text;
    const QString path = Dir->filePath(QStringLiteral("package.fwp"));
    QString error;
    if (!::WritePackage(path, Contents, &error))
        qFatal("cannot write %s: %s", qPrintable(path), qPrintable(error));
    return path;
}

void TShownTextTest::packageDescription_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    const struct {
        const char* Name;
        QString Text, Shown;
    } texts[] = {
        { "escape sequences", Escapes, EscapesShown },
        { "carriage return", QStringLiteral("1.0\rFAKE 9.9"), QStringLiteral("1.0?FAKE 9.9") },
        { "C1 control (CSI)",
            QStringLiteral("A\x9b"
                           "31mB"),
            QStringLiteral("A?31mB") },
        { "delete, tab, vertical tab",
            QStringLiteral("A\x7f"
                           "B\tC\vD"),
            QStringLiteral("A?B?C?D") },
        { "plain text stays", QStringLiteral("Прошивка «Лайт» 2.0"), QStringLiteral("Прошивка «Лайт» 2.0") },
    };
    for (const auto& t : texts)
        QTest::newRow(qPrintable(QStringLiteral("check, ") + QLatin1String(t.Name)))
            << "check" << t.Text << t.Shown;
    QTest::newRow("update, escape sequences") << "update" << Escapes << EscapesShown;
}

// The package's lines show each text with its control characters as "?";
// the update still writes the device exactly, and its report keeps the text.
void TShownTextTest::packageDescription()
{
    QFETCH(QString, command);
    QFETCH(QString, text);
    QFETCH(QString, shown);

    const QString package = WritePackage(text);
    QStringList arguments { command, package };
    std::unique_ptr<TDeviceSimulator> sim;
    const QString report = Dir->filePath(QStringLiteral("report.jsonl"));
    if (command == QLatin1String("update")) {
        sim = std::make_unique<TDeviceSimulator>();
        QVERIFY(sim->Start());
        arguments << QStringLiteral("--port") << sim->PortPath() << QStringLiteral("--report") << report;
    }
    const TRun run = RunTalyn(arguments);
    QCOMPARE(run.Status, 0);
    QCOMPARE(ControlsIn(run.Out), QString());
    QVERIFY2(run.Out.size() > 5, qPrintable(run.Out.join(QLatin1Char('\n'))));
    QCOMPARE(run.Out.at(0), QStringLiteral("Открываю файл: ") + package);
    QCOMPARE(run.Out.mid(1, 4),
        QStringList({ QStringLiteral("  Имя: ") + shown,
            QStringLiteral("  Версия: ") + shown + QStringLiteral(" от ") + shown,
            QStringLiteral("  Производство: ") + shown, QStringLiteral("  Назначение: ") + shown }));
    if (!sim)
        return;
    QCOMPARE(sim->Firmware(), Contents.Sections.at(0).second);
    QFile file(report);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject record = QJsonDocument::fromJson(file.readLine()).object();
    const QJsonObject described = record.value(QLatin1String("package")).toObject();
    QCOMPARE(described.value(QLatin1String("name")).toString(), text);
    QCOMPARE(described.value(QLatin1String("vers")).toString(), text);
}

void TShownTextTest::stationSlotAndHeader_data()
{
    QTest::addColumn<bool>("live");
    QTest::newRow("plain lines") << false;
    QTest::newRow("events, and the live screen on a terminal") << true;
}

// A device at a slot whose name holds a line end and an escape: every line
// of the station names the slot on that line alone, the live header shows the
// package's texts with "?", the events keep the name as it is, and history's
// table of that cycle stays one row.
void TShownTextTest::stationSlotAndHeader()
{
    QFETCH(bool, live);

    const QString package = WritePackage(Escapes);
    const QString slotDir = Dir->filePath(QStringLiteral("slots"));
    QVERIFY(QDir().mkpath(slotDir));
    const QString slot = slotDir + QLatin1Char('/') + ForgingSlot;
    const QString slotShown = slotDir + QLatin1Char('/') + ForgingSlotShown;
    const QString ledger = Dir->filePath(QStringLiteral("ledger.jsonl"));

    QProcess device;
    device.setProgram(QStringLiteral(TALYN_SIM_PATH));
    device.setArguments({ QStringLiteral("--link"), slot });
    device.start();
    // The first line (the port) comes once the link is made.
    QVERIFY(device.waitForReadyRead(WaitMs));
    QVERIFY(QFileInfo(slot).isSymLink());

    QStringList arguments { QStringLiteral("station"), package, QStringLiteral("--slots"),
        slotDir + QStringLiteral("/*"), QStringLiteral("--count"), QStringLiteral("1"),
        QStringLiteral("--report"), ledger };
    QProcess station;
    TTerminalCapture terminal;
    if (live) {
        QVERIFY(terminal.Opened());
        terminal.SetSize(24, 250); // the header whole
        terminal.AttachAsStandardError(station);
        arguments << QStringLiteral("--events");
    }
    StartTalyn(station, arguments);
    QTRY_VERIFY_WITH_TIMEOUT(station.state() == QProcess::NotRunning, WaitMs);
    const TRun run = FinishTalyn(station);
    device.terminate();
    QVERIFY(device.waitForFinished(WaitMs));
    QVERIFY2(run.Status == 0, qPrintable(run.Err + run.Out.join(QLatin1Char(10))));

    if (live) {
        // Each event is one line of JSON that names the slot as it is.
        QStringList kinds;
        for (const QString& line : run.Out) {
            const QJsonObject event = QJsonDocument::fromJson(line.toUtf8()).object();
            QCOMPARE(event.value(QLatin1String("slot")).toString(), slot);
            kinds << event.value(QLatin1String("event")).toString();
        }
        QVERIFY2(kinds.startsWith(QStringLiteral("attached")) && kinds.contains(QStringLiteral("finished")),
            qPrintable(kinds.join(QLatin1Char(' '))));
        // The screen draws with its own escapes; the texts bring none.
        const QString screen = QString::fromUtf8(terminal.Bytes());
        QVERIFY2(
            screen.contains(EscapesShown + QLatin1Char(' ') + EscapesShown + QStringLiteral("  sha256 ")),
            qPrintable(screen));
        QVERIFY(screen.contains(slotShown));
        QVERIFY(!screen.contains(QStringLiteral("EVIL\x1b")));
        QVERIFY(!screen.contains(ForgingSlot));
    } else {
        QCOMPARE(ControlsIn(run.Out), QString());
        QStringList slotLines;
        for (const QString& line : run.Out)
            if (line.contains(QStringLiteral("FORGED")))
                slotLines << line;
        QCOMPARE(slotLines.size(), 3);
        QCOMPARE(slotLines.first(), slotShown + QStringLiteral(": attached"));
        QVERIFY(slotLines.at(1).startsWith(slotShown + QStringLiteral(": updating on ")));
        QCOMPARE(slotLines.last(), slotShown + QStringLiteral(": passed"));
    }

    const TRun history = RunTalyn({ QStringLiteral("history"), QStringLiteral("--report"), ledger });
    QCOMPARE(history.Status, 0);
    QCOMPARE(ControlsIn(history.Out), QString());
    QCOMPARE(history.Out.size(), 4); // the header, the cycle, a blank line, the summary
    QVERIFY2(history.Out.at(1).contains(slotShown + QStringLiteral("  ok")), qPrintable(history.Out.at(1)));
    QVERIFY(history.Out.at(1).endsWith(EscapesShown));
}

void TShownTextTest::historyFields_data()
{
    QTest::addColumn<QString>("object"); // "" for the record itself
    QTest::addColumn<QString>("field");
    QTest::newRow("slot") << ""
                          << "slot";
    QTest::newRow("failure") << ""
                             << "failure";
    QTest::newRow("device version") << "device"
                                    << "version";
    QTest::newRow("package vers") << "package"
                                  << "vers";
    QTest::newRow("start") << ""
                           << "start";
}

// A ledger written elsewhere holds control characters in a field that
// history's table shows: the table keeps one line per run, its columns
// aligned, with "?" in their place.
void TShownTextTest::historyFields()
{
    QFETCH(QString, object);
    QFETCH(QString, field);

    const QString raw = QStringLiteral("x\n\x1b[31mok\r\x9b");
    const QString shown = QStringLiteral("x??[31mok??");
    QJsonObject record { { QStringLiteral("start"), QStringLiteral("2027-01-01T10:00:00.000Z") },
        { QStringLiteral("slot"), QStringLiteral("slots/a") },
        { QStringLiteral("result"), QStringLiteral("failed") },
        { QStringLiteral("failure"), QStringLiteral("no answer") },
        { QStringLiteral("device"), QJsonObject { { QStringLiteral("version"), QStringLiteral("2.15") } } },
        { QStringLiteral("package"), QJsonObject { { QStringLiteral("vers"), QStringLiteral("1.00") } } } };
    if (object.isEmpty()) {
        record.insert(field, raw);
    } else {
        QJsonObject inner = record.value(object).toObject();
        inner.insert(field, raw);
        record.insert(object, inner);
    }
    const QString ledger = Dir->filePath(QStringLiteral("ledger.jsonl"));
    QFile file(ledger);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray line = QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n';
    QVERIFY(file.write(line + line) == 2 * line.size());
    file.close();

    const TRun run = RunTalyn({ QStringLiteral("history"), QStringLiteral("--report"), ledger });
    QCOMPARE(run.Status, 0);
    QCOMPARE(ControlsIn(run.Out), QString());
    QCOMPARE(run.Out.size(), 5); // the header, two runs, a blank line, the summary
    QVERIFY2(run.Out.at(1).contains(shown), qPrintable(run.Out.at(1)));
    QCOMPARE(run.Out.at(1), run.Out.at(2));
    // Aligned: every column starts where its heading does.
    for (const QString& heading :
        { QStringLiteral("SLOT"), QStringLiteral("RESULT"), QStringLiteral("VERS") }) {
        const qsizetype at = run.Out.at(0).indexOf(heading);
        QVERIFY(at > 0);
        QCOMPARE(run.Out.at(1).at(at - 1), QLatin1Char(' '));
        QVERIFY(run.Out.at(1).at(at) != QLatin1Char(' '));
    }
}

QTEST_GUILESS_MAIN(TShownTextTest)
#include "tst_shown_text.moc"
