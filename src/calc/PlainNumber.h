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

// An input as the record shows it: the number as it was typed, every digit
// kept ("34,50" stays 34,50, "0,010" stays 0,010), in plain notation with
// `separator` as the decimal sign. An exponent moves the decimal sign and
// adds no digit of its own ("3,45e1" → "34,5", "3455E-2" → "34,55"); a plus
// sign, leading spaces and leading zeros go, and zero has no sign. Where the
// plain form would take more than 24 characters, the typed digits keep their
// exponent ("1,5e300" → "1,5E+300"); a text still longer, or one that is not
// a number of the inputs' grammar, gives PlainNumber(value, separator).
std::string TypedNumber(std::string_view typed, double value, std::string_view separator);
