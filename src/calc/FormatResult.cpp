#include "calc/FormatResult.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

constexpr int kFirstDigits = 18;      // the first, round-to-nearest step
constexpr int kMaxSignificant = 8;    // the second, half-away-from-zero step
constexpr int kExponentFormPlace = 8; // from 10^8 mm on the fixed form is not used

// The magnitude as Digits × 10^LowestPlace, Digits without leading zeros
// (empty for zero).
struct Rounded
{
    std::string Digits;
    int LowestPlace = 0;
};

Rounded RoundMagnitude(double magnitude, int decimals)
{
    // "d.ddddddddddddddddde±x": 18 significant digits, correctly rounded.
    char buffer[64];
    const auto conversion = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                          std::chars_format::scientific, kFirstDigits - 1);
    const std::string_view text(buffer, static_cast<std::size_t>(conversion.ptr - buffer));
    std::string digits;
    digits.push_back(text[0]);
    digits.append(text.substr(2, kFirstDigits - 1));
    const std::size_t e = text.find('e');
    int leadingPlace = 0;
    for (std::size_t i = e + 2; i < text.size(); ++i)
        leadingPlace = leadingPlace * 10 + (text[i] - '0');
    if (text[e + 1] == '-')
        leadingPlace = -leadingPlace;

    // The lowest place kept: `decimals` places after the point, but no more
    // than 8 significant digits from the leading one.
    const int lowestPlace = std::max(-decimals, leadingPlace - (kMaxSignificant - 1));
    const int kept = leadingPlace - lowestPlace + 1;

    Rounded r;
    r.LowestPlace = lowestPlace;
    if (kept < 0)
        return r; // even the first dropped digit lies below the leading one: 0

    // kept <= 8 < 18, so there always is a first dropped digit to look at.
    r.Digits = digits.substr(0, static_cast<std::size_t>(kept));
    if (digits[static_cast<std::size_t>(kept)] >= '5') {
        // Add one at the lowest kept place, carrying to the left.
        int i = kept - 1;
        while (i >= 0 && r.Digits[static_cast<std::size_t>(i)] == '9')
            r.Digits[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0)
            ++r.Digits[static_cast<std::size_t>(i)];
        else
            r.Digits.insert(r.Digits.begin(), '1');
    }
    const auto firstNonZero = r.Digits.find_first_not_of('0');
    r.Digits.erase(0, firstNonZero == std::string::npos ? r.Digits.size() : firstNonZero);
    return r;
}

// Sizes of 10^8 mm and more are no real diameters; they are written with 8
// significant digits and a decimal exponent, e.g. "1,2345679E+08".
std::string ExponentForm(const Rounded &r, std::string_view separator)
{
    const int exponent = r.LowestPlace + static_cast<int>(r.Digits.size()) - 1;
    std::string mantissa = r.Digits.substr(0, kMaxSignificant);
    mantissa.resize(kMaxSignificant, '0');
    std::string exponentDigits = std::to_string(exponent);
    if (exponentDigits.size() < 2)
        exponentDigits.insert(exponentDigits.begin(), '0');
    std::string text = mantissa.substr(0, 1);
    text.append(separator);
    text.append(mantissa, 1);
    text += "E+";
    text += exponentDigits;
    return text;
}

std::string FixedForm(Rounded r, int decimals, std::string_view separator)
{
    // Below 10^8 the lowest place is never above the units, so the digits can
    // be widened with zeros to exactly `decimals` places.
    r.Digits.append(static_cast<std::size_t>(r.LowestPlace + decimals), '0');
    if (r.Digits.size() < static_cast<std::size_t>(decimals) + 1)
        r.Digits.insert(0, static_cast<std::size_t>(decimals) + 1 - r.Digits.size(), '0');
    const std::size_t integerDigits = r.Digits.size() - static_cast<std::size_t>(decimals);
    std::string text = r.Digits.substr(0, integerDigits);
    if (decimals > 0) {
        text.append(separator);
        text.append(r.Digits, integerDigits);
    }
    return text;
}

} // namespace

std::string FormatNumber(double value, int decimals, std::string_view separator)
{
    std::string number;
    if (!std::isfinite(value)) {
        // The formulas never hand over such a value; this only keeps the text sane.
        number = std::isnan(value) ? "NaN" : (value < 0 ? "-INF" : "INF");
    } else {
        decimals = std::max(decimals, 0);
        const Rounded r = RoundMagnitude(std::fabs(value), decimals);
        const bool exponentForm =
            !r.Digits.empty() &&
            r.LowestPlace + static_cast<int>(r.Digits.size()) - 1 >= kExponentFormPlace;
        if (!r.Digits.empty() && std::signbit(value))
            number = "-";
        number += exponentForm ? ExponentForm(r, separator) : FixedForm(r, decimals, separator);
    }
    return number;
}

std::string ResultText(std::string_view number)
{
    std::string text = "= ";
    text.append(number);
    text.append(" мм");
    return text;
}

std::string FormatResult(double value, int decimals, std::string_view separator)
{
    return ResultText(FormatNumber(value, decimals, separator));
}
