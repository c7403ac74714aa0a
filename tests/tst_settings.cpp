// The settings file: where it lies (beside the program, or in the user's
// configuration folder), its keys with their defaults, the state written at
// close keeping every other line, and a file that is never lost.
//
// File modes stop no write of root's. Run as root, the cases about what a
// user may write run again as the user nobody (runuser), this same program
// with only that case.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

#include "TestSupport.h"
#include "package/SettingsLocation.h"
#include "package/TSettings.h"

namespace {

// Gives an empty array when the file can't be opened, so a missing or unreadable file looks the
// same as an empty one. Callers compare against non-empty content, which makes that case fail.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// The simple cases share one temporary folder, while those that change permissions build their
// own. Most of them write a file, act through a TSettings or ChooseSettingsPath, and then compare
// the bytes on disk as well as the returned values, since a wrong write could still read back
// correctly.
class TestSettings : public QObject {
    Q_OBJECT

private:
    // Shared by several tests, each with its own file name, so none sees another's file and their
    // order doesn't matter.
    QTemporaryDir Dir;

private slots:
    void PathBesideTheProgram_data();
    void PathBesideTheProgram();
    void ReadsKeys();
    void DefaultsForMissingBadAndOutOfRangeValues();
    void WriteStateKeepsEveryOtherLine();
    void WriteStateCreatesTheFile();
    void WriteStateFailsQuietly();

    void LocationForAUser_data();
    void LocationForAUser();
    void InstalledProgramUsesTheUserFolder();
    void UnreadableFileNeverReplaced_data();
    void UnreadableFileNeverReplaced();
    void ReadOnlyFolder_data();
    void ReadOnlyFolder();
};

void TestSettings::PathBesideTheProgram_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("settings");

    QTest::newRow("no extension") << "/opt/talyn/talyn-flasher"
                                  << "/opt/talyn/talyn-flasher.INI";
    QTest::newRow("extension replaced") << "/opt/talyn/TalynFlasher.exe"
                                        << "/opt/talyn/TalynFlasher.INI";
    QTest::newRow("only the last extension") << "/opt/talyn/flasher.v1.bin"
                                             << "/opt/talyn/flasher.v1.INI";
    // The search for an extension must stop at the last slash: cutting at the dot in "talyn.d"
    // would give a file outside the program's folder.
    QTest::newRow("dot in a folder name") << "/opt/talyn.d/bin/flasher"
                                          << "/opt/talyn.d/bin/flasher.INI";
    QTest::newRow("relative, no folder") << "flasher"
                                         << "flasher.INI";
}

void TestSettings::PathBesideTheProgram()
{
    QFETCH(QString, program);
    QFETCH(QString, settings);
    QCOMPARE(SettingsPathFor(program), settings);
}

void TestSettings::ReadsKeys()
{
    // Mixes the accepted spellings: section names in another case, CRLF ends, spaces around "=",
    // and hexadecimal as 0x258 (600) or $190 (400). The last value is in Windows-1251 bytes, which
    // must come back as Cyrillic text.
    const QString path = WriteFile(Dir.filePath(QStringLiteral("keys.INI")),
                                   "[window]\r\nLeft=10\r\nTop=-20\r\nWidth=0x258\r\nHeight=$190\r\n"
                                   "[Params]\r\nBOAD = 115200\r\nPORT = /dev/ttyUSB1\r\n"
                                   "LAST_NAME=D:\\\xCF\xF0\xEE\xF8\xE8\xE2\xEA\xE8\\talyn.fwp\r\n");
    const TSettings settings(path);
    QCOMPARE(settings.Path(), path);
    // The default passed in differs from the value in the file, so falling back to it would show.
    QCOMPARE(settings.Left(1), 10);
    QCOMPARE(settings.Top(1), -20);
    QCOMPARE(settings.Width(1), 600);
    QCOMPARE(settings.Height(1), 400);
    QCOMPARE(settings.Baud(1000000), 115200);
    QCOMPARE(settings.Port(), QStringLiteral("/dev/ttyUSB1"));
    QCOMPARE(settings.LastName(), QStringLiteral("D:\\Прошивки\\talyn.fwp"));
}

void TestSettings::DefaultsForMissingBadAndOutOfRangeValues()
{
    // One kind of bad number each: empty, letters, too large, and an exponent form. 4294967296 is
    // 2 to the power 32, so cutting it to 32 bits would give 0 instead of the default. Height,
    // PORT and LAST_NAME are absent.
    const QString path = WriteFile(Dir.filePath(QStringLiteral("bad.INI")),
                                   "[Window]\nLeft=\nTop=abc\nWidth=4294967296\n[PARAMS]\nBOAD=1e6\n");
    // A file with bad values and a file that doesn't exist must give the same answers.
    for (const QString& p : {path, Dir.filePath(QStringLiteral("missing.INI"))}) {
        const TSettings settings(p);
        QCOMPARE(settings.Left(461), 461);
        QCOMPARE(settings.Top(265), 265);
        QCOMPARE(settings.Width(422), 422);
        QCOMPARE(settings.Height(323), 323);
        QCOMPARE(settings.Baud(1000000), 1000000);
        QCOMPARE(settings.Port(), QString());
        QCOMPARE(settings.LastName(), QString());
    }
    // Reading settings must not create the file.
    QVERIFY(!QFile::exists(Dir.filePath(QStringLiteral("missing.INI"))));
}

void TestSettings::WriteStateKeepsEveryOtherLine()
{
    // Covers a key to replace (Left), one with stray spaces (Height), keys to add (Top, Width), a
    // key the state doesn't include (Color), and a Left in a foreign section that must stay 99.
    const QByteArray before = "; written by hand\n"
                              "[Window]\n"
                              "Left=1\n"
                              "Height = 2 \n"
                              "Color=grey\n"
                              "\n"
                              "[PARAMS]\n"
                              "BOAD=$F4240\n"
                              "PORT=COM7\n"
                              "LAST_NAME=C:\\FLASH\\talyn.fwp\n"
                              "\n"
                              "[Other]\n"
                              "Left=99\n";
    const QString path = WriteFile(Dir.filePath(QStringLiteral("keep.INI")), before);
    QVERIFY(TSettings(path).WriteState(100, -5, 600, 400, QString()));
    // Replaced keys keep their place, and "Height = 2 " becomes "Height=400". New keys go after
    // the last key of their section, before the blank line that ends it. The empty port still
    // overwrites COM7, while BOAD and LAST_NAME aren't part of the state and stay as they were.
    QCOMPARE(ReadAll(path), QByteArray("; written by hand\n"
                                       "[Window]\n"
                                       "Left=100\n"
                                       "Height=400\n"
                                       "Color=grey\n"
                                       "Top=-5\n"
                                       "Width=600\n"
                                       "\n"
                                       "[PARAMS]\n"
                                       "BOAD=$F4240\n"
                                       "PORT=\n"
                                       "LAST_NAME=C:\\FLASH\\talyn.fwp\n"
                                       "\n"
                                       "[Other]\n"
                                       "Left=99\n"));
    const TSettings settings(path);
    QCOMPARE(settings.Left(0), 100);
    QCOMPARE(settings.Top(0), -5);
    // The kept text $F4240 is hexadecimal for 1000000, and the default 0 shows that it was really
    // read.
    QCOMPARE(settings.Baud(0), 1000000);
    QCOMPARE(settings.Port(), QString());
}

void TestSettings::WriteStateCreatesTheFile()
{
    const QString path = Dir.filePath(QStringLiteral("fresh.INI"));
    QVERIFY(TSettings(path).WriteState(461, 265, 422, 323, QStringLiteral("/dev/ttyUSB0")));
    // A new file holds only the written state, with [Window] first; there is no BOAD or LAST_NAME
    // line.
    QCOMPARE(ReadAll(path),
             QByteArray("[Window]\nLeft=461\nTop=265\nWidth=422\nHeight=323\n[PARAMS]\nPORT=/dev/ttyUSB0\n"));
}

void TestSettings::WriteStateFailsQuietly()
{
    // The parent folders don't exist, so the write has nowhere to go and must report false.
    const TSettings settings(Dir.filePath(QStringLiteral("no/folder/x.INI")));
    QVERIFY(!settings.WriteState(1, 2, 3, 4, QStringLiteral("COM1")));
    // The failed write doesn't leak its 1 into the object: Left still answers with the default.
    QCOMPARE(settings.Left(7), 7);
}

void TestSettings::LocationForAUser_data()
{
    QTest::addColumn<bool>("writableFolder");
    QTest::addColumn<bool>("xdgConfigHome");
    QTest::addColumn<QString>("expected");  // "beside", or relative to the configuration folder

    QTest::newRow("writable program folder") << true << true << "beside";
    QTest::newRow("read-only program folder") << false << true << "xdg/talyn/talyn-flasher.INI";
    // Without the variable the path falls back to .config under HOME, which the test points into
    // its temporary folder.
    QTest::newRow("read-only program folder, no XDG_CONFIG_HOME") << false << false
                                                                 << "home/.config/talyn/talyn-flasher.INI";
}

void TestSettings::LocationForAUser()
{
    RUN_AS_A_USER_WHEN_ROOT();
    QFETCH(bool, writableFolder);
    QFETCH(bool, xdgConfigHome);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("program"));
    // Must come before the permissions are taken away, because a folder without write permission
    // accepts no new file.
    const QString program = WriteFile(folder + QStringLiteral("/talyn-flasher"), "#!/bin/sh\n");
    if (!writableFolder)
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    const QByteArray savedXdg = qgetenv("XDG_CONFIG_HOME"), savedHome = qgetenv("HOME");
    if (xdgConfigHome)
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("xdg")).toLocal8Bit());
    else
        qunsetenv("XDG_CONFIG_HOME");
    // Redirected in every row, so the real user's configuration folder plays no part in the
    // result.
    qputenv("HOME", dir.filePath(QStringLiteral("home")).toLocal8Bit());

    const QString chosen = ChooseSettingsPath(program);
    qputenv("XDG_CONFIG_HOME", savedXdg);
    qputenv("HOME", savedHome);
    // Done before the comparisons: a failing QCOMPARE returns at once, and a folder left read-only
    // could keep QTemporaryDir from deleting its contents.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QCOMPARE(chosen, expected == "beside" ? folder + QStringLiteral("/talyn-flasher.INI") : dir.filePath(expected));
    // Asking creates nothing.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("xdg"))));
    // Finding out whether the folder is writable must leave no settings file behind, even where
    // this is the path chosen.
    QVERIFY(!QFile::exists(folder + QStringLiteral("/talyn-flasher.INI")));
}

void TestSettings::InstalledProgramUsesTheUserFolder()
{
    // Root may write /usr/bin, but a settings file there would belong to no package.
    QCOMPARE(ChooseSettingsPath(QStringLiteral("/usr/bin/talyn-flasher")), UserSettingsPath());
    // Only the end of the path is checked, because the beginning depends on the environment of
    // whoever runs the test.
    QVERIFY(UserSettingsPath().endsWith(QStringLiteral("/talyn/talyn-flasher.INI")));
}

void TestSettings::UnreadableFileNeverReplaced_data()
{
    QTest::addColumn<bool>("fifo");
    QTest::newRow("a file the user may write but not read") << false;
    QTest::newRow("a FIFO, which would block a reader") << true;
}

void TestSettings::UnreadableFileNeverReplaced()
{
    RUN_AS_A_USER_WHEN_ROOT();
    QFETCH(bool, fifo);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("talyn-flasher.INI"));
    const QByteArray kept = "; the bench's settings\n[Window]\nLeft=5\n[PARAMS]\nBOAD=115200\nLAST_NAME=/fw/a.fwp\n";
    if (fifo) {
        // Mode 0600 lets the owner read and write, so it is the file's type that must stop the
        // program, not its permissions. No writer ever opens the FIFO, so an ordinary blocking
        // open for reading would hang the test here.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
        WriteFile(path, kept);
        // Write permission alone is the trap: a write would succeed, but BOAD and LAST_NAME, which
        // could not be read, would be lost.
        QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
    }

    const TSettings settings(path);
    QCOMPARE(settings.Left(461), 461);  // read as the defaults
    // The folder itself is writable, so replacing the file by a rename would be possible too; the
    // write must refuse both ways.
    QVERIFY(!settings.WriteState(1, 2, 3, 4, QStringLiteral("/dev/ttyUSB0")));

    if (fifo) {
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        // A replacement by rename would have left a regular file under this name.
        QVERIFY(S_ISFIFO(info.st_mode));
    } else {
        // Read permission has to return first, otherwise ReadAll would give an empty array and the
        // comparison would fail for the wrong reason.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(ReadAll(path), kept);
    }
    // Exactly one entry means no temporary file was left. QDir::System is needed for the FIFO to
    // be listed at all.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
             QStringList{QStringLiteral("talyn-flasher.INI")});
}

void TestSettings::ReadOnlyFolder_data()
{
    QTest::addColumn<QByteArray>("before");  // null: no file
    QTest::addColumn<bool>("writableFile");
    QTest::addColumn<bool>("written");

    QTest::newRow("existing writable file: rewritten in place") << QByteArray("[PARAMS]\nBOAD=9600\n") << true << true;
    QTest::newRow("existing read-only file: kept") << QByteArray("[PARAMS]\nBOAD=9600\n") << false << false;
    // The default-constructed array is null, which isNull tells apart from an empty file.
    QTest::newRow("no file: none is made") << QByteArray() << false << false;
}

void TestSettings::ReadOnlyFolder()
{
    RUN_AS_A_USER_WHEN_ROOT();
    QFETCH(QByteArray, before);
    QFETCH(bool, writableFile);
    QFETCH(bool, written);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("stick"));
    const QString path = folder + QStringLiteral("/talyn-flasher.INI");
    // Made explicitly, because the row without a file writes nothing into it.
    QVERIFY(QDir().mkpath(folder));
    if (!before.isNull()) {
        WriteFile(path, before);
        if (!writableFile)
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    }
    // The owner can still list the folder and open files in it, but can't create, rename or delete
    // any. A save through a temporary file is therefore impossible, and only writing into the
    // existing file can work.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));

    const bool ok = TSettings(path).WriteState(10, 20, 500, 400, QStringLiteral("ttyUSB1"));
    // Hidden and system entries are included so that a leftover temporary file would show.
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    QCOMPARE(ok, written);
    // The list must be the same whether or not the write succeeded: no file appears and none
    // vanishes.
    QCOMPARE(entries, before.isNull() ? QStringList() : QStringList{QStringLiteral("talyn-flasher.INI")});
    // PORT joins the existing [PARAMS] section after BOAD=9600, and the missing [Window] section
    // is added at the end, unlike in a new file, where it comes first.
    if (written)
        QCOMPARE(ReadAll(path), before + "PORT=ttyUSB1\n[Window]\nLeft=10\nTop=20\nWidth=500\nHeight=400\n");
    else if (!before.isNull())
        QCOMPARE(ReadAll(path), before);
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
