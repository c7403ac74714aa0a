// The settings file beside the program: its path, its keys with their
// defaults, and the state written at close keeping every other line.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "TestSupport.h"
#include "package/TSettings.h"

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestSettings : public QObject {
    Q_OBJECT

private:
    QTemporaryDir Dir;

private slots:
    void PathBesideTheProgram_data();
    void PathBesideTheProgram();
    void ReadsKeys();
    void DefaultsForMissingBadAndOutOfRangeValues();
    void WriteStateKeepsEveryOtherLine();
    void WriteStateCreatesTheFile();
    void WriteStateFailsQuietly();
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
    const QString path = WriteFile(Dir.filePath(QStringLiteral("keys.INI")),
                                   "[window]\r\nLeft=10\r\nTop=-20\r\nWidth=0x258\r\nHeight=$190\r\n"
                                   "[Params]\r\nBOAD = 115200\r\nPORT = /dev/ttyUSB1\r\n"
                                   "LAST_NAME=D:\\\xCF\xF0\xEE\xF8\xE8\xE2\xEA\xE8\\talyn.fwp\r\n");
    const TSettings settings(path);
    QCOMPARE(settings.Path(), path);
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
    const QString path = WriteFile(Dir.filePath(QStringLiteral("bad.INI")),
                                   "[Window]\nLeft=\nTop=abc\nWidth=4294967296\n[PARAMS]\nBOAD=1e6\n");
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
    QVERIFY(!QFile::exists(Dir.filePath(QStringLiteral("missing.INI"))));
}

void TestSettings::WriteStateKeepsEveryOtherLine()
{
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
    QCOMPARE(settings.Baud(0), 1000000);
    QCOMPARE(settings.Port(), QString());
}

void TestSettings::WriteStateCreatesTheFile()
{
    const QString path = Dir.filePath(QStringLiteral("fresh.INI"));
    QVERIFY(TSettings(path).WriteState(461, 265, 422, 323, QStringLiteral("/dev/ttyUSB0")));
    QCOMPARE(ReadAll(path),
             QByteArray("[Window]\nLeft=461\nTop=265\nWidth=422\nHeight=323\n[PARAMS]\nPORT=/dev/ttyUSB0\n"));
}

void TestSettings::WriteStateFailsQuietly()
{
    const TSettings settings(Dir.filePath(QStringLiteral("no/folder/x.INI")));
    QVERIFY(!settings.WriteState(1, 2, 3, 4, QStringLiteral("COM1")));
    QCOMPARE(settings.Left(7), 7);
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
