#include "calc/Formulas.h"

#include "calc/ExactMean.h"

#include <cmath>
#include <iterator>
#include <span>

const std::array<ResultStep, 9> kResultSteps = {{
    {&TAdjustmentData::T, 3},
    {&TAdjustmentData::T_e, 3},
    {&TAdjustmentData::D_pEtalona, 3},
    {&TAdjustmentData::D_ser, 3},
    {&TAdjustmentData::S_fakt, 4},
    {&TAdjustmentData::D_nalag, 3},
    {&TAdjustmentData::Delta, 3},
    {&TAdjustmentData::D_Etalona, 3},
    {&TAdjustmentData::E_nalag, 4},
}};

namespace {

double Mean(const TAdjustmentData &d)
{
    // All ten rows, whatever n_Di is: the rows switched off hold 0.0.
    // Worked out exactly and rounded once: a series of equal values has
    // exactly that value as its mean (and so a deviation of exactly 0), and a
    // sum beyond a double matters only if the mean is beyond one too.
    return ExactMean(std::span(d.Di_pEtalona).subspan(1, 10), d.n_Di);
}

double StandardDeviation(const TAdjustmentData &d)
{
    double sumOfSquares = 0.0; // a double: rounded after every term
    for (int i = 1; i <= d.n_Di; ++i) {
        const double deviation = d.Di_pEtalona[i] - d.D_ser;
        sumOfSquares += deviation * deviation;
    }
    return std::sqrt(sumOfSquares / (d.n_Di - 1));
}

double AdjustmentSize(const TAdjustmentData &d, SurfaceKind kind)
{
    // Three standard deviations inside the drawing limits, on the side the
    // cutter comes from.
    if (IsInternal(kind))
        return d.D_nb - 3.0 * d.S_fakt;
    return d.D_nm + 3.0 * d.S_fakt;
}

using Formula = double (*)(const TAdjustmentData &, SurfaceKind kind);

// In the order of kResultSteps.
constexpr Formula kFormulas[] = {
    [](const TAdjustmentData &d, SurfaceKind) { return d.D_nb - d.D_nm; },
    [](const TAdjustmentData &d, SurfaceKind) { return d.k_Te * d.T; },
    [](const TAdjustmentData &d, SurfaceKind) {
        // Half of the exact sum: the middle of two doubles is always a double.
        return ExactMean(std::array{d.D_nb, d.D_nm}, 2);
    },
    [](const TAdjustmentData &d, SurfaceKind) { return Mean(d); },
    [](const TAdjustmentData &d, SurfaceKind) { return StandardDeviation(d); },
    [](const TAdjustmentData &d, SurfaceKind kind) { return AdjustmentSize(d, kind); },
    [](const TAdjustmentData &d, SurfaceKind) { return d.D_ser - d.D_nalag; },
    [](const TAdjustmentData &d, SurfaceKind) { return d.D_pEtalona - d.Delta; },
    [](const TAdjustmentData &d, SurfaceKind) {
        return d.K_nalag * std::sqrt(d.E_vyg_et * d.E_vyg_et + d.E_reg_instr * d.E_reg_instr);
    },
};
static_assert(std::size(kFormulas) == std::tuple_size_v<decltype(kResultSteps)>);

} // namespace

std::vector<std::string> ShownFormulas(const TAdjustmentData &data, SurfaceKind kind)
{
    return {
        IsInternal(kind) ? "D_{налаг} = D_{нб} − 3S_{факт}" : "D_{налаг} = D_{нм} + 3S_{факт}",
        "~{D} = (D_{1} + … + D_{n}) / n",
        "S_{факт} = √(((D_{1} − ~{D})^{2} + … + (D_{n} − ~{D})^{2}) / (n − 1))",
        "n = " + std::to_string(data.n_Di) + ": деталі серії 1, D_{i} — їхні розміри D′_{е}",
    };
}

int RunFormulas(TAdjustmentData &data, SurfaceKind kind)
{
    int completed = 0;
    for (const ResultStep &step : kResultSteps) {
        // Each result is stored as a double before a later step reads it.
        const double value = kFormulas[completed](data, kind);
        if (!std::isfinite(value))
            break;
        data.*step.Field = value;
        ++completed;
    }
    return completed;
}
