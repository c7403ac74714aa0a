// The section image loader: every error line with its line number, the Length
// forms and their ceilings, extended addresses, the end line, 0xFF fill, line
// ends, hex digits that must be decoded exactly or refused, the warnings for
// lines passed over, and the package read once with its headers indexed.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <limits>

#include "TestSupport.h"
#include "package/HexImageLoader.h"
#include "package/SectionImage.h"
#include "package/TPackageFile.h"

namespace {

// One Intel HEX record line, upper-case, with its checksum.
QByteArray Rec(int type, int offset, const QByteArray& data)
{
    QByteArray bytes;
    bytes.append(char(data.size()));
    bytes.append(char(offset >> 8));
    bytes.append(char(offset));
    bytes.append(char(type));
    bytes += data;
    // The checksum makes the low byte of the whole sum zero. For one data byte 11 at offset 0 the
    // bytes 01 00 00 00 11 add up to 0x12, so 0xEE is appended and the line reads ":0100000011EE".
    // The final cast turns a sum of 0 into checksum 00 instead of 0x100.
    uint8_t sum = 0;
    for (char c : bytes) sum = uint8_t(sum + uint8_t(c));
    bytes.append(char(uint8_t(0x100 - sum)));
    // The line ends in a plain LF. Loads() makes its CR LF variant by replacing that LF, and rows
    // that edit a record count on it being the last character.
    return ':' + bytes.toHex().toUpper() + '\n';
}

// Consecutive values, so a byte that lands at the wrong place shows up in the comparison. Data(2,
// 0x26) is the tail of Data(8, 0x20).
QByteArray Data(int count, int first = 0)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i) bytes.append(char(first + i));
    return bytes;
}

QByteArray Hex(const char* text) { return QByteArray::fromHex(text); }

// Count 0, offset 0, type 1, and checksum FF because the sum is 1. The rows below show that this
// line has to match exactly, letter case included.
const QByteArray End = ":00000001FF\n";
// These texts are compared whole, so the two or three leading blanks are part of what is expected.
const QString NotFound = QStringLiteral("  ОШИБКА! Файл FLASH не найден!");
const QString LengthError = QStringLiteral("  ОШИБКА! Ошибка в строке \"Length = ...\"!");
const QString UnexpectedEnd = QStringLiteral("   Ошибка! Непредвиденный конец файла.");
QString Crc(int line) { return QStringLiteral("  Ошибка CRC в строке %1").arg(line); }
QString HexData(int line) { return QStringLiteral("  Ошибка в HEX данных строки %1").arg(line); }
// The address comes in as text rather than as a number, so each row spells out the exact digits:
// upper case and without leading zeros.
QString Address(const char* hex, int line)
{
    return QStringLiteral("   Ошибка адреса %1 в строке %2").arg(QLatin1String(hex)).arg(line);
}
QString DataLength(int line) { return QStringLiteral("   Ошибка длины данных в строке %1").arg(line); }
QString Type(int line) { return QStringLiteral("   Ошибка типа данных в строке %1").arg(line); }

}  // namespace

class TestSectionImage : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object. Write() uses one path in it for every package, so a test
    // must be finished with one file before it writes the next.
    QTemporaryDir Dir;

    QString Write(const QByteArray& bytes) { return WriteFile(Dir.filePath(QStringLiteral("package.fwp")), bytes); }
    // Reads the package file as an open does, then loads the section from it.
    static int LoadFromFile(const QString& path, const QString& section, VAR_ARRAY& image, TOperatorView& view,
                            int32_t maxLength = std::numeric_limits<int32_t>::max())
    {
        TPackageFile package;
        package.Read(path);
        return LoadSectionImage(package, section, image, view, maxLength);
    }

private slots:
    void Loads_data();
    void Loads();
    void ExtendedAddresses_data();
    void ExtendedAddresses();
    void FileThatCannotBeOpened();
    void FileThatIsNotRegular_data();
    void FileThatIsNotRegular();
    void LengthOutsideItsCeiling_data();
    void LengthOutsideItsCeiling();
    void ImageIsResizedAndRefilled();
    void VeryLongLineBeforeTheSection();
    void SectionsPresent_data();
    void SectionsPresent();
    void Warnings_data();
    void Warnings();
    void WarningsBeyondTheKeptOnesAreCounted();
};

// Each row: the package text (LF line ends), the section, the result, the one
// log line (empty on success) and, on success, the whole image.
void TestSectionImage::Loads_data()
{
    // Each row must stream its values in this order and with exactly these types. A bare string
    // literal is stored as a QString, which suits the section column. The file and image columns
    // need a real QByteArray, hence the explicit wrapping where a row has nothing else to make it
    // one.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QByteArray>("image");

    const QByteArray head = "[CORE]\nLength=16\n";
    const QByteArray ff16(16, char(0xFF));

    QTest::newRow("sixteen bytes at 0") << head + Rec(0, 0, Data(16)) + End << "CORE" << 16 << QString() << Data(16);
    QTest::newRow("eight bytes at 4, rest 0xFF")
        << head + Rec(0, 4, Data(8, 0x40)) + End << "CORE" << 16 << QString()
        << QByteArray(4, char(0xFF)) + Data(8, 0x40) + QByteArray(4, char(0xFF));
    QTest::newRow("no records, all 0xFF") << head + End << "CORE" << 16 << QString() << ff16;
    QTest::newRow("length 0, no data") << "[CORE]\nLength=0\n" + End << "CORE" << 0 << QString() << QByteArray();
    QTest::newRow("media section name") << "[FLASH2C]\nLength=2\n" + Rec(0, 0, Hex("A55A")) + End << "FLASH2C" << 2
                                        << QString() << Hex("A55A");
    // Bytes 20 to 27 fill addresses 0 to 7, then EE EE replaces addresses 4 and 5. This leaves 20
    // 21 22 23 EE EE 26 27, followed by the 10 to 17 that was loaded first at address 8.
    QTest::newRow("records in any order, later wins")
        << head + Rec(0, 8, Data(8, 0x10)) + Rec(0, 0, Data(8, 0x20)) + Rec(0, 4, Hex("EEEE")) + End << "CORE" << 16
        << QString() << Data(4, 0x20) + Hex("EEEE") + Data(2, 0x26) + Data(8, 0x10);
    QTest::newRow("record ending at the last byte") << head + Rec(0, 15, Hex("77")) + End << "CORE" << 16 << QString()
                                                    << QByteArray(15, char(0xFF)) + Hex("77");
    // 15 + 2 = 17 is beyond 16. The message names the start address of the record, F, not the
    // first byte that does not fit.
    QTest::newRow("record one byte past the end")
        << head + Rec(0, 15, Hex("7777")) + End << "CORE" << -1 << Address("F", 3) << QByteArray();
    QTest::newRow("address shown in upper case")
        << "[CORE]\nLength=255\n" + Rec(0, 0xFF, Hex("01")) + End << "CORE" << -1 << Address("FF", 3)
        << QByteArray();
    // The bound is start plus count against the length: 16 + 0 is still within 16, so an empty
    // record may sit right at the end. In the next row 17 is not, and is reported as hex 11.
    QTest::newRow("empty record at the end passes") << head + Rec(0, 16, QByteArray()) + End << "CORE" << 16
                                                    << QString() << ff16;
    QTest::newRow("empty record past the end") << head + Rec(0, 17, QByteArray()) + End << "CORE" << -1
                                               << Address("11", 3) << QByteArray();
    // Offset 0xFFFE is 65534, so the four bytes take addresses 65534 to 65537 and cross 65536.
    // Wrapping the offset at 16 bits would put the last two at addresses 0 and 1.
    QTest::newRow("no wrap at 64 KiB within a record")
        << "[CORE]\nLength=65540\n" + Rec(0, 0xFFFE, Data(4)) + End << "CORE" << 65540 << QString()
        << QByteArray(65534, char(0xFF)) + Data(4) + QByteArray(2, char(0xFF));
    // The base 0xFFFF0000 plus offset 0xFFFF gives 0xFFFFFFFF, and two more bytes end at
    // 0x100000001. Computed in 32 bits that end would be 1, which would seem to fit into 16 bytes.
    QTest::newRow("exact sum of base and offset, no 32-bit wrap")
        << head + Rec(4, 0, Hex("FFFF")) + Rec(0, 0xFFFF, Hex("0102")) + End << "CORE" << -1
        << Address("FFFFFFFF", 4) << QByteArray();

    // The Length line.
    for (const char* length : {"Length=1024", "Length = 1024", "Length = $400", "Length=0x400", "Length=0X400",
                               "Length=x400", "Length=X400", "Length=   +1024", "  Length=1024"}) {
        // Every spelling means 1024. The record fills addresses 1020 to 1023, so a smaller length
        // would be an address error and a larger one would change the image size.
        QTest::newRow(length) << "[CORE]\n" + QByteArray(length) + "\n" + Rec(0, 1020, Data(4)) + End << "CORE"
                              << 1024 << QString() << QByteArray(1020, char(0xFF)) + Data(4);
    }
    // The word only has to occur in the line, not to start it, but its case counts: in the next
    // row "length=16" is passed over and the search runs to the end of the file.
    QTest::newRow("DataLength = 16 is a Length line") << "[CORE]\nDataLength = 16\n" + End << "CORE" << 16
                                                      << QString() << ff16;
    QTest::newRow("lower-case length is not") << "[CORE]\nlength=16\n" + End << "CORE" << -1 << UnexpectedEnd
                                              << QByteArray();
    // Each of these is recognised as a Length line and then refused, not skipped. Among them are a
    // blank after the number, no "=", a tab before the digits, a prefix without digits, and
    // 2147483648, which is one more than a signed 32-bit number holds.
    for (const char* bad : {"Length = 1024 ", "Length =   ", "Length 1024", "Length=\t1024", "Length=2147483648",
                            "Length=12ab", "Length=$", "Length=0x", "Length=--1", "Length=1,024"})
        QTest::newRow(bad) << "[CORE]\n" + QByteArray(bad) + "\n" + End << "CORE" << -1 << LengthError
                           << QByteArray();
    // What follows the first "=" is "16=16", and that is not a number.
    QTest::newRow("the first = splits") << "[CORE]\nLength=16=16\n" + End << "CORE" << -1 << LengthError
                                        << QByteArray();
    // Until the Length line is found there is no image to write to, so the AA is passed over and
    // address 0 keeps its 0xFF.
    QTest::newRow("records before the Length line are not loaded")
        << "[CORE]\n" + Rec(0, 0, Hex("AA")) + "Length=4\n" + End << "CORE" << 4 << QString()
        << QByteArray(4, char(0xFF));

    // The header line.
    QTest::newRow("no header") << head + End << "FLASH34" << -1 << NotFound << QByteArray();
    QTest::newRow("header with a trailing blank") << "[CORE] \nLength=16\n" + End << "CORE" << -1 << NotFound
                                                  << QByteArray();
    QTest::newRow("header in lower case") << "[core]\nLength=16\n" + End << "CORE" << -1 << NotFound << QByteArray();
    // A header with nothing after it counts as not found, whether or not its line ends in LF.
    QTest::newRow("header is the last line") << QByteArray("[COMMON]\nVERS=1\n[CORE]\n") << "CORE" << -1 << NotFound
                                             << QByteArray();
    QTest::newRow("header is the last line, no LF") << QByteArray("[CORE]") << "CORE" << -1 << NotFound
                                                    << QByteArray();
    QTest::newRow("the first header is used")
        << head + Rec(0, 0, Hex("11")) + End + head + Rec(0, 0, Hex("22")) + End << "CORE" << 16 << QString()
        << Hex("11") + QByteArray(15, char(0xFF));
    // While the Length line is being looked for, the end line has no meaning either. It is passed
    // over like the record, so the error is the unexpected end of the file.
    QTest::newRow("header without a Length line") << "[CORE]\n" + Rec(0, 0, Hex("11")) + End << "CORE" << -1
                                                  << UnexpectedEnd << QByteArray();

    // The end line.
    QTest::newRow("no end line") << head + Rec(0, 0, Hex("11")) << "CORE" << -1 << UnexpectedEnd << QByteArray();
    QTest::newRow("end line without LF") << head + ":00000001FF" << "CORE" << 16 << QString() << ff16;
    // A line that differs from the exact end line is handled as an ordinary record, and type 01 is
    // not accepted there. That is why this row and the next two give a type error.
    QTest::newRow("end line in lower case") << head + ":00000001ff\n" << "CORE" << -1 << Type(3) << QByteArray();
    QTest::newRow("end line with a trailing blank") << head + ":00000001FF \n" << "CORE" << -1 << Type(3)
                                                    << QByteArray();
    QTest::newRow("end record with data") << head + Rec(1, 0, Hex("00")) << "CORE" << -1 << Type(3) << QByteArray();
    // The header and Length line of the next section are passed over, so its 22 lands at address 1
    // of CORE and its end line closes the load. The load succeeds; Warnings() checks that such a
    // case is at least told.
    QTest::newRow("missing end line runs into the next section")
        << head + Rec(0, 0, Hex("11")) + "[FLASH2C]\nLength=16\n" + Rec(0, 1, Hex("22")) + End << "CORE" << 16
        << QString() << Hex("1122") + QByteArray(14, char(0xFF));

    // Lines that are passed over.
    QTest::newRow("short and foreign lines are passed over")
        << head + "\n:0000\nNAME=a long line of text\n" + Rec(0, 0, Hex("11")) + End << "CORE" << 16 << QString()
        << Hex("11") + QByteArray(15, char(0xFF));
    // Only a colon in the first column makes a record, so the 11 is not loaded and the image stays
    // all 0xFF.
    QTest::newRow("blank before the colon") << head + " " + Rec(0, 0, Hex("11")) + End << "CORE" << 16 << QString()
                                            << ff16;

    // Record errors and their line numbers, counted from the file's first line.
    const QByteArray common = "[COMMON]\nVERS=1\n";
    QByteArray badSum = Rec(0, 0, Hex("11"));
    // The last character is the LF, so this is the second checksum digit: EE becomes E0.
    badSum[badSum.size() - 2] = '0';
    QTest::newRow("checksum error in line 5") << common + head + badSum + End << "CORE" << -1 << Crc(5)
                                              << QByteArray();
    QTest::newRow("type 03") << head + Rec(3, 0, Hex("00001000")) + End << "CORE" << -1 << Type(3) << QByteArray();
    QTest::newRow("type 05") << common + head + Rec(5, 0, Hex("00001000")) + End << "CORE" << -1 << Type(5)
                             << QByteArray();
    QTest::newRow("extended linear address of 3 bytes")
        << head + Rec(0, 0, Hex("11")) + Rec(4, 0, Hex("000000")) + End << "CORE" << -1 << DataLength(4)
        << QByteArray();
    QTest::newRow("extended segment address of 1 byte") << head + Rec(2, 0, Hex("00")) + End << "CORE" << -1
                                                        << DataLength(3) << QByteArray();

    // Hex digits: decoded exactly in either case; anything else refused.
    QTest::newRow("lower-case record gives its exact bytes")
        << head + Rec(0, 0, Hex("ABCDEFFA0B1C")).toLower() + End << "CORE" << 16 << QString()
        << Hex("ABCDEFFA0B1C") + QByteArray(10, char(0xFF));
    // Without the LF the positions are: 0 the colon, 1 and 2 the count, 3 to 6 the offset, 7 and 8
    // the type, 9 to 12 the data, 13 and 14 the checksum. The table below puts one stray character
    // into each of these fields.
    const QByteArray good = Rec(0, 0, Hex("3132")).chopped(1);  // ":020000003132" + checksum
    const struct {
        const char* name;
        int position;
        char stray;
    } strays[] = {{"stray in count", 2, 'G'},    {"stray in offset", 4, ' '}, {"stray in type", 8, 'x'},
                  {"stray in data", 10, 'g'},    {"stray in checksum", 14, '#'},
                  {"stray colon in data", 11, ':'}};
    for (const auto& s : strays) {
        QByteArray line = good;
        line[s.position] = s.stray;
        // The bad digit has to be reported as HEX data, ahead of the checksum, type or length
        // errors that a guessed value could lead to.
        QTest::newRow(s.name) << common + head + line + "\n" + End << "CORE" << -1 << HexData(5) << QByteArray();
    }
    // Twelve characters remain, while a count of 2 needs 15: the colon, eight digits of header,
    // four of data and two of checksum.
    QTest::newRow("line shorter than its count") << head + good.left(12) + "\n" + End << "CORE" << -1 << HexData(3)
                                                 << QByteArray();
    // A count of FF needs 521 characters and the line has 29, so the loader has to compare the
    // count with the line before it takes digits from it.
    QTest::newRow("count far beyond the line") << head + ":FF000000" + QByteArray(20, '0') + "\n" + End << "CORE"
                                               << -1 << HexData(3) << QByteArray();
    QTest::newRow("characters after the checksum are ignored")
        << head + good + " ; note\n" + End << "CORE" << 16 << QString() << Hex("3132") + QByteArray(14, char(0xFF));

    // Line ends.
    QTest::newRow("CR inside a line is dropped")
        << head + Rec(0, 0, Hex("1122")).insert(5, '\r') + End << "CORE" << 16 << QString()
        << Hex("1122") + QByteArray(14, char(0xFF));
    QTest::newRow("SUB ends the file after the end line") << head + End + "\x1A" + "[CORE]\n" << "CORE" << 16
                                                          << QString() << ff16;
    QTest::newRow("SUB ends the file before the end line") << head + Rec(0, 0, Hex("11")) + "\x1A" + End << "CORE"
                                                           << -1 << UnexpectedEnd << QByteArray();
    // The SUB leaves ":02000000" as the last line. The outcome is the unexpected end, not an error
    // in that line's digits.
    QTest::newRow("SUB cuts a record line") << head + Rec(0, 0, Hex("1122")).insert(9, '\x1A') << "CORE" << -1
                                            << UnexpectedEnd << QByteArray();
    // The file ends right after the header line, so this is the same case as a header on the last
    // line.
    QTest::newRow("SUB after the header") << QByteArray("[CORE]\n\x1ALength=16\n") + End << "CORE" << -1
                                          << NotFound << QByteArray();
}

// Every row is loaded from a real file with LF line ends and from one with CR
// LF line ends, with the same outcome.
void TestSectionImage::Loads()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(int, result);
    QFETCH(QString, line);
    QFETCH(QByteArray, image);

    QByteArray crlf = file;
    crlf.replace("\n", "\r\n");
    for (const QByteArray& text : {file, crlf}) {
        TRecordingView view;
        VAR_ARRAY loaded;
        QCOMPARE(LoadFromFile(Write(text), section, loaded, view), result);
        QCOMPARE(view.Lines, line.isEmpty() ? QStringList() : QStringList{line});
        if (result >= 0) QCOMPARE(QByteArray(reinterpret_cast<const char*>(loaded.data()), qsizetype(loaded.size())), image);
    }
}

void TestSectionImage::ExtendedAddresses_data()
{
    QTest::addColumn<QByteArray>("records");
    QTest::addColumn<int>("position");

    // Linear 0001 is shifted by 16 bits: 0x10000 + 0x10 = 65552. Segment 1000 in the next row is
    // shifted by 4 bits and gives the same base; segment 0001 gives just 16.
    QTest::newRow("linear 0001, offset 0010") << Rec(4, 0, Hex("0001")) + Rec(0, 0x10, Hex("A1B2")) << 65552;
    QTest::newRow("segment 1000, offset 0010") << Rec(2, 0, Hex("1000")) + Rec(0, 0x10, Hex("A1B2")) << 65552;
    QTest::newRow("segment 0001, offset 0000") << Rec(2, 0, Hex("0001")) + Rec(0, 0, Hex("A1B2")) << 16;
    // The second base takes the place of the first. If bases were added up, the bytes would be at
    // 65568 instead of 32.
    QTest::newRow("base replaced by the next record")
        << Rec(4, 0, Hex("0001")) + Rec(4, 0, Hex("0000")) + Rec(0, 0x20, Hex("A1B2")) << 32;
    QTest::newRow("offset of the extended record is ignored")
        << Rec(4, 0x1234, Hex("0001")) + Rec(0, 0x10, Hex("A1B2")) << 65552;
}

void TestSectionImage::ExtendedAddresses()
{
    QFETCH(QByteArray, records);
    QFETCH(int, position);

    TRecordingView view;
    VAR_ARRAY image;
    QCOMPARE(LoadFromFile(Write("[CORE]\nLength=70000\n" + records + End), QStringLiteral("CORE"), image, view),
             70000);
    QVERIFY(view.Lines.isEmpty());
    QCOMPARE(int(image.at(size_t(position))), 0xA1);
    QCOMPARE(int(image.at(size_t(position) + 1)), 0xB2);
    QCOMPARE(int(std::count(image.begin(), image.end(), 0xFF)), 70000 - 2);
}

void TestSectionImage::FileThatCannotBeOpened()
{
    for (const QString& path : {Dir.filePath(QStringLiteral("missing.fwp")), Dir.path()}) {
        TRecordingView view;
        VAR_ARRAY image{1, 2, 3};
        QCOMPARE(LoadFromFile(path, QStringLiteral("CORE"), image, view), -1);
        QCOMPARE(view.Lines, QStringList{QStringLiteral("  ОШИБКА! Не могу открыть файл!")});
        QCOMPARE(image.size(), size_t(3));
    }
}

// A FIFO that nobody writes, a device that never ends, a folder: refused at
// once with the open error, never read; the image is left as it was.
void TestSectionImage::FileThatIsNotRegular_data() { AddNotRegularFileRows(); }

void TestSectionImage::FileThatIsNotRegular()
{
    QFETCH(QString, kind);
    const QString path = NotRegularFilePath(kind, Dir.path());
    TRecordingView view;
    VAR_ARRAY image{1, 2, 3};
    int result = 0;
    TPackageFile package;
    QVERIFY(FinishesWithoutFifoWriter(path, 10000, [&] {
        result = LoadFromFile(path, QStringLiteral("CORE"), image, view);
        package.Read(path);
    }));
    QCOMPARE(result, -1);
    QCOMPARE(view.Lines, QStringList{QStringLiteral("  ОШИБКА! Не могу открыть файл!")});
    QCOMPARE(image, (VAR_ARRAY{1, 2, 3}));
    QVERIFY(package.State() == TPackageFile::TState::NotRegular);
    QVERIFY(package.Bytes().isEmpty());
}

// Each row: the Length line, the ceiling and the result. A length outside
// [0, ceiling] is the Length line error, found before the image is sized: the
// image keeps what it held, and no file stays open.
void TestSectionImage::LengthOutsideItsCeiling_data()
{
    QTest::addColumn<QByteArray>("length");
    QTest::addColumn<int>("ceiling");
    QTest::addColumn<int>("result");

    // The largest ceiling there is, so the rows that use it can fail only at the lower bound.
    const int none = std::numeric_limits<int32_t>::max();
    QTest::newRow("-1") << QByteArray("Length=-1") << none << -1;
    // The sign stands before the $ prefix. The value is the smallest signed 32-bit number, so it
    // is refused for being negative and not for overflowing.
    QTest::newRow("-$80000000") << QByteArray("Length=-$80000000") << none << -1;
    // The number itself is valid, and only the ceiling refuses it. Sizing the image first would
    // ask for almost 2 GiB.
    QTest::newRow("$7FFFFFFF above 1 MiB") << QByteArray("Length=$7FFFFFFF") << (1 << 20) << -1;
    QTest::newRow("one byte above") << QByteArray("Length=4097") << 4096 << -1;
    QTest::newRow("at the ceiling") << QByteArray("Length=4096") << 4096 << 4096;
    QTest::newRow("0 with ceiling 0") << QByteArray("Length=0") << 0 << 0;
    QTest::newRow("1 with ceiling 0") << QByteArray("Length=1") << 0 << -1;
}

void TestSectionImage::LengthOutsideItsCeiling()
{
    QFETCH(QByteArray, length);
    QFETCH(int, ceiling);
    QFETCH(int, result);

    const QByteArray text = "[COMMON]\nVERS=1\n[CORE]\n" + length + "\n" + End;
    const QString path = Write(text);
    const auto openFiles = [] { return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files).size(); };
    const qsizetype before = openFiles();
    TRecordingView view;
    VAR_ARRAY image{1, 2, 3};
    QCOMPARE(LoadFromFile(path, QStringLiteral("CORE"), image, view, ceiling), result);
    QCOMPARE(openFiles(), before);
    if (result < 0) {
        QCOMPARE(view.Lines, QStringList{LengthError});
        QCOMPARE(image, (VAR_ARRAY{1, 2, 3}));
    } else {
        QVERIFY(view.Lines.isEmpty());
        QCOMPARE(image, VAR_ARRAY(size_t(result), 0xFF));
    }
}

void TestSectionImage::ImageIsResizedAndRefilled()
{
    TRecordingView view;
    VAR_ARRAY image(100, 0x00);
    QCOMPARE(LoadFromFile(Write("[CORE]\nLength=4\n" + Rec(0, 1, Hex("55")) + End), QStringLiteral("CORE"),
                          image, view),
             4);
    QCOMPARE(image, (VAR_ARRAY{0xFF, 0x55, 0xFF, 0xFF}));
}

void TestSectionImage::VeryLongLineBeforeTheSection()
{
    const QByteArray text = "NOTE=" + QByteArray(700 * 1024, 'x') + "\r\n[CORE]\r\nLength=2\r\n" +
                            Rec(0, 0, Hex("ABCD")).replace("\n", "\r\n") + End;
    TRecordingView view;
    VAR_ARRAY image;
    QCOMPARE(LoadFromFile(Write(text), QStringLiteral("CORE"), image, view), 2);
    QCOMPARE(image, (VAR_ARRAY{0xAB, 0xCD}));
}

// Each row: the package text, a section, and the line of its header as the
// loader finds it (0: none). A header is "[NAME]" exactly, CRs dropped; the
// first one counts; nothing after a SUB is read.
void TestSectionImage::SectionsPresent_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<int>("line");

    const QByteArray text = "[COMMON]\nVERS=1\n[FLASH3C]\n[CORE] \n[flash2c]\n[FLASH34]\nLength=1\n";
    QTest::newRow("present") << text << "FLASH34" << 6;
    QTest::newRow("present, no Length after it") << text << "FLASH3C" << 3;
    QTest::newRow("trailing blank") << text << "CORE" << 0;
    QTest::newRow("lower case") << text << "FLASH2C" << 0;
    QTest::newRow("COMMON is a header too") << text << "COMMON" << 1;
    QTest::newRow("the first of two") << QByteArray("[CORE]\nLength=1\n[CORE]\n") << "CORE" << 1;
    QTest::newRow("CR inside the header line") << QByteArray("x\r\n[CO\rRE]\r\n") << "CORE" << 2;
    // The header is found here although Loads() expects the loader to refuse a header on the last
    // line. Finding one says nothing about whether its section can be loaded.
    QTest::newRow("last line without LF") << QByteArray("a\nb\n[CORE]") << "CORE" << 3;
    QTest::newRow("after a SUB") << QByteArray("a\n\x1A\n[CORE]\n") << "CORE" << 0;
    QTest::newRow("blank in front") << QByteArray(" [CORE]\n") << "CORE" << 0;
    QTest::newRow("CRs before the bracket") << QByteArray("a\n\r\r[CORE]\r\n") << "CORE" << 2;
    // A CR alone does not end a line. It is dropped, which leaves "a[CORE]", and that is not a
    // header.
    QTest::newRow("CR before the bracket, no LF") << QByteArray("a\r[CORE]\n") << "CORE" << 0;
    QTest::newRow("inside a line") << QByteArray("x[CORE]\n[CORE]\n") << "CORE" << 2;
    QTest::newRow("text after the bracket") << QByteArray("[CORE]x\n[CORE\n[CORE]\n") << "CORE" << 3;
    QTest::newRow("CR before the closing bracket") << QByteArray("\n\n[CORE\r]\n") << "CORE" << 3;
    QTest::newRow("empty file") << QByteArray() << "CORE" << 0;
}

void TestSectionImage::SectionsPresent()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(int, line);

    TPackageFile package;
    QVERIFY(package.Read(Write(file)));
    QCOMPARE(package.Bytes(), file);
    QCOMPARE(package.HasSection(section), line > 0);
    const QByteArray name = section.toLatin1();
    const TPackageFile::THeader* header = package.FindHeader(std::string_view(name.constData(), size_t(name.size())));
    QCOMPARE(header ? int(header->Line) : 0, line);

    TPackageFile missing;
    QVERIFY(!missing.Read(Dir.filePath(QStringLiteral("missing.fwp"))));
    QVERIFY(missing.State() == TPackageFile::TState::Missing);
    QVERIFY(!missing.HasSection(section));
}

namespace {
QString Told(const THexWarning& w)
{
    // Indexed by the value of Kind, so the order must follow the enum. A new kind needs its text
    // here, or the index runs past the array.
    const char* kinds[] = {"blank in front", "cut short", "runs past", "header before Length"};
    QString told = QStringLiteral("%1 %2").arg(QLatin1String(kinds[int(w.Kind)])).arg(w.Line);
    // Only the warnings about another section's header carry its name, as in "runs past 6
    // [FLASH2C]".
    if (!w.Header.empty()) told += QLatin1Char(' ') + QString::fromStdString(w.Header);
    return told;
}
}  // namespace

// Each row: the package text and the warnings for section CORE, with the
// line of each. The load itself passes over those lines as before.
void TestSectionImage::Warnings_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("told");

    const QByteArray head = "[COMMON]\nVERS=1\n[CORE]\nLength=16\n";
    const QByteArray rec = Rec(0, 0, Hex("11"));
    QTest::newRow("clean") << head + rec + "\n\n" + End << QStringList();
    QTest::newRow("blank before a record") << head + " " + rec + End << QStringList{"blank in front 5"};
    QTest::newRow("tab before a record") << head + rec + "\t" + rec + End << QStringList{"blank in front 6"};
    QTest::newRow("line of blanks only") << head + "   \n\t\n" + rec + End << QStringList();
    // The colon makes the difference: this line is too short for a record but starts like one. The
    // short text line in the next row has no colon and is passed over without a warning.
    QTest::newRow("record cut short") << head + ":1000000\n" + End << QStringList{"cut short 5"};
    QTest::newRow("short line of text") << head + "note\n" + End << QStringList();
    QTest::newRow("runs past another header")
        << head + rec + "[FLASH2C]\nLength=4\n" + Rec(0, 1, Hex("22")) + End << QStringList{"runs past 6 [FLASH2C]"};
    // The load still goes on and takes the Length line of the other section, which is why the
    // header in between is worth a warning.
    QTest::newRow("no Length before the next header")
        << QByteArray("[CORE]\n[FLASH2C]\nLength=16\n") + rec + End << QStringList{"header before Length 2 [FLASH2C]"};
    QTest::newRow("only the first header before Length")
        << QByteArray("[CORE]\n[A]\n[B]\nLength=16\n") + End << QStringList{"header before Length 2 [A]"};
    QTest::newRow("lines after the end line are not looked at")
        << head + End + " " + rec + "[FLASH2C]\n" << QStringList();
    // There is no end line, so the load fails, yet the warning gathered before that is still
    // handed over.
    QTest::newRow("warnings of a load that fails")
        << head + " " + rec << QStringList{"blank in front 5"};
}

void TestSectionImage::Warnings()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, told);

    TPackageFile package;
    package.SetBytes(QStringLiteral("p.fwp"), file);
    TRecordingView view;
    VAR_ARRAY image;
    THexWarnings warnings;
    LoadSectionImage(package, QStringLiteral("CORE"), image, view, 1 << 20, &warnings);
    QStringList seen;
    for (const THexWarning& w : warnings.List) seen << Told(w);
    QCOMPARE(seen, told);
    QCOMPARE(warnings.Total, (long long)told.size());
}

void TestSectionImage::WarningsBeyondTheKeptOnesAreCounted()
{
    QByteArray text = "[CORE]\nLength=1\n";
    for (int i = 0; i < 30; ++i) text += " :00\n";
    TPackageFile package;
    package.SetBytes(QStringLiteral("p.fwp"), text + End);
    TRecordingView view;
    VAR_ARRAY image;
    THexWarnings warnings;
    QCOMPARE(LoadSectionImage(package, QStringLiteral("CORE"), image, view, 1, &warnings), 1);
    QCOMPARE(warnings.Total, 30LL);
    QCOMPARE(warnings.List.size(), THexWarnings::Kept);
    QCOMPARE(warnings.List.back().Line, (long long)(2 + THexWarnings::Kept));
}

// Runs the slots with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(TestSectionImage)
#include "tst_section_image.moc"
