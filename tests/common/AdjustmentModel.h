#pragma once

// A model of the nine adjustment formulas, written apart from the program to
// check it: every result in long double from the inputs (the mean from the
// exact sum of the series), together with a bound on how far the program's
// double arithmetic may lie from it, and whether the program must report
// "Floating point overflow". The rule: a result, or an intermediate the
// formula itself rounds to a double (a deviation, a square, the running sum
// of squares, 3 S), that lies beyond the range of a double raises; a sum that
// only the arithmetic would make too large (the midpoint of the limits, the
// mean's sum) never does. Where a value lies so close to the limit of the
// range that the bound cannot tell, either outcome is accepted.

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace adjustment_model {

struct Inputs
{
    double D_nm = 0.0;
    double D_nb = 0.0;
    std::array<double, 11> Di_pEtalona{}; // rows 1..10; rows not in use hold 0
    int n_Di = 5;
    double k_Te = 0.0;
    double K_nalag = 0.0;
    double E_vyg_et = 0.0;
    double E_reg_instr = 0.0;
    bool Internal = false;
};

// The program's double lies within Bound of Value.
struct Value
{
    long double Value = 0.0L;
    long double Bound = 0.0L;
};

inline constexpr int kSteps =
    9; // T, T_e, D_pEtalona, D_ser, S_fakt, D_nalag, Delta, D_Etalona, E_nalag

struct Outcome
{
    std::array<Value, kSteps> Steps{};
    int Overflow = -1; // the first step (0-based) that must raise; -1: none raises
    int Unsure = -1;   // the first step that may raise or not; nothing from there on is known
    // Steps before this one have values to compare with.
    int Known() const { return Overflow >= 0 ? Overflow : Unsure >= 0 ? Unsure : kSteps; }
};

namespace detail {

// Half an ulp of a double, relative; the smallest subnormal; the model's own
// rounding in long double, with room to spare.
inline const long double kHalfUlp = std::ldexp(1.0L, -53);
inline const long double kTiny = std::ldexp(1.0L, -1074);
inline const long double kOwn = std::ldexp(1.0L, -58);
// Exact values at or beyond this round to infinity in a double.
inline const long double kOverflowAt = std::ldexp(1.0L, 1024) - std::ldexp(1.0L, 970);

enum class Verdict
{
    Fits,
    Beyond,
    Unsure
};

// The exact value x of an operation on the program's doubles lies within e
// of the model's x.
inline Verdict Range(long double x, long double e)
{
    const long double slack = e + std::fabs(x) * kOwn;
    if (std::fabs(x) - slack >= kOverflowAt)
        return Verdict::Beyond;
    if (std::fabs(x) + slack < kOverflowAt)
        return Verdict::Fits;
    return Verdict::Unsure;
}

// The program rounds the exact x to a double.
inline Value Rounded(long double x, long double e)
{
    return {x, e + std::fabs(x) * (kHalfUlp + kOwn) + kTiny};
}

inline Value Exact(double x)
{
    return {static_cast<long double>(x), 0.0L};
}

// The sum of up to a few thousand doubles, exactly: an integer count of
// 2^-1074 in two's complement.
class ExactSum
{
public:
    void Add(double x)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &x, sizeof bits);
        const int biased = static_cast<int>((bits >> 52) & 0x7ff);
        std::uint64_t mantissa = bits & ((std::uint64_t(1) << 52) - 1);
        if (biased != 0)
            mantissa |= std::uint64_t(1) << 52;
        const int shift = biased == 0 ? 0 : biased - 1;
        if (mantissa == 0)
            return;
        // mantissa << shift, spread over the limbs, added or subtracted.
        const bool negative = (bits >> 63) != 0;
        std::array<std::uint64_t, kLimbs> term{};
        const int limb = shift / 64;
        const int offset = shift % 64;
        term[static_cast<std::size_t>(limb)] = mantissa << offset;
        if (offset != 0)
            term[static_cast<std::size_t>(limb + 1)] = mantissa >> (64 - offset);
        if (negative)
            Negate(term);
        unsigned carry = 0;
        for (std::size_t i = 0; i < kLimbs; ++i) {
            const std::uint64_t a = m_limbs[i];
            const std::uint64_t s = a + term[i];
            const unsigned c1 = s < a;
            const std::uint64_t t = s + carry;
            const unsigned c2 = t < s;
            m_limbs[i] = t;
            carry = c1 + c2;
        }
    }

    // The sum divided by n, to the precision of a long double; `exact` tells
    // whether the quotient is a double exactly.
    long double Quotient(int n, bool &exact) const
    {
        std::array<std::uint64_t, kLimbs> q = m_limbs;
        const bool negative = (q[kLimbs - 1] >> 63) != 0;
        if (negative)
            Negate(q);
        __extension__ typedef unsigned __int128 Wide;
        Wide rest = 0;
        for (std::size_t i = kLimbs; i-- > 0;) {
            const Wide part = (rest << 64) | q[i];
            q[i] = static_cast<std::uint64_t>(part / static_cast<unsigned>(n));
            rest = part % static_cast<unsigned>(n);
        }
        // A double holds it when nothing is left over and its bits span at most 53.
        int high = -1;
        int low = -1;
        for (std::size_t i = 0; i < kLimbs; ++i) {
            for (int bit = 0; bit < 64; ++bit) {
                if ((q[i] >> bit) & 1) {
                    high = static_cast<int>(64 * i) + bit;
                    low = low < 0 ? high : low;
                }
            }
        }
        exact = rest == 0 && high - low < 53 && high < 2098;
        long double value = 0.0L;
        for (std::size_t i = kLimbs; i-- > 0;)
            value += std::ldexp(static_cast<long double>(q[i]), static_cast<int>(64 * i) - 1074);
        return negative ? -value : value;
    }

private:
    static constexpr std::size_t kLimbs = 36; // 2304 bits: 2098 for a double, room for the sum
    static void Negate(std::array<std::uint64_t, kLimbs> &v)
    {
        unsigned carry = 1;
        for (std::uint64_t &limb : v) {
            limb = ~limb + carry;
            carry = carry != 0 && limb == 0 ? 1 : 0;
        }
    }
    std::array<std::uint64_t, kLimbs> m_limbs{};
};

// Walks the steps, stopping at the first that must or may raise.
class Evaluation
{
public:
    explicit Evaluation(Outcome &outcome) : m_outcome(outcome) {}

    // One operation the program rounds to a double; false when the walk stops.
    bool Op(int step, long double x, long double e, Value &out)
    {
        switch (Range(x, e)) {
        case Verdict::Beyond:
            m_outcome.Overflow = step;
            return false;
        case Verdict::Unsure:
            m_outcome.Unsure = step;
            return false;
        case Verdict::Fits:
            break;
        }
        out = Rounded(x, e);
        return true;
    }

private:
    Outcome &m_outcome;
};

inline Value Sqrt(const Value &a)
{
    const long double x = std::sqrt(std::fmax(a.Value, 0.0L));
    // sqrt(x + d) lies within sqrt(|d|) of sqrt(x), and within d / (2 sqrt(x)).
    long double e = std::sqrt(a.Bound);
    if (x > 0)
        e = std::fmin(e, a.Bound / (2 * x));
    return Rounded(x, e);
}

} // namespace detail

inline Outcome Evaluate(const Inputs &in)
{
    using namespace detail;
    Outcome out;
    Evaluation walk(out);
    auto &s = out.Steps;
    const Value D_nm = Exact(in.D_nm);
    const Value D_nb = Exact(in.D_nb);

    // 1. T = D_nb - D_nm
    if (!walk.Op(0, D_nb.Value - D_nm.Value, 0.0L, s[0]))
        return out;
    // 2. T_e = k_Te T
    if (!walk.Op(1, in.k_Te * s[0].Value, std::fabs(in.k_Te) * s[0].Bound, s[1]))
        return out;
    // 3. The midpoint of the limits, which a double always holds.
    if (!walk.Op(2, (D_nb.Value + D_nm.Value) / 2, 0.0L, s[2]))
        return out;
    // 4. The mean of all ten rows over n_Di, from their exact sum; the
    //    program may round it twice.
    ExactSum sum;
    for (int i = 1; i <= 10; ++i)
        sum.Add(in.Di_pEtalona[static_cast<std::size_t>(i)]);
    bool exactMean = false;
    const long double mean = sum.Quotient(in.n_Di, exactMean);
    if (exactMean)
        s[3] = {mean, 0.0L}; // equal measurements above all: no rounding is allowed
    else if (!walk.Op(3, mean, std::fabs(mean) * kHalfUlp + kTiny, s[3]))
        return out;
    // 5. S_fakt: each deviation, its square and the running sum are doubles.
    Value squares{};
    for (int i = 1; i <= in.n_Di; ++i) {
        Value d{}, q{};
        if (!walk.Op(4, in.Di_pEtalona[static_cast<std::size_t>(i)] - s[3].Value, s[3].Bound, d))
            return out;
        if (!walk.Op(4, d.Value * d.Value, 2 * std::fabs(d.Value) * d.Bound + d.Bound * d.Bound, q))
            return out;
        if (!walk.Op(4, squares.Value + q.Value, squares.Bound + q.Bound, squares))
            return out;
    }
    const Value variance = Rounded(squares.Value / (in.n_Di - 1), squares.Bound / (in.n_Di - 1));
    s[4] = Sqrt(variance);
    // 6. D_nalag = D_nm + 3 S or D_nb - 3 S, 3 S rounded first.
    Value three{};
    if (!walk.Op(5, 3 * s[4].Value, 3 * s[4].Bound, three))
        return out;
    const long double nalag = in.Internal ? D_nb.Value - three.Value : D_nm.Value + three.Value;
    if (!walk.Op(5, nalag, three.Bound, s[5]))
        return out;
    // 7. Delta = D_ser - D_nalag
    if (!walk.Op(6, s[3].Value - s[5].Value, s[3].Bound + s[5].Bound, s[6]))
        return out;
    // 8. D_Etalona = D_pEtalona - Delta
    if (!walk.Op(7, s[2].Value - s[6].Value, s[2].Bound + s[6].Bound, s[7]))
        return out;
    // 9. E_nalag = K sqrt(E1^2 + E2^2)
    Value e1{}, e2{}, e12{};
    const long double E1 = in.E_vyg_et;
    const long double E2 = in.E_reg_instr;
    if (!walk.Op(8, E1 * E1, 0.0L, e1) || !walk.Op(8, E2 * E2, 0.0L, e2) ||
        !walk.Op(8, e1.Value + e2.Value, e1.Bound + e2.Bound, e12))
        return out;
    const Value root = Sqrt(e12);
    if (!walk.Op(8, in.K_nalag * root.Value, std::fabs(in.K_nalag) * root.Bound, s[8]))
        return out;
    return out;
}

// The program's result agrees with the model's.
inline bool Agrees(double program, const Value &model)
{
    const long double difference = std::fabs(static_cast<long double>(program) - model.Value);
    return difference <= model.Bound * (1 + detail::kOwn) + detail::kTiny;
}

} // namespace adjustment_model
