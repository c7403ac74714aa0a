#include "link/HexCodec.h"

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
    for (qsizetype i = 0; i < bytes.size(); ++i, in += 2) {
        const int high = HexDigitValue(in[0]);
        const int low = HexDigitValue(in[1]);
        if (high < 0 || low < 0) {
            bytes.truncate(i);
            return false;
        }
        out[i] = char(high << 4 | low);
    }
    return true;
}

uint8_t SumBytes(const uint8_t* data, int count)
{
    uint8_t sum = 0xAA;
    for (int i = 0; i < count; ++i)
        sum = uint8_t(sum + data[i]);
    return sum;
}
