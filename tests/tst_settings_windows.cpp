// Where the window keeps its settings on Windows: beside the program in a
// folder that takes new files (the portable zip), otherwise, and always for
// the installed program, in %APPDATA%\talyn. Runs under Windows (Wine).
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "TestSupport.h"
#include "package/SettingsLocation.h"

class TestSettingsWindows : public QObject {
    Q_OBJECT
private slots:
    void UserSettingsLieInRoamingAppData();
    void Place_data();
    void Place();
};

void TestSettingsWindows::UserSettingsLieInRoamingAppData()
{
    const QString appData = QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
    QVERIFY(!appData.isEmpty());
    QCOMPARE(UserSettingsPath().toLower(), (appData + QStringLiteral("/talyn/talyn-flasher.INI")).toLower());
}

// Each row: what the program's folder holds, and whether the settings go
// beside the program.
void TestSettingsWindows::Place_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("beside");
    QTest::newRow("a folder of its own (the zip)") << QStringList{"talyn-flasher.exe", "talyn.exe"} << true;
    QTest::newRow("installed, its uninstaller in the folder above")
        << QStringList{"talyn-flasher.exe", "talyn.exe", "../Uninstall.exe"} << false;
}

void TestSettingsWindows::Place()
{
    QFETCH(QStringList, files);
    QFETCH(bool, beside);
    QTemporaryDir top;
    const QDir dir(top.filePath(QStringLiteral("bin")));
    for (const QString& name : files) WriteFile(dir.filePath(name), "MZ");
    const QString program = dir.filePath(QStringLiteral("talyn-flasher.exe"));
    const QString expected = beside ? dir.filePath(QStringLiteral("talyn-flasher.INI")) : UserSettingsPath();
    QCOMPARE(ChooseSettingsPath(program), expected);
    // Asking leaves nothing behind.
    QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden).size(), int(files.filter(QStringLiteral("talyn")).size()));
}

QTEST_GUILESS_MAIN(TestSettingsWindows)
#include "tst_settings_windows.moc"
