#pragma once

#include <string>
#include <string_view>

// "= " + fixed-point number + " мм": 18 significant digits, then at most 8
// significant digits and `decimals` places, rounding half away from zero.
// `separator` is the user's regional decimal separator (UTF-8). No sign when
// nothing but zeros is left. From 10^8 mm on, where the fixed form would need
// more than 8 digits before the separator, the number is written with 8
// significant digits and an exponent: "= 1,2345679E+08 мм".
std::string FormatResult(double value, int decimals, std::string_view separator);

// The number of that text alone: "0,100", "1,2345679E+08".
std::string FormatNumber(double value, int decimals, std::string_view separator);
// The text of a number made by FormatNumber: "= 0,100 мм".
std::string ResultText(std::string_view number);
