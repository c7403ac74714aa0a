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

QByteArray BytesToHex(const uint8_t* data, int count)
{
    if (count <= 0)
        return QByteArray();
    QByteArray text(qsizetype(count) * 2, Qt::Uninitialized);
    char* out = text.data();
    for (int i = 0; i < count; ++i) {
        const char* pair = HexTable.Pairs[data[i]];
        *out++ = pair[0];
        *out++ = pair[1];
    }
    return text;
}

bool HexToBytes(const QByteArray& reply, QByteArray& bytes)
{
    bytes.clear();
    if (reply.size() % 2 != 0)
        return false;
    bytes.reserve(reply.size() / 2);
    for (qsizetype i = 0; i < reply.size(); i += 2) {
        const int high = HexDigitValue(reply.at(i));
        const int low = HexDigitValue(reply.at(i + 1));
        if (high < 0 || low < 0)
            return false;
        bytes.append(char(high << 4 | low));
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
