// The station file: every key and its default, read from real files with the
// program's own INI reader, and each error in the file with the line it
// names; then `talyn station --config` refusing a bad file with exit 2
// before anything is touched.

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

#include "TalynProcess.h"
#include "TestSupport.h"
#include "station/StationFile.h"

namespace {

// The four characters and the sixty 'a's make the 64 hex digits a PackageSHA256 must have. The
// capitals in 9C1F matter: the row that uses it expects Sha.toLower(), so a reader that kept the
// case would fail.
const QByteArray Sha = "9C1F" + QByteArray(60, 'a');

// A station's folder with a package file and two character devices to be sockets.
class TStationFolder {
public:
    // Only the path is set here; no file exists until Write is called, and the "no file" row
    // relies on that. The base name matters too: the expected default Name "line2" and the default
    // ledger line2.db both come from it.
    TStationFolder() { File = Dir.filePath(QStringLiteral("line2.station")); }
    // The folder and all in it are removed when this object goes, so it has to outlive the read or
    // the program run that uses it.
    QTemporaryDir Dir;
    QString File;
    // Cleaned, so that it can be compared as text with a path the reader has tidied.
    QString Path(const QString& name) const { return QDir::cleanPath(Dir.filePath(name)); }
    void Write(const QByteArray& text) const { WriteFile(File, text); }
};

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data is not a test itself:
// it fills the table, and the test of the same name without the suffix then runs once per row.
// Renaming one of a pair without the other leaves QFETCH with no data.
class TStationFileTest : public QObject {
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
    void sockets();
    void errors_data();
    void errors();
    void badFileTouchesNothing_data();
    void badFileTouchesNothing();
    void optionsTheFileSays_data();
    void optionsTheFileSays();
};

// Each key given and each left out: the value the station runs with.
void TStationFileTest::keys_data()
{
    // keys() puts these lines between Package and [Sockets], so each one must end with its own
    // newline.
    QTest::addColumn<QByteArray>("station"); // the [Station] lines besides Package
    // The name picks the member in keys(), where any name not listed there reads SkipUnchanged.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected"); // %1 stands for the file's folder

    QTest::newRow("Name default") << QByteArray() << QString::fromUtf8("Name") << "line2";
    // The comma and the spaces belong to the value: it is one string, not a list.
    QTest::newRow("Name") << QByteArray("Name=Line 2, station 1\n") << QString::fromUtf8("Name")
                          << "Line 2, station 1";
    QTest::newRow("Name in Cyrillic")
        << QByteArray("Name=Линия 2\n") << QString::fromUtf8("Name") << "Линия 2";
    QTest::newRow("Package relative") << QByteArray() << QString::fromUtf8("Package") << "%1/talyn-2.16.fwp";
    QTest::newRow("PackageSHA256 default") << QByteArray() << QString::fromUtf8("PackageSHA256") << "";
    QTest::newRow("PackageSHA256") << "PackageSHA256=" + Sha + "\n"
                                   << QString::fromUtf8("PackageSHA256")
                                   << QString::fromLatin1(Sha.toLower());
    // The default ledger sits beside the station file and takes its base name: line2.station gives
    // line2.db.
    QTest::newRow("Ledger default") << QByteArray() << QString::fromUtf8("Ledger") << "sqlite:%1/line2.db";
    // The path after "sqlite:" is resolved against the file's folder, and the prefix stays in
    // front of the result.
    QTest::newRow("Ledger sqlite relative") << QByteArray("Ledger=sqlite:db/line2.db\n")
                                            << QString::fromUtf8("Ledger") << "sqlite:%1/db/line2.db";
    QTest::newRow("Ledger sqlite absolute") << QByteArray("Ledger=sqlite:/var/lib/talyn/l.db\n")
                                            << QString::fromUtf8("Ledger") << "sqlite:/var/lib/talyn/l.db";
    // With no prefix the value is a plain path, made absolute from the file's folder.
    QTest::newRow("Ledger JSON Lines")
        << QByteArray("Ledger=runs.jsonl\n") << QString::fromUtf8("Ledger") << "%1/runs.jsonl";
    // A database URL must come through untouched; joined to the folder like a relative path it
    // would be useless.
    QTest::newRow("Ledger PostgreSQL") << QByteArray("Ledger=postgresql://talyn@db/line\n")
                                       << QString::fromUtf8("Ledger") << "postgresql://talyn@db/line";
    QTest::newRow("Presence default") << QByteArray() << QString::fromUtf8("Presence") << "path";
    QTest::newRow("Presence answer") << QByteArray("Presence=answer\n") << QString::fromUtf8("Presence")
                                     << "answer";
    // Three liberties in one line: the key in lower case, spaces around the equals sign, and the
    // value in capitals.
    QTest::newRow("Presence path") << QByteArray("presence = PATH\n") << QString::fromUtf8("Presence")
                                   << "path";
    QTest::newRow("Timeout default") << QByteArray() << QString::fromUtf8("Timeout") << "30";
    QTest::newRow("Timeout") << QByteArray("Timeout=5\n") << QString::fromUtf8("Timeout") << "5";
    QTest::newRow("SkipUnchanged default") << QByteArray() << QString::fromUtf8("SkipUnchanged") << "0";
    QTest::newRow("SkipUnchanged") << QByteArray("SkipUnchanged=1\n") << QString::fromUtf8("SkipUnchanged")
                                   << "1";
    // The commented line must not count. If it did, Timeout would stand twice and the read would
    // fail, as the "key twice" row shows for Package. The CR must go as well, or the value would
    // be "7" with a CR behind it and not the number 7.
    QTest::newRow("a comment and CR LF")
        << QByteArray("; Timeout=9\r\nTimeout=7\r\n") << QString::fromUtf8("Timeout") << "7";
}

void TStationFileTest::keys()
{
    QFETCH(QByteArray, station);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    TStationFolder folder;
    // The text opens with a UTF-8 byte order mark, which the reader has to skip to see [Station]
    // on the first line. Package and one socket are there because a file without them is an error,
    // whatever the row tests.
    folder.Write("\xEF\xBB\xBF[Station]\nPackage=talyn-2.16.fwp\n" + station + "\n[Sockets]\nA1=/dev/null\n");
    TStationFile file;
    QString error;
    QVERIFY2(ReadStationFile(folder.File, &file, &error), qPrintable(error));
    // The last branch has no test of its own, so a new field needs its branch before it; otherwise
    // the row would silently compare SkipUnchanged.
    const QString value = field == QLatin1String("Name") ? file.Name
        : field == QLatin1String("Package")              ? file.Package
        : field == QLatin1String("PackageSHA256")        ? file.PackageSha256
        : field == QLatin1String("Ledger")               ? file.Ledger
        : field == QLatin1String("Presence")
        ? QString::fromLatin1(file.Presence == TPresence::Answer ? "answer" : "path")
        : field == QLatin1String("Timeout") ? QString::number(file.TimeoutSeconds)
                                            : QString::number(int(file.SkipUnchanged));
    const QString folderPath = QFileInfo(folder.File).absolutePath();
    // arg() is called only where there is a %1 to replace, since Qt warns about a missing place
    // marker. "sqlite:%1/line2.db" becomes "sqlite:", the folder, then "/line2.db".
    QCOMPARE(value, expected.contains(QLatin1String("%1")) ? expected.arg(folderPath) : expected);
}

// Sockets in the file's order: paths relative to the file's folder, a port
// name as it is, and a port by Windows' own path of it as the port's name.
void TStationFileTest::sockets()
{
    TStationFolder folder;
    // The labels are out of alphabetical order, so a reader that sorted them would fail, and
    // [Sockets] comes before [Station] to show that either may be first. After C++ escaping, D4
    // reads \\.\COM12 in the file.
    folder.Write("[Sockets]\nB2=slots/b\nA1=/dev/null\nC3=COM5\nD4=\\\\.\\COM12\n[Station]\nPackage=p.fwp\n");
    TStationFile file;
    QString error;
    QVERIFY2(ReadStationFile(folder.File, &file, &error), qPrintable(error));
    QCOMPARE(int(file.Sockets.size()), 4);
    QCOMPARE(file.Sockets[0].Label, QStringLiteral("B2"));
    // Nothing creates slots/b, so reading the file must not require a socket's path to exist.
    QCOMPARE(file.Sockets[0].Path, folder.Path(QStringLiteral("slots/b")));
    QCOMPARE(file.Sockets[0].Line, 2);
    QCOMPARE(file.Sockets[1].Path, QStringLiteral("/dev/null"));
    QCOMPARE(file.Sockets[2].Path, QStringLiteral("COM5"));
    QCOMPARE(file.Sockets[3].Path, QStringLiteral("COM12"));
}

// Each error names the file, its line and what is wrong.
void TStationFileTest::errors_data()
{
    QTest::addColumn<QByteArray>("text");
    // An error about a line starts with its number; one about the whole file has no number and
    // starts with a space.
    QTest::addColumn<QString>("error"); // after "FILE:"

    // Rows append these two lines after their own, so the line numbers they expect do not shift.
    const QByteArray sockets = "[Sockets]\nA1=/dev/null\n";
    // A missing key has no line of its own, so the error gives the line of the section's header.
    QTest::newRow("no Package") << "[Station]\nName=x\n" + sockets
                                << QString::fromUtf8("1: [Station] has no Package; add Package=FILE");
    QTest::newRow("no [Station]") << sockets
                                  << QString::fromUtf8(
                                         " no [Station] section; it names the Package at least");
    QTest::newRow("no [Sockets]") << QByteArray("[Station]\nPackage=p.fwp\n")
                                  << QString::fromUtf8(
                                         " no [Sockets] section; add one with a LABEL=PATH line per socket");
    QTest::newRow("empty [Sockets]") << QByteArray("[Station]\nPackage=p.fwp\n\n[Sockets]\n; none yet\n")
                                     << QString::fromUtf8(
                                            "4: [Sockets] is empty; add a LABEL=PATH line per socket");
    QTest::newRow("unknown key") << "[Station]\nPackage=p.fwp\nTimout=5\n" + sockets
                                 << QString::fromUtf8(
                                        "3: unknown key 'Timout' in [Station]; the keys are Name, Package, "
                                        "PackageSHA256, Ledger, Presence, Timeout, SkipUnchanged");
    QTest::newRow("key twice") << "[Station]\nPackage=p.fwp\npackage=q.fwp\n" + sockets
                               << QString::fromUtf8("3: Package is given again; it was given on line 2");
    // [Sockets] is missing here too, but the unknown section is the error that must be told, as it
    // points at the likely typing mistake.
    QTest::newRow("unknown section")
        << QByteArray("[Station]\nPackage=p.fwp\n[Socket]\nA1=/dev/null\n")
        << "3: unknown section [Socket]; a station file has [Station] and [Sockets]";
    QTest::newRow("section twice") << "[Station]\nPackage=p.fwp\n" + sockets
            + "[station]\n" << QString::fromUtf8("5: [station] is given again; it was opened on line 1");
    QTest::newRow("key before a section") << "Package=p.fwp\n[Station]\n" + sockets
                                          << QString::fromUtf8("1: 'Package' stands before any section");
    // An empty value is an error of its own, not the same as leaving the key out.
    QTest::newRow("empty value") << "[Station]\nPackage=\n" + sockets
                                 << QString::fromUtf8("2: Package has no value");
    // The paths differ, so only the labels can clash: a1 and A1 are one label.
    QTest::newRow("label twice") << QByteArray(
        "[Station]\nPackage=p.fwp\n[Sockets]\nA1=/dev/null\na1=/dev/zero\n")
                                 << QString::fromUtf8(
                                        "5: the label a1 is used again; it was given on line 4");
    // The texts differ but both paths come to /dev/null, so comparing them as written would miss
    // the clash. The message shows the tidied path.
    QTest::newRow("two sockets on one device")
        << QByteArray("[Station]\nPackage=p.fwp\n[Sockets]\nA1=/dev/null\nA2=/dev/../dev/null\n")
        << QString::fromUtf8("5: socket A2 leads to the same device as socket A1 (line 4): /dev/null");
    QTest::newRow("two sockets on one port")
        << QByteArray("[Station]\nPackage=p.fwp\n[Sockets]\nA1=COM5\nA2=com5\n")
        << QString::fromUtf8("5: socket A2 leads to the same device as socket A1 (line 4): COM5");
    // The prefix is taken off and case ignored before the comparison, so \\.\com5 and COM5 are one
    // port.
    QTest::newRow("a port and Windows' path of it")
        << QByteArray("[Station]\nPackage=p.fwp\n[Sockets]\nA1=COM5\nA2=\\\\.\\com5\n")
        << QString::fromUtf8("5: socket A2 leads to the same device as socket A1 (line 4): COM5");
    QTest::newRow("socket without a path") << QByteArray("[Station]\nPackage=p.fwp\n[Sockets]\nA1=\n")
                                           << QString::fromUtf8("4: socket A1 has no path");
    QTest::newRow("socket without a label")
        << QByteArray("[Station]\nPackage=p.fwp\n[Sockets]\n=/dev/null\n")
        << QString::fromUtf8("4: a socket has no label; write LABEL=PATH");
    QTest::newRow("bad Presence") << "[Station]\nPackage=p.fwp\nPresence=usb\n" + sockets
                                  << QString::fromUtf8("3: Presence 'usb' is neither path nor answer");
    // Zero is the nearest value below the allowed range of 1 to 86400.
    QTest::newRow("bad Timeout") << "[Station]\nPackage=p.fwp\nTimeout=0\n"
            + sockets << QString::fromUtf8("3: Timeout '0' is not a number of seconds from 1 to 86400");
    // The whole value has to be a number; reading the leading 30 and dropping the "s" would hide a
    // mistake.
    QTest::newRow("Timeout not a number") << "[Station]\nPackage=p.fwp\nTimeout=30s\n"
            + sockets << QString::fromUtf8("3: Timeout '30s' is not a number of seconds from 1 to 86400");
    QTest::newRow("bad SkipUnchanged") << "[Station]\nPackage=p.fwp\nSkipUnchanged=yes\n" + sockets
                                       << QString::fromUtf8("3: SkipUnchanged 'yes' is neither 0 nor 1");
    QTest::newRow("short PackageSHA256") << "[Station]\nPackage=p.fwp\nPackageSHA256=9c1f\n" + sockets
                                         << QString::fromUtf8("3: PackageSHA256 '9c1f' is not 64 hex digits");
}

void TStationFileTest::errors()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    TStationFolder folder;
    folder.Write(text);
    TStationFile file;
    QString said;
    QVERIFY(!ReadStationFile(folder.File, &file, &said));
    // The whole message is compared, so any change to the reader's wording has to be made in the
    // table too.
    QCOMPARE(said, folder.File + QLatin1Char(':') + error);
}

// A bad file, or none: a usage error naming it, exit 2, and neither the
// ledger nor a socket touched.
void TStationFileTest::badFileTouchesNothing_data()
{
    QTest::addColumn<QByteArray>("text"); // empty: no file
    QTest::addColumn<QString>("said");
    // Only the start of the message is given, because the test checks with startsWith; the list of
    // keys that follows is left to errors().
    QTest::newRow("unknown key") << QByteArray(
        "[Station]\nPackage=p.fwp\nColour=red\n[Sockets]\nA1=slots/a\n")
                                 << QString::fromUtf8(":3: unknown key 'Colour' in [Station]");
    QTest::newRow("no file") << QByteArray() << QString::fromUtf8(": no such station file");
}

void TStationFileTest::badFileTouchesNothing()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, said);
    TStationFolder folder;
    if (!text.isEmpty())
        folder.Write(text);
    // mkfifo does not create missing folders, so slots has to be there first.
    QDir().mkpath(folder.Path(QStringLiteral("slots")));
    // A socket that would answer if it were opened: a FIFO nobody writes.
    QCOMPARE(::mkfifo(qPrintable(folder.Path(QStringLiteral("slots/a"))), 0600), 0);
    const TRun run = RunTalyn({ QStringLiteral("station"), QStringLiteral("--config"), folder.File });
    QCOMPARE(run.Status, 2);
    QVERIFY2(run.Err.startsWith(QStringLiteral("talyn: ") + folder.File + said), qPrintable(run.Err));
    QVERIFY2(run.Err.contains(QStringLiteral("Try 'talyn --help'.")), qPrintable(run.Err));
    // Neither row names a Ledger, so a ledger opened by default would be line2.db beside the
    // station file.
    QVERIFY(!QFileInfo::exists(folder.Path(QStringLiteral("line2.db"))));
}

// What the station file says is not said again on the command line.
void TStationFileTest::optionsTheFileSays_data()
{
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QString>("said");
    // Each row fills %1 with its own option; the rest of the sentence is the same for all four.
    const QString notWithConfig
        = QStringLiteral("talyn: option '%1' does not apply with '--config': the station file "
                         "says it. Try 'talyn --help'.\n");
    QTest::newRow("--slots") << QStringList { "--slots", "x/*" } << notWithConfig.arg("--slots");
    QTest::newRow("--timeout") << QStringList { "--timeout", "5" } << notWithConfig.arg("--timeout");
    QTest::newRow("--skip-unchanged")
        << QStringList { "--skip-unchanged" } << notWithConfig.arg("--skip-unchanged");
    QTest::newRow("--report") << QStringList { "--report", "x.jsonl" } << notWithConfig.arg("--report");
    QTest::newRow("a package") << QStringList { "p.fwp" }
                               << QStringLiteral("talyn: unexpected argument 'p.fwp'. Try 'talyn --help'.\n");
    // This row stands in for the usual --config FILE: the option is there, but its value is empty.
    QTest::newRow("no file named") << QStringList {
        "--config="
    } << QStringLiteral("talyn: option '--config' needs a station file. Try 'talyn --help'.\n");
}

void TStationFileTest::optionsTheFileSays()
{
    QFETCH(QStringList, extra);
    QFETCH(QString, said);
    TStationFolder folder;
    // The file reads without error, so the refusal can only come from the command line.
    folder.Write("[Station]\nPackage=p.fwp\n[Sockets]\nA1=/dev/null\n");
    QStringList arguments { QStringLiteral("station") };
    // The "--config=" row must not get a second --config with a real file, or the empty value
    // would no longer be what is tested.
    if (extra != QStringList { QStringLiteral("--config=") })
        arguments << QStringLiteral("--config") << folder.File;
    const TRun run = RunTalyn(arguments + extra);
    QCOMPARE(run.Status, 2);
    // The text must match to the last newline, so nothing else may be written to the error output.
    QCOMPARE(run.Err, said);
    QVERIFY(!QFileInfo::exists(folder.Path(QStringLiteral("line2.db"))));
}

// No window is needed, so the tests run under a QCoreApplication and want no display. The moc file
// is included after the class because its code needs the full definition.
QTEST_GUILESS_MAIN(TStationFileTest)
#include "tst_station_file.moc"
