#include "link/HexCodec.h"

#include "link/Protocol.h"

namespace {
// Two upper-case digits for every byte value, so encoding is one lookup and
// one copy per byte.
struct THexTable {
    char Pairs[256][2];
    constexpr THexTable()
        : Pairs()
    {
        constexpr char digits[] = "0123456789ABCDEF";
        for (int i = 0; i < 256; ++i) {
            Pairs[i][0] = digits[i >> 4];
            Pairs[i][1] = digits[i & 0x0F];
        }
    }
};
constexpr THexTable HexTable;

// The value of every character as a hex digit of either case, or -1.
struct TDigitTable {
    signed char Values[256];
    constexpr TDigitTable()
        : Values()
    {
        for (int c = 0; c < 256; ++c)
            Values[c] = static_cast<signed char>(HexDigitValue(char(c)));
    }
};
constexpr TDigitTable DigitTable;
} // namespace

char* WriteHex(const uint8_t* data, int count, char* out)
{
    for (int i = 0; i < count; ++i) {
        const char* pair = HexTable.Pairs[data[i]];
        *out++ = pair[0];
        *out++ = pair[1];
    }
    return out;
}

QByteArray BytesToHex(const uint8_t* data, int count)
{
    if (count <= 0)
        return QByteArray();
    QByteArray text(qsizetype(count) * 2, Qt::Uninitialized);
    WriteHex(data, count, text.data());
    return text;
}

bool HexToBytes(QByteArrayView reply, QByteArray& bytes)
{
    if (reply.size() % 2 != 0) {
        bytes.truncate(0);
        return false;
    }
    // Sized once and written in place; a faulty pair cuts it to what was
    // decoded before it. The buffer's room is kept for the next reply.
    bytes.resize(reply.size() / 2);
    const char* in = reply.data();
    char* out = bytes.data();
    const qsizetype count = bytes.size();
    for (qsizetype i = 0; i < count; ++i, in += 2) {
        const int high = DigitTable.Values[uint8_t(in[0])];
        const int low = DigitTable.Values[uint8_t(in[1])];
        if ((high | low) < 0) {
            bytes.truncate(i);
            return false;
        }
        out[i] = char(high << 4 | low);
    }
    return true;
}

uint8_t SumBytes(const uint8_t* data, int count)
{
    uint8_t sum = CheckSeed;
    for (int i = 0; i < count; ++i)
        sum = uint8_t(sum + data[i]);
    return sum;
}
