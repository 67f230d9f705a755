/*
 * Writes a double as its shortest round-trip decimal, trying fixed notation first and turning to
 * ExponentForm when that comes out too long.
 */
#include "calc/PlainNumber.h"

#include <charconv>
#include <cmath>

namespace {

constexpr std::size_t kLongestPlain = 24;

std::string WithSeparator(std::string_view text, std::string_view separator)
{
    std::string written;
    for (const char c : text) {
        if (c == '.')
            written.append(separator);
        else
            written += c;
    }
    return written;
}

// "1.5e+300" → "1,5E+300".
std::string ExponentForm(double value, std::string_view separator)
{
    char buffer[64];
    // to_chars writes no terminating zero, so the returned pointer marks the end of the text.
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    std::string text(buffer, end);
    const std::size_t e = text.find('e');
    if (e != std::string::npos)
        text[e] = 'E';
    return WithSeparator(text, separator);
}

} // namespace

std::string PlainNumber(double value, std::string_view separator)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? "NaN" : (value < 0 ? "-INF" : "INF");
    // Also catches -0.0, which to_chars would write as "-0".
    if (value == 0.0)
        return "0";
    char buffer[400]; // the longest fixed form of a double is 327 characters
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr;
    const std::string_view plain(buffer, static_cast<std::size_t>(end - buffer));
    // The length is taken before the separator goes in, so a separator of several bytes cannot
    // change the choice. 1.5e300 needs 301 digits and goes to ExponentForm.
    if (plain.size() > kLongestPlain)
        return ExponentForm(value, separator);
    return WithSeparator(plain, separator);
}
