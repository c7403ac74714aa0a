#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

// Bytes travel inside command frames as upper-case hex digit pairs. The
// simulator shares these functions to speak the device side.

// Writes the upper-case hex text of count bytes at out (2 * count chars) and
// returns the end of what it wrote; count 0 or negative writes nothing.
char* WriteHex(const uint8_t* data, int count, char* out);
// Upper-case hex text of the bytes; count 0 or negative gives "".
QByteArray BytesToHex(const uint8_t* data, int count);
inline QByteArray BytesToHex(const QByteArray& data)
{
    return BytesToHex(reinterpret_cast<const uint8_t*>(data.constData()), int(data.size()));
}
// Decodes hex text (either case). False on odd length or a non-hex pair;
// bytes then holds what was decoded before the faulty pair.
bool HexToBytes(QByteArrayView reply, QByteArray& bytes);
// 0xAA plus every byte, modulo 256.
uint8_t SumBytes(const uint8_t* data, int count);
// The check byte: 0xAA + payload + check byte == 0 (mod 256).
inline uint8_t CheckByte(const uint8_t* data, int count) { return uint8_t(0u - SumBytes(data, count)); }
// Value of one hex digit of either case, or -1.
constexpr int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
