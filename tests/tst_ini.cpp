// The INI reader/writer shared by the package description and the settings
// file: Windows profile reading rules, numbers, 8-bit text, and writes that
// change one line and keep every other byte.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "TestSupport.h"
#include "package/TIniFile.h"
#include "platform/TextConventions.h"

class TestIni : public QObject {
    Q_OBJECT

private slots:
    void ReadsValues_data();
    void ReadsValues();
    void ReadsIntegers_data();
    void ReadsIntegers();
    void DecodesText_data();
    void DecodesText();
    void WritesOneLine_data();
    void WritesOneLine();
    void SavesAndReadsBackFromDisk();
    void MissingFileReadsEmptyAndSaveCreatesIt();
    void SaveFailsWithoutFolder();
    void ListsEntriesWithTheirLines_data();
    void ListsEntriesWithTheirLines();
};

// Each row: the file text, the section and key asked for, and the value read
// with the default "DEF".
void TestIni::ReadsValues_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");

    QTest::newRow("plain") << QByteArray("[COMMON]\nNAME=Talyn\n") << QByteArray("COMMON") << QByteArray("NAME")
                           << QByteArray("Talyn");
    QTest::newRow("names without regard to case")
        << QByteArray("[common]\nName=Talyn\n") << QByteArray("COMMON") << QByteArray("NAME") << QByteArray("Talyn");
    QTest::newRow("blanks around key, = and value trimmed")
        << QByteArray("  [ COMMON ]  \n \t NAME \t=  Talyn  S \t\n") << QByteArray("COMMON") << QByteArray("NAME")
        << QByteArray("Talyn  S");
    QTest::newRow("CR LF line ends") << QByteArray("[A]\r\nK=1\r\nL=2\r\n") << QByteArray("A") << QByteArray("K")
                                     << QByteArray("1");
    QTest::newRow("first key wins") << QByteArray("[A]\nK=1\nK=2\n") << QByteArray("A") << QByteArray("K")
                                    << QByteArray("1");
    QTest::newRow("first section wins") << QByteArray("[A]\nK=1\n[A]\nK=2\nJ=3\n") << QByteArray("A")
                                        << QByteArray("J") << QByteArray("DEF");
    QTest::newRow("comment line") << QByteArray("[A]\n;K=1\n  ; K=3\nK=2\n") << QByteArray("A") << QByteArray("K")
                                  << QByteArray("2");
    QTest::newRow("semicolon, comma and backslash inside a value are kept")
        << QByteArray("[A]\nK=C:\\FLASH\\a.fwp; 1, 2\n") << QByteArray("A") << QByteArray("K")
        << QByteArray("C:\\FLASH\\a.fwp; 1, 2");
    QTest::newRow("empty value is empty, not the default")
        << QByteArray("[A]\nK=\n") << QByteArray("A") << QByteArray("K") << QByteArray();
    QTest::newRow("only the first = splits") << QByteArray("[A]\nK = a=b\n") << QByteArray("A") << QByteArray("K")
                                             << QByteArray("a=b");
    QTest::newRow("missing key") << QByteArray("[A]\nK=1\n") << QByteArray("A") << QByteArray("J")
                                 << QByteArray("DEF");
    QTest::newRow("missing section") << QByteArray("[A]\nK=1\n") << QByteArray("B") << QByteArray("K")
                                     << QByteArray("DEF");
    QTest::newRow("key of another section") << QByteArray("[A]\n[B]\nK=1\n") << QByteArray("A") << QByteArray("K")
                                            << QByteArray("DEF");
    QTest::newRow("key before any section") << QByteArray("K=1\n[A]\n") << QByteArray("A") << QByteArray("K")
                                            << QByteArray("DEF");
    QTest::newRow("line without = is no key") << QByteArray("[A]\nK\nK=2\n") << QByteArray("A") << QByteArray("K")
                                              << QByteArray("2");
    QTest::newRow("last line without line end") << QByteArray("[A]\nK=1") << QByteArray("A") << QByteArray("K")
                                                << QByteArray("1");
    QTest::newRow("UTF-8 byte order mark") << QByteArray("\xEF\xBB\xBF[A]\nK=1\n") << QByteArray("A")
                                           << QByteArray("K") << QByteArray("1");
    QTest::newRow("8-bit value kept as bytes") << QByteArray("[A]\nK=\xC8\xEC\xFF\n") << QByteArray("A")
                                               << QByteArray("K") << QByteArray("\xC8\xEC\xFF");
    QTest::newRow("empty file") << QByteArray() << QByteArray("A") << QByteArray("K") << QByteArray("DEF");
}

void TestIni::ReadsValues()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QCOMPARE(TIniFile::FromBytes(text).ReadBytes(section, key, "DEF"), value);
}

void TestIni::ReadsIntegers_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<qint64>("result");

    QTest::newRow("decimal") << QByteArray("K=1000000") << qint64(1000000);
    QTest::newRow("negative") << QByteArray("K=-25") << qint64(-25);
    QTest::newRow("blanks around") << QByteArray("K =  42  ") << qint64(42);
    QTest::newRow("0x") << QByteArray("K=0x1F") << qint64(31);
    QTest::newRow("0X lower digits") << QByteArray("K=0Xff") << qint64(255);
    QTest::newRow("$") << QByteArray("K=$F4240") << qint64(1000000);
    QTest::newRow("64-bit limit") << QByteArray("K=-9223372036854775808") << qint64(LLONG_MIN);
    QTest::newRow("missing") << QByteArray("J=1") << qint64(-7);
    QTest::newRow("empty") << QByteArray("K=") << qint64(-7);
    QTest::newRow("not a number") << QByteArray("K=abc") << qint64(-7);
    QTest::newRow("trailing text") << QByteArray("K=12px") << qint64(-7);
    QTest::newRow("prefix only") << QByteArray("K=0x") << qint64(-7);
    QTest::newRow("hex digits without prefix") << QByteArray("K=1F") << qint64(-7);
    QTest::newRow("blank inside") << QByteArray("K=1 000") << qint64(-7);
    QTest::newRow("too large") << QByteArray("K=9223372036854775808") << qint64(-7);
}

void TestIni::ReadsIntegers()
{
    QFETCH(QByteArray, value);
    QFETCH(qint64, result);
    QCOMPARE(TIniFile::FromBytes("[S]\n" + value + "\n").ReadInteger("s", "k", -7), result);
}

void TestIni::DecodesText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("ASCII") << QByteArray("Talyn v1") << QStringLiteral("Talyn v1");
    QTest::newRow("UTF-8") << QByteArray("\xD0\x98\xD0\xBC\xD1\x8F \xD1\x91") << QStringLiteral("Имя ё");
    QTest::newRow("Windows-1251") << QByteArray("\xC8\xEC\xFF \xB8") << QStringLiteral("Имя ё");
    QTest::newRow("Windows-1251 that starts like UTF-8")
        << QByteArray("\xD0\xC7 \xCE\xD0\xC2\xC5\xCA\xD1") << QStringLiteral("РЗ ОРВЕКС");
}

void TestIni::DecodesText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(DecodeText(bytes), text);
    QCOMPARE(TIniFile::FromBytes("[S]\nK=" + bytes + "\n").ReadString("S", "K"), text);
}

// Each row: the file before, the key written, and the whole file after.
void TestIni::WritesOneLine_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    const QByteArray settings = "; Talyn settings\n"
                                "[Window]\n"
                                "  left = 5 ; kept?\n"
                                "Top=1\n"
                                "Extra=x, y\n"
                                "\n"
                                "[PARAMS]\n"
                                "BOAD=$F4240\n"
                                "LAST_NAME=C:\\FLASH\\a.fwp\n";
    QByteArray replaced = settings;
    replaced.replace("  left = 5 ; kept?", "Left=640");
    QTest::newRow("existing key: only its line changes")
        << settings << QByteArray("WINDOW") << QByteArray("Left") << QStringLiteral("640") << replaced;
    QByteArray added = settings;
    added.replace("Extra=x, y\n", "Extra=x, y\nWidth=422\n");
    QTest::newRow("new key after the last line of its section")
        << settings << QByteArray("Window") << QByteArray("Width") << QStringLiteral("422") << added;
    QTest::newRow("new key in the last section")
        << settings << QByteArray("PARAMS") << QByteArray("PORT") << QStringLiteral("COM3")
        << settings + "PORT=COM3\n";
    QTest::newRow("new section at the end")
        << settings << QByteArray("New") << QByteArray("K") << QStringLiteral("v") << settings + "[New]\nK=v\n";
    QTest::newRow("empty value") << QByteArray("[PARAMS]\nPORT=COM1\n") << QByteArray("PARAMS")
                                 << QByteArray("PORT") << QString() << QByteArray("[PARAMS]\nPORT=\n");
    QTest::newRow("no line end at the end, new key")
        << QByteArray("[A]\nK=1") << QByteArray("A") << QByteArray("J") << QStringLiteral("2")
        << QByteArray("[A]\nK=1\nJ=2\n");
    QTest::newRow("no line end at the end, new section")
        << QByteArray("[A]\nK=1") << QByteArray("B") << QByteArray("J") << QStringLiteral("2")
        << QByteArray("[A]\nK=1\n[B]\nJ=2\n");
    QTest::newRow("last line ends in a lone CR, new key")
        << QByteArray("[A]\r\nK=1\r") << QByteArray("A") << QByteArray("J") << QStringLiteral("2")
        << QByteArray("[A]\r\nK=1\r\nJ=2\r\n");
    QTest::newRow("last line ends in a lone CR, new section")
        << QByteArray("[A]\r\nK=1\r") << QByteArray("B") << QByteArray("J") << QStringLiteral("2")
        << QByteArray("[A]\r\nK=1\r\n[B]\r\nJ=2\r\n");
    QTest::newRow("header only, before the next section")
        << QByteArray("[A]\n[B]\nK=1\n") << QByteArray("A") << QByteArray("K") << QStringLiteral("2")
        << QByteArray("[A]\nK=2\n[B]\nK=1\n");
    QTest::newRow("CR LF file stays CR LF")
        << QByteArray("[A]\r\nK=1\r\n\r\n[B]\r\n") << QByteArray("A") << QByteArray("J") << QStringLiteral("2")
        << QByteArray("[A]\r\nK=1\r\nJ=2\r\n\r\n[B]\r\n");
    QTest::newRow("CR LF file, replaced line keeps its line end")
        << QByteArray("[A]\r\nK=1\r\n") << QByteArray("A") << QByteArray("K") << QStringLiteral("22")
        << QByteArray("[A]\r\nK=22\r\n");
    // A file with no line end yet takes the system's.
    const QByteArray eol = NativeLineEnd();
    QTest::newRow("empty file") << QByteArray() << QByteArray("PARAMS") << QByteArray("PORT") << QString()
                                << "[PARAMS]" + eol + "PORT=" + eol;
    QTest::newRow("only the first of two sections")
        << QByteArray("[A]\nK=1\n[A]\nK=1\n") << QByteArray("A") << QByteArray("K") << QStringLiteral("2")
        << QByteArray("[A]\nK=2\n[A]\nK=1\n");
    QTest::newRow("comment that looks like the key stays")
        << QByteArray("[A]\n;K=1\n") << QByteArray("A") << QByteArray("K") << QStringLiteral("2")
        << QByteArray("[A]\n;K=1\nK=2\n");
    QTest::newRow("non-ASCII value written as UTF-8")
        << QByteArray("[A]\n") << QByteArray("A") << QByteArray("K") << QStringLiteral("Порт")
        << QByteArray("[A]\nK=\xD0\x9F\xD0\xBE\xD1\x80\xD1\x82\n");
    QTest::newRow("line end inside a value is dropped")
        << QByteArray("[A]\n") << QByteArray("A") << QByteArray("K") << QStringLiteral("a\r\n[B]")
        << QByteArray("[A]\nK=a[B]\n");
}

void TestIni::WritesOneLine()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);

    TIniFile ini = TIniFile::FromBytes(before);
    const QByteArray otherBefore = ini.ReadBytes("A", "K", "none");
    ini.WriteString(section, key, value);
    QCOMPARE(ini.Text(), after);
    QCOMPARE(ini.ReadString(section, key, QStringLiteral("DEF")), value.remove('\r').remove('\n'));
    if (key != "K") QCOMPARE(ini.ReadBytes("A", "K", "none"), otherBefore);  // another key keeps its value
}

void TestIni::SavesAndReadsBackFromDisk()
{
    QTemporaryDir dir;
    const QByteArray text = "[Window]\r\nLeft=1\r\n; note\r\n";
    const QString path = WriteFile(dir.filePath(QStringLiteral("talyn.INI")), text);
    TIniFile ini(path);
    QCOMPARE(ini.Text(), text);
    ini.WriteInteger("Window", "Left", -12);
    ini.WriteInteger("Window", "Top", 300);
    QVERIFY(ini.Save());

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("[Window]\r\nLeft=-12\r\n; note\r\nTop=300\r\n"));
    QCOMPARE(TIniFile(path).ReadInteger("window", "top", 0), qint64(300));
}

void TestIni::MissingFileReadsEmptyAndSaveCreatesIt()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.INI"));
    TIniFile ini(path);
    QCOMPARE(ini.ReadString("A", "K", QStringLiteral("DEF")), QStringLiteral("DEF"));
    QVERIFY(!QFile::exists(path));
    ini.WriteString("A", "K", QStringLiteral("v"));
    QVERIFY(ini.Save());
    QCOMPARE(TIniFile(path).Text(), "[A]" + NativeLineEnd() + "K=v" + NativeLineEnd());
}

void TestIni::SaveFailsWithoutFolder()
{
    QTemporaryDir dir;
    TIniFile ini(dir.filePath(QStringLiteral("no/such/folder/x.INI")));
    ini.WriteString("A", "K", QStringLiteral("v"));
    QVERIFY(!ini.Save());
}

// Every header and key line, by the reads' own rules, with its line number:
// "S:" a header, "S.K=V" a key; each followed by "@LINE".
void TestIni::ListsEntriesWithTheirLines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("keys and headers") << QByteArray("[A]\nk=v\n\n[B]\n x = y z \n")
                                      << QStringList{"A:@1", "A.k=v@2", "B:@4", "B.x=y z@5"};
    QTest::newRow("byte order mark, CR LF") << QByteArray("\xEF\xBB\xBF[A]\r\nk=v\r\n")
                                            << QStringList{"A:@1", "A.k=v@2"};
    QTest::newRow("comments and lines without =") << QByteArray("; [X]\n[A]\n;k=v\nno value\nk=\n")
                                                  << QStringList{"A:@2", "A.k=@5"};
    QTest::newRow("a key before any section, a key twice") << QByteArray("k=1\n[ A ]\nk=2\nK=3\n")
                                                           << QStringList{".k=1@1", "A:@2", "A.k=2@3", "A.K=3@4"};
}

void TestIni::ListsEntriesWithTheirLines()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, entries);
    QStringList listed;
    for (const TIniEntry& entry : TIniFile::FromBytes(text).Entries())
        listed << (entry.Header ? QString::fromUtf8(entry.Section) + QStringLiteral(":")
                                : QString::fromUtf8(entry.Section + '.' + entry.Key + '=' + entry.Value)) +
                      QStringLiteral("@%1").arg(entry.Line);
    QCOMPARE(listed, entries);
}

QTEST_GUILESS_MAIN(TestIni)
#include "tst_ini.moc"
