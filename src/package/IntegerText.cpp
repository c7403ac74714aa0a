#include "package/IntegerText.h"

#include "link/HexCodec.h"

namespace {

// The value of a digit of the given base (10 or 16), or base when it is none.
unsigned DigitValue(char c, unsigned base)
{
    const int digit = HexDigitValue(c);
    return digit >= 0 && unsigned(digit) < base ? unsigned(digit) : base;
}

}  // namespace

bool ConvertInteger(std::string_view text, int64_t minimum, int64_t maximum, int64_t& value)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    unsigned base = 10;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Empty text, a lone sign or a bare "0x" fails here, with value untouched.
    if (i == text.size()) return false;
    // The largest magnitude the sign allows, computed without overflow.
    const uint64_t limit = negative ? (minimum >= 0 ? 0 : uint64_t(-(minimum + 1)) + 1)
                                    : (maximum < 0 ? 0 : uint64_t(maximum));
    uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const unsigned digit = DigitValue(text[i], base);
        if (digit == base) return false;
        // Tested before multiplying, so magnitude cannot wrap: with limit 255, "256" stops at 25 >
        // (255 - 6) / 10 = 24.
        if (digit > limit || magnitude > (limit - digit) / base) return false;
        magnitude = magnitude * base + digit;
    }
    if (negative) {
        if (magnitude == 0) value = 0;
        else value = -int64_t(magnitude - 1) - 1;
        return value >= minimum;
    }
    value = int64_t(magnitude);
    return value <= maximum;
}
