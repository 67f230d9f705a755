#pragma once

#include <string>
#include <string_view>

// "= " + fixed-point number + " мм": 18 significant digits, then at most 8
// significant digits and `decimals` places, rounding half away from zero.
// `separator` is the user's regional decimal separator (UTF-8).
std::string FormatResult(double value, int decimals, std::string_view separator);
