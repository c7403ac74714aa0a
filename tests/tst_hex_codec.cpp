// Hex payloads and their check byte.
#include <QtTest>

#include "link/HexCodec.h"

// Checks the conversion between bytes and hex text in both directions, and the sum and check byte
// computed over a payload. Table rows cover chosen and faulty input, while one test sends all 256
// byte values there and back. The check byte is tied to the sum by one rule: added together they
// give zero in eight bits.
class TstHexCodec : public QObject {
    Q_OBJECT
private slots:
    void Encode_data();
    void Encode();
    void Decode_data();
    void Decode();
    void EveryByteRoundTrips();
    void CheckByteOfPayload_data();
    void CheckByteOfPayload();
};

void TstHexCodec::Encode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("hex");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    // The length is given because the text begins with a zero byte, which would otherwise end it.
    QTest::newRow("upper case, two digits each") << QByteArray("\x00\x0F\xFF", 3) << QByteArray("000FFF");
    QTest::newRow("text") << QByteArray("abc") << QByteArray("616263");
}

void TstHexCodec::Encode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, hex);
    QCOMPARE(BytesToHex(bytes), hex);
    // A negative length must give an empty result.
    QCOMPARE(BytesToHex(reinterpret_cast<const uint8_t*>(bytes.constData()), -1), QByteArray());
}

void TstHexCodec::Decode_data()
{
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("bytes"); // what was decoded, also before a fault
    QTest::newRow("empty") << QByteArray() << true << QByteArray();
    QTest::newRow("odd length") << QByteArray("0") << false << QByteArray();
    // The length is checked before decoding, so even the good pair 41 is not delivered.
    QTest::newRow("odd length, nothing decoded") << QByteArray("414") << false << QByteArray();
    QTest::newRow("lower case") << QByteArray("4a") << true << QByteArray("\x4A");
    QTest::newRow("not a digit") << QByteArray("4G") << false << QByteArray();
    QTest::newRow("zero and FF") << QByteArray("00FF") << true << QByteArray("\x00\xFF", 2);
    // The length is even, so decoding starts: 41 gives A, then the space fails and A remains.
    QTest::newRow("fault after a good pair") << QByteArray("41 4") << false << QByteArray("A");
}

void TstHexCodec::Decode()
{
    QFETCH(QByteArray, hex);
    QFETCH(bool, ok);
    QFETCH(QByteArray, bytes);
    // Old content must be gone even when decoding fails.
    QByteArray decoded("stale");
    QCOMPARE(HexToBytes(hex, decoded), ok);
    QCOMPARE(decoded, bytes);
}

void TstHexCodec::EveryByteRoundTrips()
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    const QByteArray hex = BytesToHex(all);
    QCOMPARE(hex.size(), 512);
    QCOMPARE(hex, hex.toUpper());
    QCOMPARE(hex, all.toHex().toUpper());
    QByteArray back;
    QVERIFY(HexToBytes(hex, back));
    QCOMPARE(back, all);
    QVERIFY(HexToBytes(hex.toLower(), back));
    QCOMPARE(back, all);
}

void TstHexCodec::CheckByteOfPayload_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("sum");
    QTest::addColumn<int>("check");
    QTest::newRow("no bytes") << QByteArray() << 0xAA << 0x56;
    // 0x61 + 0x62 + 0x63 is 0x126; with the start value 0xAA that is 0x1D0, kept as 0xD0, and
    // 0x100 - 0xD0 gives 0x30.
    QTest::newRow("abc") << QByteArray("abc") << 0xD0 << 0x30;
    QTest::newRow("sum wraps to zero") << QByteArray("\x56", 1) << 0x00 << 0x00;
}

void TstHexCodec::CheckByteOfPayload()
{
    QFETCH(QByteArray, payload);
    QFETCH(int, sum);
    QFETCH(int, check);
    const auto* data = reinterpret_cast<const uint8_t*>(payload.constData());
    QCOMPARE(int(SumBytes(data, int(payload.size()))), sum);
    QCOMPARE(int(CheckByte(data, int(payload.size()))), check);
    QCOMPARE(uint8_t(sum + check), uint8_t(0)); // 0xAA + payload + check byte
}

QTEST_GUILESS_MAIN(TstHexCodec)
#include "tst_hex_codec.moc"
