#pragma once

#include <cstdint>
#include <string_view>

// Converts the text of a number as the package and the settings file write
// them: leading spaces, an optional "+" or "-", then decimal digits, or
// hexadecimal digits of either case after "$", "x", "X", "0x" or "0X"; nothing
// may follow. False when the text does not convert or the value lies outside
// [minimum, maximum].
bool ConvertInteger(std::string_view text, int64_t minimum, int64_t maximum, int64_t& value);
