#include "calc/Verdict.h"

#include "calc/ExactMean.h"
#include "calc/FormatResult.h"
#include "calc/Inputs.h"
#include "calc/PlainNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace {

SeriesStatistics Statistics(const Calculation &calculation, const SeriesDefinition &series)
{
    SeriesStatistics s;
    s.Number = series.Number;
    std::vector<double> values;
    std::vector<const std::string *> typed;
    const std::array<double, 11> &field = calculation.Data.*series.Field;
    for (int row = 1; row <= kRows; ++row) {
        if (!calculation.Inputs.Uses(MeasurementInput(series.Number, row)))
            continue;
        const double value = field[static_cast<std::size_t>(row)];
        values.push_back(value);
        typed.push_back(&calculation.Inputs.TextOf(MeasurementInput(series.Number, row)));
        const LimitPlace place = PlaceOf(value, calculation.Data);
        s.Places[static_cast<std::size_t>(row)] = place;
        s.Outside += place == LimitPlace::Inside ? 0 : 1;
    }
    s.Count = static_cast<int>(values.size());
    if (values.empty())
        return s;
    const auto smallest = std::min_element(values.begin(), values.end());
    const auto largest = std::max_element(values.begin(), values.end());
    s.Smallest = *smallest;
    s.Largest = *largest;
    s.SmallestTyped = *typed[static_cast<std::size_t>(smallest - values.begin())];
    s.LargestTyped = *typed[static_cast<std::size_t>(largest - values.begin())];
    // As the formulas work out the mean and the deviation of series 1.
    s.Mean = ExactMean(values, s.Count);
    if (s.Count > 1) {
        double sumOfSquares = 0.0;
        for (const double value : values) {
            const double deviation = value - s.Mean;
            sumOfSquares += deviation * deviation;
        }
        s.Deviation = std::sqrt(sumOfSquares / (s.Count - 1));
    }
    return s;
}

// A tiny positive divisor can still push a quotient to infinity; such a result counts as
// undefined.
std::optional<double> Defined(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string Number(double value, int decimals, std::string_view separator)
{
    if (!std::isfinite(value))
        return "не визначено";
    return FormatNumber(value, decimals, separator);
}

std::string Size(std::string_view symbol, double value, std::string_view separator)
{
    return std::string(symbol) + " = " + Number(value, 3, separator) + " мм";
}

std::string Judged(std::string_view symbol, double value, LimitPlace place,
                   std::string_view separator)
{
    std::string text = Size(symbol, value, separator);
    switch (place) {
    case LimitPlace::Inside:
        return text + " — так";
    case LimitPlace::Below:
        return text + " — ні, менше за D_{нм}";
    case LimitPlace::Above:
        return text + " — ні, більше за D_{нб}";
    }
    return text;
}

// A ratio as the verdict writes it, two decimals; the threshold is judged on
// that, so that "1,33" never reads as short of 1,33.
double AsWritten(double ratio)
{
    const std::string text = FormatNumber(ratio, 2, ".");
    double written = ratio;
    std::from_chars(text.data(), text.data() + text.size(), written);
    return written;
}

// Two significant digits of a per cent: "3,6 %", "0,0063 %", "36 %".
std::string Percent(double share, std::string_view separator)
{
    const double percent = 100.0 * share;
    if (percent == 0.0)
        return "0 %";
    if (percent < 0.0001)
        return "менше за 0" + std::string(separator) + "0001 %";
    const int decimals = std::max(0, 1 - static_cast<int>(std::floor(std::log10(percent))));
    return FormatNumber(percent, decimals, separator) + " %";
}

std::string CapabilityText(const SetupVerdict &verdict, const TAdjustmentData &data,
                           std::string_view separator)
{
    const std::string threshold = FormatNumber(kCapabilityThreshold, 2, separator);
    const std::string title = "Придатність процесу за серією 2";
    const auto ratio = [&](const char *symbol, const std::optional<double> &value) {
        return std::string(symbol) + " = " + Number(*value, 2, separator);
    };
    std::string text;
    switch (verdict.Capable) {
    case Capability::Undefined:
        text = title + " не визначено" +
               (!(data.T > 0.0)                      ? " (T ≤ 0)"
                : verdict.Series[1].Deviation == 0.0 ? " (S_{2} = 0)"
                                                     : "") +
               "; поріг C_{p} і C_{pk} — звичні " + threshold + ".";
        break;
    case Capability::Reached:
        text = title + ": " + ratio("C_{p}", verdict.Cp) + " і " + ratio("C_{pk}", verdict.Cpk) +
               " досягають звичних " + threshold + " — процес придатний.";
        break;
    case Capability::OffCentre:
        text = title + ": " + ratio("C_{p}", verdict.Cp) + " досягає звичних " + threshold + ", " +
               ratio("C_{pk}", verdict.Cpk) +
               " — ні: розсіювання вміщується в допуск, середнє зміщене від його середини.";
        break;
    case Capability::NotReached:
        text = title + ": " + ratio("C_{p}", verdict.Cp) + " і " + ratio("C_{pk}", verdict.Cpk) +
               " не досягають звичних " + threshold + " — процес не придатний.";
        break;
    }
    return text;
}

std::string OutsideCount(const SeriesStatistics &s)
{
    return "поза межами допуску: " + std::to_string(s.Outside) + " з " + std::to_string(s.Count);
}

} // namespace

Capability JudgeCapability(const std::optional<double> &cp, const std::optional<double> &cpk)
{
    if (!cp || !cpk)
        return Capability::Undefined;
    if (AsWritten(*cp) < kCapabilityThreshold)
        return Capability::NotReached;
    return AsWritten(*cpk) < kCapabilityThreshold ? Capability::OffCentre : Capability::Reached;
}

std::optional<double> ExpectedShareOutside(double mean, double deviation, double lower,
                                           double upper)
{
    if (!std::isfinite(mean) || !std::isfinite(deviation) || !std::isfinite(lower) ||
        !std::isfinite(upper) || deviation < 0.0)
        return std::nullopt;
    if (lower > upper)
        return 1.0;
    if (deviation == 0.0)
        return mean < lower || mean > upper ? 1.0 : 0.0;
    // Each tail on its own, with erfc: far from a limit the share is tiny and
    // must not drown in 1 - Φ.
    const double scale = deviation * std::sqrt(2.0);
    const double share =
        0.5 * std::erfc((mean - lower) / scale) + 0.5 * std::erfc((upper - mean) / scale);
    if (!std::isfinite(share))
        return std::nullopt;
    return std::clamp(share, 0.0, 1.0);
}

LimitPlace PlaceOf(double size, const TAdjustmentData &data)
{
    // The limits themselves belong to the tolerance: a size equal to D_nm or D_nb is Inside.
    if (size < data.D_nm)
        return LimitPlace::Below;
    if (size > data.D_nb)
        return LimitPlace::Above;
    return LimitPlace::Inside;
}

SetupVerdict JudgeSetup(const Calculation &calculation)
{
    const TAdjustmentData &d = calculation.Data;
    SetupVerdict v;
    for (const SeriesDefinition &series : kSeries)
        v.Series[static_cast<std::size_t>(series.Number - 1)] = Statistics(calculation, series);
    v.Nalag = PlaceOf(d.D_nalag, d);
    v.PEtalona = PlaceOf(d.D_pEtalona, d);
    v.Etalona = PlaceOf(d.D_Etalona, d);
    // A tolerance of zero or less (the limits typed the wrong way round) has
    // no spread to measure against.
    if (d.T > 0.0) {
        v.SpreadPercent = Defined(100.0 * (6.0 * d.S_fakt) / d.T);
        const SeriesStatistics &check = v.Series[1];
        if (check.Deviation > 0.0) {
            v.Cp = Defined(d.T / (6.0 * check.Deviation));
            v.Cpk = Defined(std::min(d.D_nb - check.Mean, check.Mean - d.D_nm) /
                            (3.0 * check.Deviation));
        }
    }
    v.Confirmed = v.Series[1].Outside == 0;
    v.Capable = JudgeCapability(v.Cp, v.Cpk);
    if (d.T > 0.0) {
        const SeriesStatistics &check = v.Series[1];
        v.ShareOutside = ExpectedShareOutside(check.Mean, check.Deviation, d.D_nm, d.D_nb);
    }
    v.Rough = v.Series[1].Count <= kRoughEstimateParts;
    return v;
}

VerdictText WriteVerdict(const SetupVerdict &verdict, const TAdjustmentData &data,
                         std::string_view separator)
{
    VerdictText text;
    text.Header = {"Серія",
                   "N",
                   "Найменший, мм",
                   "Найбільший, мм",
                   "Середній, мм",
                   "S (n − 1), мм",
                   "Відповідність кресленню"};
    for (const SeriesDefinition &series : kSeries) {
        const SeriesStatistics &s = verdict.Series[static_cast<std::size_t>(series.Number - 1)];
        text.SeriesRows[static_cast<std::size_t>(series.Number - 1)] = {
            std::to_string(series.Number) + " (" + std::string(series.Written) + ")",
            std::to_string(s.Count),
            TypedNumber(s.SmallestTyped, s.Smallest, separator),
            TypedNumber(s.LargestTyped, s.Largest, separator),
            Number(s.Mean, 3, separator),
            Number(s.Deviation, 4, separator),
            OutsideCount(s)};
    }

    text.Lines.push_back(
        "У межах допуску: " + Judged("D_{налаг}", data.D_nalag, verdict.Nalag, separator) + "; " +
        Judged("D′_{е}", data.D_pEtalona, verdict.PEtalona, separator) + "; " +
        Judged("D_{е}", data.D_Etalona, verdict.Etalona, separator));
    const std::string undefinedTolerance = " — не визначено (T ≤ 0)";
    text.Lines.push_back("Розсіювання серії 1 відносно допуску: 6·S_{факт} / T" +
                         (verdict.SpreadPercent
                              ? " = " + Number(*verdict.SpreadPercent, 1, separator) + " %"
                              : undefinedTolerance));
    const SeriesStatistics &check = verdict.Series[1];
    const std::string estimate =
        " — оцінка за " + std::to_string(check.Count) + " деталями серії 2";
    const std::string undefined = data.T > 0.0 ? " — не визначено (S_{2} = 0)" : undefinedTolerance;
    const auto capability = [&](std::string formula, const std::optional<double> &value) {
        return formula + (value ? " = " + Number(*value, 2, separator) + estimate : undefined);
    };
    text.Lines.push_back(capability("C_{p} = T / (6·S_{2})", verdict.Cp));
    text.Lines.push_back(
        capability("C_{pk} = min(D_{нб} − ~{D}_{2}, ~{D}_{2} − D_{нм}) / (3·S_{2})", verdict.Cpk));

    const std::string of = std::to_string(check.Outside) + " з " + std::to_string(check.Count);
    text.Closing = verdict.Confirmed ? "Налагодження підтверджено: усі деталі серії 2 (" +
                                           std::to_string(check.Count) + ") у межах допуску."
                                     : "Налагодження не підтверджено: поза межами допуску " + of +
                                           " деталей серії 2.";
    text.Capability = CapabilityText(verdict, data, separator);
    if (verdict.ShareOutside)
        text.Share = "Очікувана частка деталей поза межами допуску за нормального розподілу: " +
                     Percent(*verdict.ShareOutside, separator) + ".";
    if (verdict.Rough)
        text.Rough = "Оцінка за " + std::to_string(check.Count) + " деталями (n ≤ " +
                     std::to_string(kRoughEstimateParts) + ") груба.";
    return text;
}
