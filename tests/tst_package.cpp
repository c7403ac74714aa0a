// Opening a package (its description, the log lines, the caption and the
// full-update command) and the `talyn check` command over real package files.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "TestSupport.h"
#include "cli/CheckCommand.h"
#include "package/Package.h"

namespace {

QString Fixture(const char* name) { return QStringLiteral(TALYN_TEST_DATA "/") + QLatin1String(name); }

const QString Default = QString::fromUtf8(DefaultCaption);
const QString ReadError = QStringLiteral("   Ошибка при чтении файла!");
QString Opening(const QString& path) { return QStringLiteral("Открываю файл: ") + path; }

QStringList Description(const QString& path, const QString& name, const QString& version, const QString& maker,
                        const QString& text)
{
    return {Opening(path),
            QStringLiteral("  Имя: ") + name,
            QStringLiteral("  Версия: ") + version,
            QStringLiteral("  Производство: ") + maker,
            QStringLiteral("  Назначение: ") + text,
            QStringLiteral("Файл загружен успешно."),
            QString()};
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

}  // namespace

class TestPackage : public QObject {
    Q_OBJECT

private slots:
    void OpensWindows1251Description();
    void OpensUtf8LowerCaseDescriptionAfterImages();
    void OpensWithVersionOnly();
    void OpenFails_data();
    void OpenFails();
    void FailedOpenAfterSuccessLeavesNoPackage();
    void OpeningTwiceShowsTheSameLines();
    void RelativePathKeptAsGiven();

    void CheckReportsEverySection();
    void CheckDumpsImages();
    void CheckFails_data();
    void CheckFails();
    void CheckDumpFolderThatCannotBeMade();
};

void TestPackage::OpensWindows1251Description()
{
    const QString path = Fixture("description_cp1251.fwp");
    TRecordingView view;
    view.Lines << QStringLiteral("an earlier report");
    FWP_TYPE package;
    QVERIFY(OpenPackage(path, package, view));
    QCOMPARE(view.Lines, Description(path, QStringLiteral("Талын-С, основная прошивка"),
                                     QStringLiteral("1.00 от 12.03.2009"), QStringLiteral("ООО \"Орвекс\""),
                                     QStringLiteral("Обновление прошивки и звуков")));
    QCOMPARE(view.Caption, QStringLiteral("ORVEX - description_cp1251.fwp"));
    QVERIFY(view.CommandEnabled(CommandFullUpdate));
    QCOMPARE(package.FileName, path);
    QCOMPARE(package.Support, QStringLiteral("support@orvex.example"));
    QVERIFY(!view.Lines.join('\n').contains(QStringLiteral("support@")));
}

void TestPackage::OpensUtf8LowerCaseDescriptionAfterImages()
{
    const QString path = Fixture("description_utf8_lower_case_after_images.fwp");
    TRecordingView view;
    FWP_TYPE package;
    QVERIFY(OpenPackage(path, package, view));
    QCOMPARE(view.Lines, Description(path, QStringLiteral("Talyn"), QStringLiteral("2.0 от 01.01.2024"), QString(),
                                     QStringLiteral("Медиа")));
}

void TestPackage::OpensWithVersionOnly()
{
    const QString path = Fixture("description_vers_only.fwp");
    TRecordingView view;
    FWP_TYPE package;
    QVERIFY(OpenPackage(path, package, view));
    QCOMPARE(view.Lines, Description(path, QString(), QStringLiteral("2.1 от "), QString(), QString()));
    QCOMPARE(view.Lines.at(1), QStringLiteral("  Имя: "));
}

void TestPackage::OpenFails_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("file that does not exist") << Fixture("no_such_package.fwp");
    QTest::newRow("VERS of blanks") << Fixture("description_blank_vers.fwp");
    QTest::newRow("no COMMON section") << Fixture("check_no_description.fwp");
    QTest::newRow("a folder") << QStringLiteral(TALYN_TEST_DATA);
}

void TestPackage::OpenFails()
{
    QFETCH(QString, path);
    TRecordingView view;
    view.Caption = QStringLiteral("ORVEX - earlier.fwp");
    view.Enabled[CommandFullUpdate] = true;
    FWP_TYPE package;
    package.FileName = QStringLiteral("earlier.fwp");
    QVERIFY(!OpenPackage(path, package, view));
    QCOMPARE(view.Lines, (QStringList{Opening(path), ReadError, QString()}));
    QCOMPARE(view.Caption, Default);
    QCOMPARE(view.Caption, QStringLiteral("ORVEX - Обновление Talyn & Talyn-S v.1.00"));
    QVERIFY(!view.CommandEnabled(CommandFullUpdate));
    QCOMPARE(package.FileName, QString());
}

void TestPackage::FailedOpenAfterSuccessLeavesNoPackage()
{
    TRecordingView view;
    FWP_TYPE package;
    QVERIFY(OpenPackage(Fixture("description_cp1251.fwp"), package, view));
    const QString bad = Fixture("description_blank_vers.fwp");
    QVERIFY(!OpenPackage(bad, package, view));
    QCOMPARE(view.Lines, (QStringList{Opening(bad), ReadError, QString()}));
    QCOMPARE(view.Caption, Default);
    QVERIFY(!view.CommandEnabled(CommandFullUpdate));
    QCOMPARE(package.FileName, QString());
}

void TestPackage::OpeningTwiceShowsTheSameLines()
{
    TRecordingView view;
    FWP_TYPE package;
    const QString path = Fixture("description_cp1251.fwp");
    QVERIFY(OpenPackage(path, package, view));
    const QStringList first = view.Lines;
    QVERIFY(OpenPackage(path, package, view));
    QCOMPARE(view.Lines.size(), 7);
    QCOMPARE(view.Lines, first);
}

void TestPackage::RelativePathKeptAsGiven()
{
    const QString saved = QDir::currentPath();
    QVERIFY(QDir::setCurrent(QStringLiteral(TALYN_TEST_DATA "/..")));
    const QString relative = QStringLiteral("data/description_vers_only.fwp");
    TRecordingView view;
    FWP_TYPE package;
    const bool opened = OpenPackage(relative, package, view);
    QDir::setCurrent(saved);
    QVERIFY(opened);
    QCOMPARE(package.FileName, relative);
    QCOMPARE(view.Lines.first(), Opening(relative));
    QCOMPARE(view.Caption, QStringLiteral("ORVEX - description_vers_only.fwp"));
}

void TestPackage::CheckReportsEverySection()
{
    const QString path = Fixture("description_cp1251.fwp");
    TRecordingView view;
    QCOMPARE(RunCheck(path, QString(), view), 0);
    QStringList expected = Description(path, QStringLiteral("Талын-С, основная прошивка"),
                                       QStringLiteral("1.00 от 12.03.2009"), QStringLiteral("ООО \"Орвекс\""),
                                       QStringLiteral("Обновление прошивки и звуков"));
    expected << QStringLiteral("CORE: 32 bytes") << QStringLiteral("FLASH2C: 20 bytes");
    QCOMPARE(view.Lines, expected);
}

void TestPackage::CheckDumpsImages()
{
    QTemporaryDir dir;
    const QString dump = dir.filePath(QStringLiteral("out/images"));
    TRecordingView view;
    QCOMPARE(RunCheck(Fixture("description_cp1251.fwp"), dump, view), 0);
    QByteArray core;
    for (int i = 0; i < 32; ++i) core.append(char(i));
    QCOMPARE(ReadAll(dump + QStringLiteral("/CORE.bin")), core);
    QCOMPARE(ReadAll(dump + QStringLiteral("/FLASH2C.bin")),
             QByteArray(16, char(0xFF)) + QByteArray::fromHex("DEADBEEF"));
    QCOMPARE(QDir(dump).entryList(QDir::Files).size(), 2);
}

// Each row: the package and the lines after the description's own.
void TestPackage::CheckFails_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("tail");

    const QStringList described{QStringLiteral("  Имя: "),          QStringLiteral("  Версия: 1 от "),
                                QStringLiteral("  Производство: "), QStringLiteral("  Назначение: "),
                                QStringLiteral("Файл загружен успешно."), QString()};
    QTest::newRow("checksum error in one section")
        << Fixture("check_bad_checksum_in_flash34.fwp")
        << described + QStringList{QStringLiteral("CORE: 32 bytes"), QStringLiteral("  Ошибка CRC в строке 10")};
    QTest::newRow("negative length")
        << Fixture("check_negative_length.fwp")
        << described + QStringList{QStringLiteral("CORE: ОШИБКА! Длина образа недопустима, память не выделена.")};
    QTest::newRow("image of no bytes") << Fixture("check_empty_image.fwp")
                                       << described + QStringList{QStringLiteral("FLASH3C: 0 bytes")};
    QTest::newRow("no description, sections still checked")
        << Fixture("check_no_description.fwp")
        << QStringList{ReadError, QString(), QStringLiteral("CORE: 32 bytes")};
    QTest::newRow("file that does not exist") << Fixture("no_such_package.fwp") << QStringList{ReadError, QString()};
}

void TestPackage::CheckFails()
{
    QFETCH(QString, path);
    QFETCH(QStringList, tail);
    TRecordingView view;
    QCOMPARE(RunCheck(path, QString(), view), 1);
    QCOMPARE(view.Lines, QStringList{Opening(path)} + tail);
}

void TestPackage::CheckDumpFolderThatCannotBeMade()
{
    QTemporaryDir dir;
    const QString blocker = WriteFile(dir.filePath(QStringLiteral("file")), "x");
    TRecordingView view;
    QCOMPARE(RunCheck(Fixture("description_vers_only.fwp"), blocker, view), 0);  // no image section: nothing to write
    QCOMPARE(RunCheck(Fixture("check_no_description.fwp"), blocker, view), 1);
    QCOMPARE(view.Lines.mid(3), (QStringList{QStringLiteral("CORE: 32 bytes"),
                                             QStringLiteral("  ОШИБКА! Не могу записать файл ") + blocker +
                                                 QStringLiteral("/CORE.bin")}));
}

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
