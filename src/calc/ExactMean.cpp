#include "calc/ExactMean.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace {

// A whole number in units of 2^-1074, the step of the smallest doubles: every
// double is a whole number of units below 2^2098, so a sum of up to 2^13 of
// them fits in 2112 bits. Least significant limb first.
constexpr int kLimbs = 66;
constexpr int kLimbBits = 32;
using Limbs = std::array<std::uint32_t, kLimbs>;

// acc += m * 2^shift, m below 2^53.
void Add(Limbs &acc, std::uint64_t m, int shift)
{
    const unsigned offset = static_cast<unsigned>(shift % kLimbBits);
    const std::uint64_t low = m << offset;                           // bits 0..63
    const std::uint64_t high = offset == 0 ? 0 : m >> (64 - offset); // bits 64..
    const std::uint32_t parts[3] = {static_cast<std::uint32_t>(low),
                                    static_cast<std::uint32_t>(low >> 32),
                                    static_cast<std::uint32_t>(high)};
    std::uint64_t carry = 0;
    for (int i = 0, limb = shift / kLimbBits; limb < kLimbs && (i < 3 || carry != 0); ++i, ++limb) {
        const std::uint64_t sum = std::uint64_t{acc[limb]} + (i < 3 ? parts[i] : 0u) + carry;
        acc[limb] = static_cast<std::uint32_t>(sum);
        carry = sum >> kLimbBits;
    }
}

int Compare(const Limbs &a, const Limbs &b)
{
    for (int limb = kLimbs - 1; limb >= 0; --limb) {
        if (a[limb] != b[limb])
            return a[limb] < b[limb] ? -1 : 1;
    }
    return 0;
}

// a -= b, where a >= b.
void Subtract(Limbs &a, const Limbs &b)
{
    std::uint64_t borrow = 0;
    for (int limb = 0; limb < kLimbs; ++limb) {
        const std::uint64_t take = std::uint64_t{b[limb]} + borrow;
        borrow = a[limb] < take ? 1 : 0;
        a[limb] = static_cast<std::uint32_t>(a[limb] - take);
    }
}

// A whole number below 2^128.
struct Wide
{
    std::uint64_t High = 0;
    std::uint64_t Low = 0;

    int HighestBit() const
    {
        if (High != 0)
            return 127 - std::countl_zero(High);
        return Low != 0 ? 63 - std::countl_zero(Low) : -1;
    }
    bool Bit(int i) const { return ((i < 64 ? Low >> i : High >> (i - 64)) & 1u) != 0; }
    // The low 64 bits of this >> s.
    std::uint64_t ShiftedRight(int s) const
    {
        if (s == 0)
            return Low;
        if (s < 64)
            return (Low >> s) | (High << (64 - s));
        return High >> (s - 64);
    }
    bool AnyBitBelow(int end) const
    {
        if (end <= 0)
            return false;
        if (end < 64)
            return (Low & ((std::uint64_t{1} << end) - 1)) != 0;
        if (Low != 0)
            return true;
        return end > 64 && (High & ((std::uint64_t{1} << (end - 64)) - 1)) != 0;
    }
};

} // namespace

double ExactMean(std::span<const double> values, int divisor)
{
    bool finite = divisor >= 1;
    for (const double x : values)
        finite = finite && std::isfinite(x);
    if (!finite) {
        double plain = 0.0;
        for (const double x : values)
            plain += x;
        return plain / divisor;
    }

    // The positive and the negative values apart, each sum exact.
    Limbs positive{};
    Limbs negative{};
    for (const double x : values) {
        const auto bits = std::bit_cast<std::uint64_t>(x);
        const int exponent = static_cast<int>((bits >> 52) & 0x7ff);
        const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
        // Subnormal: fraction units; normal: the hidden bit too, shifted.
        if (exponent == 0)
            Add((bits >> 63) != 0 ? negative : positive, fraction, 0);
        else
            Add((bits >> 63) != 0 ? negative : positive, fraction | (std::uint64_t{1} << 52),
                exponent - 1);
    }
    const int order = Compare(positive, negative);
    if (order == 0)
        return 0.0;
    Limbs &magnitude = order < 0 ? negative : positive;
    Subtract(magnitude, order < 0 ? positive : negative);

    // Divide the top four limbs: from limb `lowest` up the quotient has more
    // bits than a double keeps (at least 96 less those of the divisor) unless
    // `lowest` is 0, where it is exact. Below that, only whether anything is
    // left matters.
    int top = kLimbs - 1;
    while (magnitude[top] == 0)
        --top;
    const int lowest = std::max(0, top - 3);
    const auto d = static_cast<std::uint64_t>(divisor);
    Wide quotient;
    std::uint64_t remainder = 0;
    for (int limb = top; limb >= lowest; --limb) {
        const std::uint64_t current = (remainder << kLimbBits) | magnitude[limb];
        remainder = current % d;
        quotient.High = (quotient.High << kLimbBits) | (quotient.Low >> kLimbBits);
        quotient.Low = (quotient.Low << kLimbBits) | (current / d);
    }
    bool restBeyond = remainder != 0;
    for (int limb = 0; limb < lowest; ++limb)
        restBeyond = restBeyond || magnitude[limb] != 0;

    // Keep 53 significant bits, round to nearest, a tie to even. Below 2^53
    // units (only when `lowest` is 0) doubles step by one unit, and what is
    // left is remainder / d of a unit.
    const int highest = quotient.HighestBit();
    const int dropped = std::max(0, highest - 52);
    std::uint64_t mantissa = quotient.ShiftedRight(dropped);
    bool roundUp = false;
    if (dropped == 0) {
        roundUp = 2 * remainder > d || (2 * remainder == d && (mantissa & 1u) != 0);
    } else {
        const bool beyondHalf = restBeyond || quotient.AnyBitBelow(dropped - 1);
        roundUp = quotient.Bit(dropped - 1) && (beyondHalf || (mantissa & 1u) != 0);
    }
    mantissa += roundUp ? 1 : 0;
    // Exact unless beyond the range of a double, which gives infinity.
    const double result =
        std::ldexp(static_cast<double>(mantissa), kLimbBits * lowest + dropped - 1074);
    return order < 0 ? -result : result;
}
