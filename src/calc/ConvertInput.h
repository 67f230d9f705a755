#pragma once

#include <cstdint>
#include <string_view>

struct ConversionResult
{
    double Value = 0.0;    // meaningful only when Code == 0 and !Overflow
    std::int32_t Code = 0; // 0 = good, else the 1-based position of the first bad character
    bool Overflow = false; // the text is a valid number beyond the range of a double
};

// Converts an input text (UTF-8) to a double. A comma is taken as a decimal
// point. Positions count characters as the user sees them: every Unicode code
// point (and every byte of malformed UTF-8) is one position. The value is the
// correctly rounded double of the text; a number too small for a double gives
// 0 or a subnormal without error, one too large sets Overflow.
ConversionResult ConvertInput(std::string_view utf8Text);
