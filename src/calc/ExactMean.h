#pragma once

#include <span>

// The sum of the values divided by divisor, worked out exactly and rounded
// once to the nearest double (a tie to the even one). Infinite when that
// rounding goes beyond the range of a double, and only then; no sum of
// doubles is too large for it. Integer arithmetic only, so every compiler
// gives the same bits. At most 8192 values. A value that is not finite, or a
// divisor below 1, gives the plain sum over divisor instead.
double ExactMean(std::span<const double> values, int divisor);
