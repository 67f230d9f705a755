#include "calc/ConvertInput.h"

#include <charconv>
#include <cstddef>
#include <string>
#include <system_error>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// More significant digits than any halfway point between two doubles has
// (at most 767); what lies beyond only matters as "zero or not".
constexpr std::size_t kMaxSignificantDigits = 800;

// Decimal exponents beyond these give a value far outside the range of a
// double whatever the digits are; the cap keeps the arithmetic in range.
constexpr std::int64_t kExponentCap = 1'000'000'000;
constexpr std::int64_t kOverflowExponent = 310;   // 0.d... × 10^310 > 1.8e308
constexpr std::int64_t kUnderflowExponent = -330; // 0.d... × 10^-330 < 2.5e-324

ConversionResult Failure(std::size_t position)
{
    ConversionResult r;
    r.Code = static_cast<std::int32_t>(position);
    return r;
}

// The number as 0.Digits × 10^Exponent, Digits without leading zeros.
struct DecimalNumber
{
    std::string Digits;
    std::int64_t Exponent = 0;
    bool Sticky = false; // non-zero digits were dropped beyond kMaxSignificantDigits
};

void AddMantissaDigit(DecimalNumber &number, char digit, bool beforePoint)
{
    if (number.Digits.empty() && digit == '0') {
        if (!beforePoint)
            --number.Exponent;
        return;
    }
    if (beforePoint)
        ++number.Exponent;
    if (number.Digits.size() < kMaxSignificantDigits)
        number.Digits.push_back(digit);
    else if (digit != '0')
        number.Sticky = true;
}

} // namespace

ConversionResult ConvertInput(std::string_view text)
{
    // Every character the grammar accepts is ASCII, so all characters before
    // the first bad one are single bytes: its byte offset + 1 is its position
    // in characters, and when the text runs out its byte length is its length
    // in characters. No UTF-8 decoding is needed.
    const std::size_t n = text.size();
    std::size_t i = 0;

    while (i < n && text[i] == ' ')
        ++i;

    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == n)
        return Failure(n + 1);

    DecimalNumber number;
    while (i < n && IsDigit(text[i]))
        AddMantissaDigit(number, text[i++], true);
    if (i < n && (text[i] == '.' || text[i] == ',')) {
        ++i;
        while (i < n && IsDigit(text[i]))
            AddMantissaDigit(number, text[i++], false);
    }

    std::int64_t exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        if (i == n)
            return Failure(n + 1);
        if (!IsDigit(text[i]))
            return Failure(i + 1);
        while (i < n && IsDigit(text[i])) {
            if (exponent < kExponentCap)
                exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i < n)
        return Failure(i + 1);

    ConversionResult result;
    const double zero = negative ? -0.0 : 0.0;
    // A mantissa without a non-zero digit (including none at all: ".", "E5") is 0.
    if (number.Digits.empty()) {
        result.Value = zero;
        return result;
    }

    const std::int64_t totalExponent = number.Exponent + exponent;
    if (totalExponent > kOverflowExponent) {
        result.Overflow = true;
        return result;
    }
    if (totalExponent < kUnderflowExponent) {
        result.Value = zero;
        return result;
    }

    // A trailing 1 stands for the dropped non-zero digits: it makes the
    // truncated number round the same way as the full one.
    std::string normalised = "0." + number.Digits;
    if (number.Sticky)
        normalised.push_back('1');
    normalised += 'e';
    normalised += std::to_string(totalExponent);

    double magnitude = 0.0;
    const std::from_chars_result parsed =
        std::from_chars(normalised.data(), normalised.data() + normalised.size(), magnitude,
                        std::chars_format::general);
    if (parsed.ec == std::errc::result_out_of_range) {
        // libstdc++ says out of range both when the value overflows and when it
        // rounds to zero, and leaves `magnitude` untouched; the exponent tells
        // which (the limits are 1.8e308 and 2.5e-324).
        if (totalExponent > 0)
            result.Overflow = true;
        else
            result.Value = zero;
        return result;
    }
    result.Value = negative ? -magnitude : magnitude;
    return result;
}
