#include "calc/PlainNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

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

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A typed number split as the inputs' grammar reads it.
struct TypedParts
{
    bool Negative = false;
    std::string Whole;          // the digits before the decimal sign
    std::string Fraction;       // after it
    std::int64_t Exponent = 0;  // capped
    std::string ExponentDigits; // as typed
};

std::optional<TypedParts> Split(std::string_view text)
{
    // Beyond this the plain form is never used, and the sum below stays in range.
    constexpr std::int64_t kExponentCap = 100'000;
    TypedParts parts;
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos)
        return std::nullopt;
    if (text[i] == '+' || text[i] == '-')
        parts.Negative = text[i++] == '-';
    while (i < text.size() && IsDigit(text[i]))
        parts.Whole += text[i++];
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
        ++i;
        while (i < text.size() && IsDigit(text[i]))
            parts.Fraction += text[i++];
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negative = text[i++] == '-';
        if (i == text.size())
            return std::nullopt;
        while (i < text.size() && IsDigit(text[i])) {
            parts.ExponentDigits += text[i];
            parts.Exponent = std::min(parts.Exponent * 10 + (text[i++] - '0'), kExponentCap);
        }
        if (negative)
            parts.Exponent = -parts.Exponent;
    }
    if (i != text.size())
        return std::nullopt;
    return parts;
}

std::string WithoutLeadingZeros(std::string digits)
{
    const std::size_t first = digits.find_first_not_of('0');
    digits.erase(0, first == std::string::npos ? digits.size() : first);
    return digits.empty() ? "0" : digits;
}

} // namespace

std::string TypedNumber(std::string_view typed, double value, std::string_view separator)
{
    const std::optional<TypedParts> parts = Split(typed);
    if (!parts || !std::isfinite(value))
        return PlainNumber(value, separator);
    const std::string digits = parts->Whole + parts->Fraction;
    if (digits.empty()) // "," or "E5": a measured 0
        return "0";
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    const std::string sign = parts->Negative && !zero ? "-" : "";
    // The decimal sign moved by the exponent: this many digits stand before it.
    const std::int64_t before = static_cast<std::int64_t>(parts->Whole.size()) + parts->Exponent;
    const auto size = static_cast<std::int64_t>(digits.size());
    const std::int64_t plainLength = before <= 0      ? 2 - before + size
                                     : before >= size ? before
                                                      : size + 1;
    if (plainLength <= static_cast<std::int64_t>(kLongestPlain)) {
        if (before <= 0)
            return sign + "0" + std::string(separator) +
                   std::string(static_cast<std::size_t>(-before), '0') + digits;
        if (before >= size)
            return sign + WithoutLeadingZeros(
                              digits + std::string(static_cast<std::size_t>(before - size), '0'));
        const auto whole = static_cast<std::size_t>(before);
        return sign + WithoutLeadingZeros(digits.substr(0, whole)) + std::string(separator) +
               digits.substr(whole);
    }
    if (!parts->ExponentDigits.empty()) {
        // The digits as typed with their exponent: "1,5E+300".
        std::string text = sign + WithoutLeadingZeros(parts->Whole);
        if (!parts->Fraction.empty())
            text += std::string(separator) + parts->Fraction;
        text += (parts->Exponent < 0 ? "E-" : "E+") + WithoutLeadingZeros(parts->ExponentDigits);
        if (text.size() <= kLongestPlain)
            return text;
    }
    // More digits than a record's cell holds, and far more than a double has.
    return PlainNumber(value, separator);
}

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
