// Checks FormatResult against exact decimal arithmetic: the double's exact
// decimal expansion from a small big-integer routine, rounded to 18 significant
// digits (to nearest, ties to even), then to the places of the text (half away
// from zero) with integer division.
#include "calc/FormatResult.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using u128 = unsigned __int128;

// The exact value of a finite, non-zero magnitude as Digits × 10^Exponent.
struct ExactDecimal
{
    // Most significant digit first, without leading zeros; trailing zeros stay.
    std::string Digits;
    int Exponent = 0;
};

// Zero must not come here, as it would leave no limb to print. For 0.5 the mantissa is 2^52 and
// power2 is -53, giving a 5 followed by 52 zeros with Exponent -53.
ExactDecimal Exact(double magnitude)
{
    std::uint64_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t mantissa = bits & ((std::uint64_t(1) << 52) - 1);
    // Subnormals have no implicit leading bit and share the scale of the smallest normal exponent:
    // 1 - 1075 is also -1074.
    int power2 = biased == 0 ? -1074 : biased - 1075;
    if (biased != 0)
        mantissa |= std::uint64_t(1) << 52;

    // Little-endian limbs of 10^9. m × 2^e is m × 2^e × 10^0 for e >= 0 and
    // m × 5^-e × 10^e for e < 0.
    std::vector<std::uint32_t> limbs;
    for (std::uint64_t m = mantissa; m != 0; m /= 1000000000)
        limbs.push_back(static_cast<std::uint32_t>(m % 1000000000));
    const std::uint32_t factor = power2 >= 0 ? 2 : 5;
    for (int k = 0; k < std::abs(power2); ++k) {
        std::uint64_t carry = 0;
        for (std::uint32_t &limb : limbs) {
            // Needs 64 bits: a limb just below 10^9 times 5 is already beyond 32.
            const std::uint64_t v = std::uint64_t(limb) * factor + carry;
            limb = static_cast<std::uint32_t>(v % 1000000000);
            carry = v / 1000000000;
        }
        if (carry != 0)
            limbs.push_back(static_cast<std::uint32_t>(carry));
    }
    ExactDecimal d;
    d.Exponent = power2 >= 0 ? 0 : power2;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%u", limbs.back());
    d.Digits = buffer;
    // Lower limbs are padded to nine digits, or zeros inside the number would be lost; only the
    // top one is printed bare.
    for (std::size_t i = limbs.size() - 1; i-- > 0;) {
        std::snprintf(buffer, sizeof buffer, "%09u", limbs[i]);
        d.Digits += buffer;
    }
    return d;
}

// Rounds to 18 significant digits, ties to even: Value × 10^Exponent.
struct Significand
{
    std::uint64_t Value = 0; // below 10^18
    int Exponent = 0;
};

Significand RoundTo18(const ExactDecimal &d)
{
    Significand s;
    const std::size_t n = d.Digits.size();
    const std::size_t head = n < 18 ? n : 18;
    for (std::size_t i = 0; i < head; ++i)
        s.Value = s.Value * 10 + static_cast<std::uint64_t>(d.Digits[i] - '0');
    // Every digit cut off raises the exponent by one; with 18 digits or fewer nothing is cut and
    // the value stays exact.
    s.Exponent = d.Exponent + static_cast<int>(n - head);
    if (n > 18) {
        const char first = d.Digits[18];
        const bool restZero = d.Digits.find_first_not_of('0', 19) == std::string::npos;
        // An exact tie goes up only from an odd last digit: a kept 3 becomes 4, a kept 2 stays.
        // Any non-zero digit after the 5 means it is no tie.
        const bool up = first > '5' || (first == '5' && (!restZero || s.Value % 2 == 1));
        // Eighteen nines carry to 10^18, one digit too many, so it is stored as 10^17 with the
        // exponent one higher.
        if (up && ++s.Value == 1000000000000000000ULL) {
            s.Value /= 10;
            ++s.Exponent;
        }
    }
    return s;
}

int DigitCount(u128 v)
{
    int n = 0;
    do {
        ++n;
        v /= 10;
    } while (v != 0);
    return n;
}

// Exact up to n = 38, the last power of ten that fits 128 bits; zero or a negative n gives 1.
u128 Power10(int n)
{
    u128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

std::string ToString(u128 v, int width = 0)
{
    std::string s;
    do {
        s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    } while (v != 0);
    if (static_cast<int>(s.size()) < width)
        s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
    return s;
}

std::string Expected(double value, int decimals, const std::string &separator)
{
    u128 kept = 0; // the result is kept × 10^place
    int place = -decimals;
    if (value != 0.0) {
        const Significand s = RoundTo18(Exact(std::fabs(value)));
        const int leading = s.Exponent + DigitCount(s.Value) - 1;
        // The coarser of the requested decimals and the eighth significant digit. 12345.6789 with
        // 4 decimals has leading 4, so place is max(-4, -3) = -3 and kept becomes 12345679.
        place = std::max(-decimals, leading - 7);
        const int drop = place - s.Exponent;
        // Beyond a drop of 20 kept stays 0, because a significand below 10^18 is less than half a
        // unit.
        if (drop <= 0) {
            kept = u128(s.Value) * Power10(-drop);
        } else if (drop <= 20) {
            const u128 unit = Power10(drop);
            kept = s.Value / unit;
            if (2 * (s.Value % unit) >= unit)
                ++kept;
        }
    }

    std::string number;
    // A negative value that rounds to zero, and -0.0 itself, get no minus sign.
    if (kept != 0 && std::signbit(value))
        number = "-";
    // Tested after rounding, which can add a digit: 99999999.6 gives kept = 100000000 at place 0,
    // so it is written as 1,0000000E+08 with a comma. The ninth digit cut below is then a zero.
    if (kept != 0 && place + DigitCount(kept) - 1 >= 8) {
        const std::string digits = ToString(kept);
        const int exponent = place + static_cast<int>(digits.size()) - 1;
        std::string mantissa = digits.substr(0, 8);
        mantissa.resize(8, '0');
        number +=
            mantissa.substr(0, 1) + separator + mantissa.substr(1) + "E+" + ToString(exponent, 2);
    } else {
        // Here place lies between -decimals and 0, so the power is never negative. The 12345679
        // from above becomes 123456790 units of 10^-4, printed as 12345,6790.
        const u128 units = kept * Power10(place + decimals); // in 10^-decimals
        const u128 scale = Power10(decimals);
        number += ToString(units / scale);
        if (decimals > 0)
            number += separator + ToString(units % scale, decimals);
    }
    return "= " + number + " мм";
}

// Input that runs short leaves the remaining bytes zero, so even an empty input yields a complete
// case.
template <typename T> T Take(const std::uint8_t *&data, std::size_t &size)
{
    T v{};
    const std::size_t n = size < sizeof v ? size : sizeof v;
    std::memcpy(&v, data, n);
    data += n;
    size -= n;
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const char *const kSeparators[] = {",", ".", "\xd9\xab"};
    // One byte steers several choices: its remainder by 3 picks the kind of value, its upper four
    // bits the separator, and single bits the appended 5 or the sign.
    const std::uint8_t mode = Take<std::uint8_t>(data, size);
    const int decimals = Take<std::uint8_t>(data, size) % 10;
    const std::string separator = kSeparators[(mode >> 4) % 3];

    double value = 0.0;
    switch (mode % 3) {
    case 0: // any double at all
        value = Take<double>(data, size);
        break;
    case 1: // the double nearest to a short decimal, or to a tie of the second
            // rounding (a trailing 5), and its neighbours
    {
        const int digits = 1 + Take<std::uint8_t>(data, size) % 17;
        // The remainder keeps the sign of the input, so the 5 is appended away from zero: -12
        // becomes -125. With at most 17 digits before it, the result still fits 64 bits.
        std::int64_t n =
            Take<std::int64_t>(data, size) % static_cast<std::int64_t>(Power10(digits));
        if (mode & 0x40)
            n = n * 10 + (n < 0 ? -5 : 5);
        const int scale = Take<std::uint8_t>(data, size) % 20;
        value = static_cast<double>(n) / static_cast<double>(Power10(scale)); // 10^scale is exact
        // From -2 to 2 steps to adjacent doubles, to land just beside a rounding boundary as well
        // as on it.
        const int nudge = Take<std::int8_t>(data, size) % 3;
        for (int k = 0; k < std::abs(nudge); ++k)
            value = std::nextafter(value, nudge > 0 ? HUGE_VAL : -HUGE_VAL);
        break;
    }
    default: // any mantissa at the sizes of real diameters and beyond 1e8
    {
        const auto mantissa = Take<std::uint64_t>(data, size) & ((std::uint64_t(1) << 52) - 1);
        // Gives -45 to 34, so magnitudes run from 2^-45 to just below 2^35, about 3.4e10, on both
        // sides of the switch to exponent form.
        const int power2 = Take<std::uint8_t>(data, size) % 80 - 45;
        value = std::ldexp(1.0 + std::ldexp(static_cast<double>(mantissa), -52), power2);
        if (mode & 0x08)
            value = -value;
        break;
    }
    }

    const std::string got = FormatResult(value, decimals, separator);
    if (!std::isfinite(value))
        return 0; // never handed over; only must not crash
    const std::string expected = Expected(value, decimals, separator);
    if (got != expected) {
        std::fprintf(stderr, "FormatResult(%.17g = %a, %d, \"%s\")\n  got      %s\n  expected %s\n",
                     value, value, decimals, separator.c_str(), got.c_str(), expected.c_str());
        std::abort();
    }
    return 0;
}
