#pragma once

#include <string>
#include <string_view>

// The number a value of an input stands for, as a record shows it: the
// shortest decimal that reads back as the same double, in plain notation,
// with `separator` (UTF-8) as the decimal sign: 34.5 → "34,5", 1e-7 →
// "0,0000001". Zero has no sign. Only where the plain form would take more
// than 24 characters (no diameter does) is it written with an exponent, as
// the result texts write theirs: "1,5E+300", "2,5E-30".
std::string PlainNumber(double value, std::string_view separator);
