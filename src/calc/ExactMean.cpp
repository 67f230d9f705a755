#include "calc/ExactMean.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace {

// A fixed-point number in units of 2^-1074, the step of the smallest doubles:
// every double is a whole number of units below 2^2098, so a sum of up to
// 2^13 of them fits in 2112 bits of two's complement. Least significant limb
// first.
constexpr int kLimbs = 66;
constexpr int kLimbBits = 32;
using Limbs = std::array<std::uint32_t, kLimbs>;

// acc += m * 2^shift (or -=), m below 2^53.
void Accumulate(Limbs &acc, std::uint64_t m, int shift, bool subtract)
{
    int limb = shift / kLimbBits;
    // m shifted by up to 31 bits needs three limbs.
    const unsigned offset = static_cast<unsigned>(shift % kLimbBits);
    const std::uint64_t low = m << offset;                           // bits 0..63
    const std::uint64_t high = offset == 0 ? 0 : m >> (64 - offset); // bits 64..
    const std::uint32_t parts[3] = {static_cast<std::uint32_t>(low),
                                    static_cast<std::uint32_t>(low >> 32),
                                    static_cast<std::uint32_t>(high)};
    std::uint64_t carry = 0; // a borrow when subtracting
    for (int i = 0; limb < kLimbs; ++i, ++limb) {
        const std::uint64_t part = i < 3 ? parts[i] : 0;
        if (i >= 3 && carry == 0)
            break;
        if (subtract) {
            const std::uint64_t take = part + carry;
            carry = acc[limb] < take ? 1 : 0;
            acc[limb] = static_cast<std::uint32_t>(acc[limb] - take);
        } else {
            const std::uint64_t sum = acc[limb] + part + carry;
            acc[limb] = static_cast<std::uint32_t>(sum);
            carry = sum >> kLimbBits;
        }
    }
}

int HighestBit(const Limbs &v)
{
    for (int limb = kLimbs - 1; limb >= 0; --limb) {
        if (v[limb] != 0)
            return limb * kLimbBits + (31 - std::countl_zero(v[limb]));
    }
    return -1;
}

bool Bit(const Limbs &v, int i)
{
    return (v[i / kLimbBits] >> (i % kLimbBits)) & 1u;
}

// count <= 53 bits of v from bit `from` upwards.
std::uint64_t Bits(const Limbs &v, int from, int count)
{
    std::uint64_t bits = 0;
    for (int i = count - 1; i >= 0; --i)
        bits = (bits << 1) | (Bit(v, from + i) ? 1u : 0u);
    return bits;
}

bool AnyBitBelow(const Limbs &v, int end)
{
    for (int i = 0; i < end; ++i) {
        if (i % kLimbBits == 0 && end - i >= kLimbBits) {
            if (v[i / kLimbBits] != 0)
                return true;
            i += kLimbBits - 1;
        } else if (Bit(v, i)) {
            return true;
        }
    }
    return false;
}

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

    Limbs acc{};
    for (const double x : values) {
        const auto bits = std::bit_cast<std::uint64_t>(x);
        const int exponent = static_cast<int>((bits >> 52) & 0x7ff);
        const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
        // Subnormal: fraction units; normal: the hidden bit, shifted.
        const std::uint64_t m = exponent == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
        const int shift = exponent == 0 ? 0 : exponent - 1;
        Accumulate(acc, m, shift, (bits >> 63) != 0);
    }

    const bool negative = (acc[kLimbs - 1] >> (kLimbBits - 1)) != 0;
    if (negative) {
        // Two's complement: invert and add one.
        std::uint64_t carry = 1;
        for (std::uint32_t &limb : acc) {
            const std::uint64_t v = std::uint64_t{static_cast<std::uint32_t>(~limb)} + carry;
            limb = static_cast<std::uint32_t>(v);
            carry = v >> kLimbBits;
        }
    }

    // Long division by the divisor, from the top limb down.
    const auto d = static_cast<std::uint64_t>(divisor);
    std::uint64_t remainder = 0;
    for (int limb = kLimbs - 1; limb >= 0; --limb) {
        const std::uint64_t current = (remainder << kLimbBits) | acc[limb];
        acc[limb] = static_cast<std::uint32_t>(current / d);
        remainder = current % d;
    }

    // acc + remainder / d units: keep 53 significant bits (all bits below
    // 2^53 units, where doubles step by one unit), round to nearest, a tie
    // to even.
    const int top = HighestBit(acc);
    const int dropped = top < 53 ? 0 : top - 52;
    std::uint64_t mantissa = Bits(acc, dropped, 53);
    bool roundUp = false;
    if (dropped == 0) {
        // What is left is remainder / d of one unit.
        roundUp = 2 * remainder > d || (2 * remainder == d && (mantissa & 1u) != 0);
    } else {
        const bool half = Bit(acc, dropped - 1);
        const bool beyondHalf = remainder != 0 || AnyBitBelow(acc, dropped - 1);
        roundUp = half && (beyondHalf || (mantissa & 1u) != 0);
    }
    mantissa += roundUp ? 1 : 0;
    // Exact unless beyond the range of a double, which gives infinity.
    const double magnitude = std::ldexp(static_cast<double>(mantissa), dropped - 1074);
    return negative ? -magnitude : magnitude;
}
