// The reading step and the formulas over random snapshots of the window:
// texts from a small grammar of good and bad numbers whose code and value the
// target knows by the way it built them, random enabled rows and surface
// kinds. Every mark, code, field and n_Di is checked against a model of the
// reading written here; every snapshot that passes gives nine results that
// agree with the model of the formulas, or "Floating point overflow" exactly
// where that model says, never anything else.
#include "AdjustmentModel.h"
#include "calc/Calculation.h"
#include "calc/FormatResult.h"
#include "calc/Formulas.h"
#include "calc/Inputs.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <locale.h>
#include <string>

namespace {

// A text and what the model knows of it.
struct Text
{
    std::string Utf8;
    std::int32_t Code = 0; // 0 good, else the position of the first bad character
    bool Overflow = false; // good, but beyond the range of a double
    double Value = 0.0;    // when good
};

[[noreturn]] void Fail(const std::string &what)
{
    std::fprintf(stderr, "reading step: %s\n", what.c_str());
    std::abort();
}

std::string Digits(FuzzedDataProvider &in, int most)
{
    std::string digits;
    const int count = in.ConsumeIntegralInRange(0, most);
    // Runs of one digit, zeros above all, make long numbers that still mean something.
    const char run = static_cast<char>('0' + in.ConsumeIntegralInRange(0, 9));
    const bool mixed = in.ConsumeBool();
    for (int i = 0; i < count; ++i)
        digits.push_back(mixed ? static_cast<char>('0' + in.ConsumeIntegralInRange(0, 9)) : run);
    return digits;
}

// A good number: spaces, sign, mantissa, exponent.
Text GoodNumber(FuzzedDataProvider &in)
{
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    std::string text(static_cast<std::size_t>(in.ConsumeIntegralInRange(0, 3)), ' ');
    const int sign = in.ConsumeIntegralInRange(0, 2);
    if (sign > 0)
        text.push_back(sign == 1 ? '-' : '+');
    const bool longForm = in.ConsumeIntegralInRange(0, 15) == 0;
    const std::string whole = Digits(in, longForm ? 400 : 6);
    const int point = in.ConsumeIntegralInRange(0, 2);
    const std::string fraction = point > 0 ? Digits(in, longForm ? 400 : 6) : std::string();
    std::string exponent;
    if (in.ConsumeIntegralInRange(0, 3) == 0) {
        static const char *const kExponents[] = {"308",
                                                 "309",
                                                 "-308",
                                                 "-324",
                                                 "-330",
                                                 "400",
                                                 "-400",
                                                 "2",
                                                 "-3",
                                                 "0",
                                                 "0000000000000000012"};
        exponent = std::string(in.ConsumeBool() ? "e" : "E") +
                   (in.ConsumeBool() ? in.PickValueInArray(kExponents)
                                     : std::to_string(in.ConsumeIntegralInRange(-330, 330)));
    }
    std::string number = whole;
    if (point > 0)
        number += (point == 1 ? "," : ".") + fraction;
    number += exponent;
    if (number.empty())
        number = "0";
    text += number;

    Text t;
    t.Utf8 = text;
    if (whole.empty() && fraction.empty()) {
        t.Value = sign == 1 ? -0.0 : 0.0; // no digit in the mantissa: 0
        return t;
    }
    std::string c = (sign == 1 ? "-" : "") + whole + "." + fraction + exponent;
    errno = 0;
    t.Value = strtod_l(c.c_str(), nullptr, cLocale);
    t.Overflow = errno == ERANGE && std::isinf(t.Value);
    return t;
}

// percentBad: how often a text is one of the bad kinds rather than a good number.
// A good number given as it is typed, comma or point.
Text Known(const std::string &text)
{
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    std::string c = text;
    for (char &ch : c)
        ch = ch == ',' ? '.' : ch;
    return {text, 0, false, strtod_l(c.c_str(), nullptr, cLocale)};
}

Text AnyText(FuzzedDataProvider &in, int percentBad)
{
    if (in.ConsumeIntegralInRange(0, 99) >= percentBad)
        return GoodNumber(in);
    // Latin, a tab, Greek, NUL, Ukrainian, a no-break space, a right-to-left
    // mark and a combining acute accent: none of them is part of a number.
    static const std::string kBad[] = {
        "x",        "\t",       "\xce\x94",     ";",       std::string(1, '\0'),
        "\xd2\x91", "\xc2\xa0", "\xe2\x80\x8f", "\xcc\x81"};
    switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0:
        return {"", 1};
    case 1: {
        const int spaces = in.ConsumeIntegralInRange(1, 3);
        return {std::string(static_cast<std::size_t>(spaces), ' '), spaces + 1};
    }
    case 2: {
        // Texts that end where the grammar still needs a character.
        static const char *const kCut[] = {"-", "+", "  -", "1e", "1e+", "34,5E-", ",e"};
        const std::string cut = in.PickValueInArray(kCut);
        return {cut, static_cast<std::int32_t>(cut.size()) + 1};
    }
    case 3: {
        // A good number with a space after it.
        Text t = GoodNumber(in);
        t.Utf8.push_back(' ');
        return {t.Utf8, static_cast<std::int32_t>(t.Utf8.size())};
    }
    default: {
        // A character no number holds, somewhere in a good number. Every
        // character before it is ASCII, so its position is its byte offset + 1.
        const Text t = GoodNumber(in);
        const std::size_t at = in.ConsumeIntegralInRange<std::size_t>(0, t.Utf8.size());
        const std::string bad = in.PickValueInArray(kBad);
        return {t.Utf8.substr(0, at) + bad + t.Utf8.substr(at), static_cast<std::int32_t>(at) + 1};
    }
    }
}

// Coefficients inside their ranges, at and near their edges, or anything.
Text Coefficient(FuzzedDataProvider &in, std::size_t coefficient, int percentBad)
{
    static const char *const kInside[4][3] = {{"0,13", "0.12", "0,1"},
                                              {"1,1", "1", "1,2"},
                                              {"0,015", "0,01", "0,02"},
                                              {"0,010", "0,007", "0,0085"}};
    static const char *const kEdges[] = {
        "0,0999",      "0,1501",       "0,15",   "1,2000000001", "0,0200000005",
        "0,020000002", "0,0100000002", "0,0069", "0,99999999",   "1e-1"};
    const int choice = in.ConsumeIntegralInRange(0, 99);
    if (choice >= percentBad + 10) {
        return Known(kInside[coefficient][in.ConsumeIntegralInRange(0, 2)]);
    }
    if (choice >= percentBad)
        return Known(in.PickValueInArray(kEdges));
    return AnyText(in, percentBad);
}

// What the reading must do, worked out here from the texts.
struct Expected
{
    std::array<Mark, 31> EditMark{};
    Mark ComboMark = Mark::Unchanged;
    std::array<std::int32_t, 28> Slot{};
    bool Passed = false;
    bool Overflow = false;
    int n_Di = 5;
};

std::string Number(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

bool Same(double a, double b)
{
    return a == b && std::signbit(a) == std::signbit(b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    // Most snapshots are good all through, so that the formulas run often.
    const int percentBad = in.PickValueInArray({0, 0, 1, 5, 30});
    std::array<Text, 31> texts{};
    InputSnapshot snapshot;
    std::size_t coefficient = 0;
    for (const InputDefinition &input : kInputs) {
        if (input.Edit == 0)
            continue;
        const auto edit = static_cast<std::size_t>(input.Edit);
        if (input.Role == InputRole::Identification)
            texts[edit].Utf8 = in.PickValueInArray({"", " ", "Іван", "x"});
        else if (input.Role == InputRole::Coefficient)
            texts[edit] = Coefficient(in, coefficient++, percentBad);
        else
            texts[edit] = AnyText(in, percentBad);
        snapshot.Text[edit] = texts[edit].Utf8;
        // Mostly chains from row 6, sometimes any pattern.
        snapshot.Enabled[edit] = in.ConsumeBool();
    }
    if (in.ConsumeBool()) {
        for (const SeriesDefinition &series : kSeries) {
            const int on = in.ConsumeIntegralInRange(0, 5);
            for (int row = 6; row <= kRows; ++row)
                snapshot
                    .Enabled[static_cast<std::size_t>(MeasurementInput(series.Number, row).Edit)] =
                    row - 6 < on;
        }
    }
    snapshot.Kind =
        in.PickValueInArray({SurfaceKind::None, SurfaceKind::External, SurfaceKind::Internal});

    // The model of the reading.
    Expected e;
    for (int k = 6; k <= kRows; ++k)
        e.n_Di =
            snapshot.Enabled[static_cast<std::size_t>(MeasurementInput(1, k).Edit)] ? k : e.n_Di;
    const auto identification = static_cast<std::size_t>(IdentificationInput().Edit);
    e.EditMark[identification] = texts[identification].Utf8.empty() ? Mark::Bad : Mark::Good;
    e.ComboMark = snapshot.Kind == SurfaceKind::None ? Mark::Bad : Mark::Good;
    e.Slot[static_cast<std::size_t>(SurfaceKindInput().Slot)] =
        snapshot.Kind == SurfaceKind::None ? 1 : 0;
    std::array<bool, 31> reached{};
    for (const InputDefinition &f : kInputs) {
        if (f.Slot == 0 || f.Edit == 0)
            continue;
        const auto edit = static_cast<std::size_t>(f.Edit);
        if (f.Optional() && !snapshot.Enabled[edit]) {
            reached[edit] = true;
            continue;
        }
        const Text &t = texts[edit];
        if (t.Code == 0 && t.Overflow) {
            e.Overflow = true;
            break;
        }
        reached[edit] = true;
        e.Slot[static_cast<std::size_t>(f.Slot)] = t.Code;
        if (t.Code == 0 && (t.Value < f.Lower || t.Value > f.Upper))
            e.Slot[static_cast<std::size_t>(f.Slot)] = 1;
        e.EditMark[edit] = e.Slot[static_cast<std::size_t>(f.Slot)] == 0 ? Mark::Good : Mark::Bad;
    }
    bool allZero = true;
    for (int slot = 1; slot <= 27; ++slot)
        allZero = allZero && e.Slot[static_cast<std::size_t>(slot)] == 0;
    e.Passed = !e.Overflow && allZero && !texts[identification].Utf8.empty();

    // The program, on a record that holds something else everywhere.
    TAdjustmentData previous;
    TAdjustmentData &d = previous;
    constexpr double kBefore = -12345.0;
    for (double *field : {&d.D_nm, &d.D_nb, &d.k_Te, &d.K_nalag, &d.E_vyg_et, &d.E_reg_instr})
        *field = kBefore;
    d.Di_pEtalona.fill(kBefore);
    d.Di_Etalona.fill(kBefore);
    for (const ResultStep &step : kResultSteps)
        d.*step.Field = kBefore;
    d.ErrCode.fill(99);
    const Calculation calculation = Calculate(snapshot, previous, ",", CalculationTime{});
    const ReadingResult &r = calculation.Reading;
    d = calculation.Data;

    for (int edit = 1; edit <= 30; ++edit) {
        if (r.EditMark[static_cast<std::size_t>(edit)] !=
            e.EditMark[static_cast<std::size_t>(edit)])
            Fail("mark of Edit" + std::to_string(edit) + " for \"" +
                 texts[static_cast<std::size_t>(edit)].Utf8 + "\"");
    }
    if (r.ComboMark != e.ComboMark || r.Overflow != e.Overflow || r.Passed != e.Passed)
        Fail("the list's mark, the overflow or the outcome");
    if (d.n_Di != e.n_Di)
        Fail("n_Di");
    for (int slot = 1; slot <= 27; ++slot) {
        if (d.ErrCode[static_cast<std::size_t>(slot)] != e.Slot[static_cast<std::size_t>(slot)])
            Fail("code of slot " + std::to_string(slot));
    }
    for (const InputDefinition &f : kInputs) {
        if (f.Slot == 0 || f.Edit == 0)
            continue;
        const auto edit = static_cast<std::size_t>(f.Edit);
        const double got = *FieldOf(f, d);
        if (!reached[edit]) {
            if (got != kBefore)
                Fail("a field after the overflow was written: Edit" + std::to_string(f.Edit));
        } else if (f.Optional() && !snapshot.Enabled[edit]) {
            if (!Same(got, 0.0))
                Fail("a disabled row does not hold 0: Edit" + std::to_string(f.Edit));
        } else if (texts[edit].Code == 0 && !Same(got, texts[edit].Value)) {
            Fail("value of Edit" + std::to_string(f.Edit) + " \"" + texts[edit].Utf8 + "\"");
        }
    }
    if (!r.Passed) {
        if (calculation.Overflow != e.Overflow || calculation.CompletedSteps != 0)
            Fail("a press that did not pass ran formulas or raised without cause");
        return 0;
    }

    // The formulas.
    adjustment_model::Inputs mi;
    mi.D_nm = d.D_nm;
    mi.D_nb = d.D_nb;
    mi.Di_pEtalona = d.Di_pEtalona;
    mi.n_Di = d.n_Di;
    mi.k_Te = d.k_Te;
    mi.K_nalag = d.K_nalag;
    mi.E_vyg_et = d.E_vyg_et;
    mi.E_reg_instr = d.E_reg_instr;
    mi.Internal = snapshot.Kind == SurfaceKind::Internal;
    const adjustment_model::Outcome model = adjustment_model::Evaluate(mi);

    // Said with every failure of the formulas: the inputs they read.
    std::string inputs = "D_nm " + Number(d.D_nm) + ", D_nb " + Number(d.D_nb) + ", n_Di " +
                         std::to_string(d.n_Di) + ", kind " +
                         std::to_string(static_cast<int>(snapshot.Kind)) + ", series 1:";
    for (int i = 1; i <= 10; ++i)
        inputs += " " + Number(d.Di_pEtalona[static_cast<std::size_t>(i)]);

    const int completed = calculation.CompletedSteps;
    const bool overflow = calculation.Overflow;
    if (model.Unsure < 0 || completed < model.Unsure) {
        const int expected = model.Overflow >= 0 ? model.Overflow : adjustment_model::kSteps;
        if (overflow != (model.Overflow >= 0) || completed != expected)
            Fail("overflow after " + std::to_string(completed) + " steps, the model says " +
                 (model.Overflow >= 0 ? "after " + std::to_string(model.Overflow) : "none") + "; " +
                 inputs);
    }
    for (int i = 0; i < completed && i < model.Known(); ++i) {
        const double got = d.*kResultSteps[static_cast<std::size_t>(i)].Field;
        if (!std::isfinite(got) ||
            !adjustment_model::Agrees(got, model.Steps[static_cast<std::size_t>(i)])) {
            char what[200];
            std::snprintf(what, sizeof what, "step %d gives %.17g, the model %.21Lg within %.3Lg",
                          i + 1, got, model.Steps[static_cast<std::size_t>(i)].Value,
                          model.Steps[static_cast<std::size_t>(i)].Bound);
            Fail(what + ("; " + inputs));
        }
    }
    for (int i = completed; i < adjustment_model::kSteps; ++i) {
        if (d.*kResultSteps[static_cast<std::size_t>(i)].Field != kBefore)
            Fail("a result after the overflow was stored");
    }
    // A text for each result computed, and only for those.
    for (std::size_t i = 0; i < calculation.Results.size(); ++i) {
        const ResultEntry &entry = calculation.Results[i];
        const int step = kShownResults[i].Step;
        const ResultStep &definition = kResultSteps[static_cast<std::size_t>(step)];
        const bool computed = step < completed;
        const std::string text =
            computed ? FormatResult(d.*definition.Field, definition.Decimals, ",") : std::string();
        if (entry.Text != text || (computed && entry.Value != d.*definition.Field))
            Fail("the text or value of " + entry.Symbol);
    }
    if (calculation.Succeeded() != (completed == adjustment_model::kSteps && !overflow))
        Fail("success said otherwise than the steps show");
    // Equal measurements: the mean is that value and the deviation exactly 0.
    bool equal = true;
    for (int i = 2; i <= 10; ++i)
        equal = equal && d.Di_pEtalona[static_cast<std::size_t>(i)] ==
                             (i <= d.n_Di ? d.Di_pEtalona[1] : 0.0);
    if (equal && completed >= 5 && (d.D_ser != d.Di_pEtalona[1] || d.S_fakt != 0.0))
        Fail("equal measurements without their own mean or with a deviation");
    return 0;
}
