// Opening a package (its description, the log lines, the caption and the
// full-update command) and the `talyn check` command over real package files.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "TestSupport.h"
#include "cli/CheckCommand.h"
#include "package/Package.h"
#include "package/TPackageFile.h"

namespace {

// TALYN_TEST_DATA has to be a string literal, because it is joined with "/" at compile time. The
// name goes through QLatin1String, so fixture file names must stay within Latin-1.
QString Fixture(const char* name) { return QStringLiteral(TALYN_TEST_DATA "/") + QLatin1String(name); }

// The blanks in front belong to the expected text: whole lines are compared, so a change of indent
// in the program fails these tests too.
const QString ReadError = QStringLiteral("   Ошибка при чтении файла!");
const QString NotFound = QStringLiteral("   Файл не найден.");
const QString NotAPackage = QStringLiteral("   Это не пакет обновления: нет раздела [COMMON] с ключом VERS.");
// A section the package holds that does not load: named before the loader's line.
QString Damaged(const char* section) { return QStringLiteral("   ОШИБКА! Раздел [%1] повреждён:").arg(QLatin1String(section)); }
// A FIFO, a device or a folder: the loader's open error, then the open's own.
const QStringList Refused{QStringLiteral("  ОШИБКА! Не могу открыть файл!"), QStringLiteral("   Ошибка при открытии файла!"),
                          QString()};
QString Opening(const QString& path) { return QStringLiteral("Открываю файл: ") + path; }

// Gives the seven lines of a successful open, the empty closing line included. A field the package
// lacks is passed as an empty string and still gets its label with the blank after it.
// CheckDumpFolderThatCannotBeMade skips exactly these seven with mid(7), so a line added here has
// to be counted there as well.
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

// A file that cannot be opened gives the marker "<missing>" instead of an empty array, so a
// missing dump cannot pass for an empty one when the bytes are compared.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data only supplies rows to the
// test of the same name. The tests share nothing but Dir; each makes its own view and package.
class TestPackage : public QObject {
    Q_OBJECT

private slots:
    void OpensWindows1251Description();
    void OpensUtf8LowerCaseDescriptionAfterImages();
    void OpensWithVersionOnly();
    void OpenFails_data();
    void OpenFails();
    void OpenRefusesWhatIsNotARegularFile_data();
    void OpenRefusesWhatIsNotARegularFile();
    void FailedOpenAfterSuccessLeavesNoPackage();
    void OpeningTwiceShowsTheSameLines();
    void RelativePathKeptAsGiven();

    void CheckReportsEverySection();
    void CheckDumpsImages();
    void Check_data();
    void Check();
    void CheckDumpFolderThatCannotBeMade();

private:
    // Lives as long as the test object, so a path made inside it stays valid for a whole test. It
    // is removed with its contents when the object goes.
    QTemporaryDir Dir;
};

void TestPackage::OpensWindows1251Description()
{
    const QString path = Fixture("description_cp1251.fwp");
    TRecordingView view;
    // A line left from before: the exact comparison below passes only if the open drops it and
    // starts the report afresh.
    view.Lines << QStringLiteral("an earlier report");
    FWP_TYPE package;
    QVERIFY(OpenPackage(path, package, view));
    QCOMPARE(view.Lines, Description(path, QStringLiteral("Талын-С, основная прошивка"),
                                     QStringLiteral("1.00 от 12.03.2009"), QStringLiteral("ООО \"Орвекс\""),
                                     QStringLiteral("Обновление прошивки и звуков")));
    // The caption takes just the file's name, while FileName keeps the whole path as it was given.
    QCOMPARE(PackageCaption(package), QStringLiteral("ORVEX - description_cp1251.fwp"));
    QCOMPARE(package.FileName, path);
    QVERIFY(package.Contents);
    QCOMPARE(package.Contents->Path(), path);
    QCOMPARE(package.Contents->Bytes(), ReadAll(path));
    QVERIFY(package.Contents->HasSection(QStringLiteral("FLASH2C")));
    // The support address is read into the package but is not among the lines shown, which the
    // next check confirms over the joined report.
    QCOMPARE(package.Support, QStringLiteral("support@orvex.example"));
    QVERIFY(!view.Lines.join('\n').contains(QStringLiteral("support@")));
}

// The maker is expected empty here, so the open must succeed without one and still print its
// label.
void TestPackage::OpensUtf8LowerCaseDescriptionAfterImages()
{
    const QString path = Fixture("description_utf8_lower_case_after_images.fwp");
    TRecordingView view;
    FWP_TYPE package;
    QVERIFY(OpenPackage(path, package, view));
    QCOMPARE(view.Lines, Description(path, QStringLiteral("Talyn"), QStringLiteral("2.0 от 01.01.2024"), QString(),
                                     QStringLiteral("Медиа")));
}

// With a version and no date the line ends in "от " and its trailing blank: the separator is
// printed whether or not a date follows. Name, maker and purpose are empty as well, and the open
// still succeeds.
void TestPackage::OpensWithVersionOnly()
{
    const QString path = Fixture("description_vers_only.fwp");
    TRecordingView view;
    FWP_TYPE package;
    QVERIFY(OpenPackage(path, package, view));
    QCOMPARE(view.Lines, Description(path, QString(), QStringLiteral("2.1 от "), QString(), QString()));
    // Written out in full, apart from the Description helper, to pin the blank that stays after
    // the label when the name is empty.
    QCOMPARE(view.Lines.at(1), QStringLiteral("  Имя: "));
}

// An empty file has its own reason; a file with content but no usable VERS in [COMMON] gets
// NotAPackage, whatever else it holds.
void TestPackage::OpenFails_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    QTest::newRow("file that does not exist") << Fixture("no_such_package.fwp") << NotFound;
    QTest::newRow("VERS of blanks") << Fixture("description_blank_vers.fwp") << NotAPackage;
    QTest::newRow("no COMMON section") << Fixture("check_no_description.fwp") << NotAPackage;
    QTest::newRow("an image file") << Fixture("image_without_description.hex") << NotAPackage;
    QTest::newRow("empty file") << Fixture("empty_file.fwp") << QStringLiteral("   Файл пуст.");
}

// The package starts with a name and contents from an earlier open, so finding both empty
// afterwards shows that the failed open cleared them, not that they were never set.
void TestPackage::OpenFails()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    TRecordingView view;
    FWP_TYPE package;
    package.FileName = QStringLiteral("earlier.fwp");
    package.Contents = std::make_shared<TPackageFile>();
    QVERIFY(!OpenPackage(path, package, view));
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    QCOMPARE(view.Lines, (QStringList{Opening(path), ReadError, reason, QString()}));
    QCOMPARE(DefaultCaption(), QStringLiteral("ORVEX - Обновление Talyn & Talyn-S v.1.00"));
    QCOMPARE(package.FileName, QString());
    QVERIFY(!package.Contents);
}

void TestPackage::OpenRefusesWhatIsNotARegularFile_data() { AddNotRegularFileRows(); }

// Refused at once, as a package whose reader cannot be made: the earlier
// package's name stays, but no package is open.
void TestPackage::OpenRefusesWhatIsNotARegularFile()
{
    QFETCH(QString, kind);
    const QString path = NotRegularFilePath(kind, Dir.path());
    TRecordingView view;
    FWP_TYPE package;
    package.FileName = QStringLiteral("earlier.fwp");
    // Starts as true, so the check below fails unless the open really ran and returned false.
    bool opened = true;
    // Opening a FIFO for reading normally blocks until something opens it for writing. The call
    // therefore runs inside this helper, so that an open that waits fails the test instead of
    // hanging it.
    QVERIFY(FinishesWithoutFifoWriter(path, 10000, [&] { opened = OpenPackage(path, package, view); }));
    QVERIFY(!opened);
    QCOMPARE(view.Lines, QStringList{Opening(path)} + Refused);
    // Unlike the failures in OpenFails, which empty FileName, a refusal at this stage leaves it
    // untouched.
    QCOMPARE(package.FileName, QStringLiteral("earlier.fwp"));
}

// The same package and view go through a good open and then a bad one. Only the four lines of the
// failure may remain, and the name from the first open must be gone.
void TestPackage::FailedOpenAfterSuccessLeavesNoPackage()
{
    TRecordingView view;
    FWP_TYPE package;
    QVERIFY(OpenPackage(Fixture("description_cp1251.fwp"), package, view));
    const QString bad = Fixture("description_blank_vers.fwp");
    QVERIFY(!OpenPackage(bad, package, view));
    QCOMPARE(view.Lines, (QStringList{Opening(bad), ReadError, NotAPackage, QString()}));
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
    // Seven lines and not fourteen: the second open replaces the report instead of adding to it.
    QCOMPARE(view.Lines.size(), 7);
    QCOMPARE(view.Lines, first);
}

void TestPackage::RelativePathKeptAsGiven()
{
    const QString saved = QDir::currentPath();
    // The parent of the data folder becomes the current one, so that "data/..." resolves. This
    // needs the last part of TALYN_TEST_DATA to be named "data".
    QVERIFY(QDir::setCurrent(QStringLiteral(TALYN_TEST_DATA "/..")));
    const QString relative = QStringLiteral("data/description_vers_only.fwp");
    TRecordingView view;
    FWP_TYPE package;
    // The result is kept and checked only after the current folder is restored. A failing QVERIFY
    // returns from the function at once, and would leave the later tests running in the wrong
    // folder.
    const bool opened = OpenPackage(relative, package, view);
    QDir::setCurrent(saved);
    QVERIFY(opened);
    QCOMPARE(package.FileName, relative);
    QCOMPARE(view.Lines.first(), Opening(relative));
    QCOMPARE(PackageCaption(package), QStringLiteral("ORVEX - description_vers_only.fwp"));
}

void TestPackage::CheckReportsEverySection()
{
    const QString path = Fixture("description_cp1251.fwp");
    TRecordingView view;
    QCOMPARE(RunCheck(path, {}, view), 0);
    QStringList expected = Description(path, QStringLiteral("Талын-С, основная прошивка"),
                                       QStringLiteral("1.00 от 12.03.2009"), QStringLiteral("ООО \"Орвекс\""),
                                       QStringLiteral("Обновление прошивки и звуков"));
    // The check prints the same seven lines as an open, then one line with the size for each image
    // section.
    expected << QStringLiteral("CORE: 69 bytes") << QStringLiteral("FLASH2C: 20 bytes");
    QCOMPARE(view.Lines, expected);
}

void TestPackage::CheckDumpsImages()
{
    QTemporaryDir dir;
    // Neither "out" nor "images" exists in the fresh folder, so the check has to create both
    // levels.
    const QString dump = dir.filePath(QStringLiteral("out/images"));
    TRecordingView view;
    QCOMPARE(RunCheck(Fixture("description_cp1251.fwp"), {dump, false}, view), 0);
    // The expected image counts up from 0 to 68, one value per position, so a byte lost, doubled
    // or moved shows as a difference.
    QByteArray core;
    for (int i = 0; i < 69; ++i) core.append(char(i));
    QCOMPARE(ReadAll(dump + QStringLiteral("/CORE.bin")), core);
    // 16 bytes of FF and the 4 given in hex make the 20 bytes that the check reports for FLASH2C.
    QCOMPARE(ReadAll(dump + QStringLiteral("/FLASH2C.bin")),
             QByteArray(16, char(0xFF)) + QByteArray::fromHex("DEADBEEF"));
    // One file per image section and no other: [COMMON] must not leave a dump.
    QCOMPARE(QDir(dump).entryList(QDir::Files).size(), 2);
}

// Each row: the package (a fixture, or a kind of file that is not a regular
// file), --strict, the exit status and the lines after the opening line.
void TestPackage::Check_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("strict");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("tail");

    // The opening line is left out because it holds the path, which for some rows is known only
    // once Check() has resolved it; Check() puts it in front.
    const QStringList described{QStringLiteral("  Имя: "),          QStringLiteral("  Версия: 1 от "),
                                QStringLiteral("  Производство: "), QStringLiteral("  Назначение: "),
                                QStringLiteral("Файл загружен успешно."), QString()};
    const QString core = QStringLiteral("CORE: 69 bytes");
    const QString noMedia =
        QStringLiteral("media: no FLASH2C, FLASH34 or FLASH3C section; the package serves 'talyn firmware' only");
    const QString lengthError = QStringLiteral("  ОШИБКА! Ошибка в строке \"Length = ...\"!");

    // What the update would write, and writes whole.
    QTest::newRow("firmware only") << Fixture("check_firmware_only.fwp") << false << 0 << described + QStringList{core, noMedia};
    // Run with --strict and still expected to give 0, so an image that exactly fills the chip,
    // 2162688 bytes, must raise neither an error nor a warning. The line about missing media is
    // absent because FLASH2C is there.
    QTest::newRow("media that fills its chip")
        << Fixture("check_media_at_chip_capacity.fwp") << true << 0
        << described + QStringList{core, QStringLiteral("FLASH2C: 2162688 bytes")};

    // What the update would refuse, or should.
    QTest::newRow("Length $7FFFFFFF") << Fixture("check_length_7fffffff.fwp") << false << 1
                                      << described + QStringList{Damaged("CORE"), lengthError, noMedia};
    // A damaged section gets two lines, its name and the loader's reason, in place of its size.
    // The check then goes on, so the media line still follows.
    QTest::newRow("negative length") << Fixture("check_negative_length.fwp") << false << 1
                                     << described + QStringList{Damaged("CORE"), lengthError, noMedia};
    QTest::newRow("CORE with data past its last whole block")
        << Fixture("check_core_tail_not_blank.fwp") << false << 1
        << described + QStringList{Damaged("CORE"), QStringLiteral("  ОШИБКА! Размер прошивки не кратен 69 байтам!"), noMedia};
    QTest::newRow("CORE without a whole block")
        << Fixture("check_core_without_whole_block.fwp") << false << 1
        << described + QStringList{Damaged("CORE"), QStringLiteral("  ОШИБКА! В прошивке нет ни одного блока!"), noMedia};
    // CORE is still reported as good, and a media section that fails to load counts as present:
    // the "no FLASH2C..." line is not expected.
    QTest::newRow("media larger than its chip") << Fixture("check_media_above_chip.fwp") << false << 1
                                                << described + QStringList{core, Damaged("FLASH2C"), lengthError};
    // A missing CORE does not end the check. It names the sections the package does have, then
    // goes on to report FLASH3C.
    QTest::newRow("no CORE, media of no bytes")
        << Fixture("check_empty_image.fwp") << false << 1
        << described + QStringList{QStringLiteral("  ОШИБКА! Файл FLASH не найден!"),
                                   QStringLiteral("  В пакете нет раздела [CORE]; в нём есть: FLASH3C."),
                                   Damaged("FLASH3C"),
                                   QStringLiteral("  ОШИБКА! Размер медиа данных не соответствует памяти FLASH!")};
    QTest::newRow("checksum error in one section")
        << Fixture("check_bad_checksum_in_flash34.fwp") << false << 1
        << described + QStringList{core, Damaged("FLASH34"), QStringLiteral("  Ошибка CRC в строке 13")};
    // A file that is no package says why, and nothing else about it follows.
    QTest::newRow("no description") << Fixture("check_no_description.fwp") << false << 1
                                    << QStringList{ReadError, NotAPackage, QString()};
    QTest::newRow("an image file") << Fixture("image_without_description.hex") << false << 1
                                   << QStringList{ReadError, NotAPackage, QString()};
    QTest::newRow("empty file") << Fixture("empty_file.fwp") << false << 1
                                << QStringList{ReadError, QStringLiteral("   Файл пуст."), QString()};
    QTest::newRow("file that does not exist") << Fixture("no_such_package.fwp") << false << 1
                                              << QStringList{ReadError, NotFound, QString()};
    // These rows put the kind in the path column, not a path; Check() turns it into one. They
    // expect the refusal lines alone, with no ReadError.
    for (const auto& [row, kind] : NotRegularFileKinds()) QTest::newRow(row) << kind << false << 1 << Refused;

    // What the loader passes over but is almost always damage: told, and
    // fatal with --strict.
    const struct {
        const char* fixture;
        QStringList lines;
    } warned[] = {
        {"check_warning_blank_in_front.fwp",
         {core, QStringLiteral("warning: CORE, line 9: starts with a blank; the loader passes over it"), noMedia}},
        {"check_warning_cut_short.fwp",
         {core, QStringLiteral("warning: CORE, line 10: a record cut short; the loader passes over it"), noMedia}},
        {"check_warning_runs_past_header.fwp",
         {core,
          QStringLiteral("warning: CORE, line 7: the records run on past the header [FLASH2C] before their end line"),
          QStringLiteral("FLASH2C: 69 bytes")}},
        {"check_warning_no_length_before_header.fwp",
         {core, QStringLiteral("FLASH2C: 32 bytes"),
          QStringLiteral("warning: FLASH2C, line 12: the header [FLASH34] comes before this section's Length line; "
                         "the section takes the Length that follows it"),
          QStringLiteral("FLASH34: 32 bytes")}},
    };
    // Each fixture gives two rows with the same lines: --strict changes only the exit status, from
    // 0 to 1, and adds no text.
    for (const auto& w : warned) {
        QTest::addRow("%s", w.fixture) << Fixture(w.fixture) << false << 0 << described + w.lines;
        QTest::addRow("%s --strict", w.fixture) << Fixture(w.fixture) << true << 1 << described + w.lines;
    }
}

void TestPackage::Check()
{
    QFETCH(QString, path);
    QFETCH(bool, strict);
    QFETCH(int, status);
    QFETCH(QStringList, tail);

    // Every row passes through here, plain fixture paths too, so the helper has to hand those back
    // usable. The resolved path is also the one expected in the opening line.
    path = NotRegularFilePath(path, Dir.path());
    TRecordingView view;
    // No row expects -1, so a check that never set the result cannot pass.
    int result = -1;
    QVERIFY(FinishesWithoutFifoWriter(path, 10000, [&] { result = RunCheck(path, {QString(), strict}, view); }));
    QCOMPARE(view.Lines, QStringList{Opening(path)} + tail);
    QCOMPARE(result, status);
}

// The dump folder is given as the path of an existing file, so it can be neither created nor
// written into. Check() expects 0 for this same fixture without a dump, so the 1 here comes from
// the failed write alone.
void TestPackage::CheckDumpFolderThatCannotBeMade()
{
    QTemporaryDir dir;
    const QString blocker = WriteFile(dir.filePath(QStringLiteral("file")), "x");
    TRecordingView view;
    QCOMPARE(RunCheck(Fixture("check_firmware_only.fwp"), {blocker, false}, view), 1);
    // Skips the seven description lines. The size comes before the write error, and the media line
    // after it shows that a failed write does not stop the check.
    QCOMPARE(view.Lines.mid(7), (QStringList{QStringLiteral("CORE: 69 bytes"),
                                             QStringLiteral("  ОШИБКА! Не могу записать файл ") +
                                                 QDir::toNativeSeparators(blocker + QStringLiteral("/CORE.bin")),
                                             QStringLiteral("media: no FLASH2C, FLASH34 or FLASH3C section; the "
                                                            "package serves 'talyn firmware' only")}));
    // A package whose images all fail writes nothing.
    QCOMPARE(RunCheck(Fixture("check_empty_image.fwp"), {blocker, false}, view), 1);
    // The view is the one used above, so this also relies on the second check dropping the first
    // one's lines, write error included. No image loads from this package, so no write may even be
    // tried.
    QVERIFY(!view.Lines.join('\n').contains(QStringLiteral("Не могу записать")));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
