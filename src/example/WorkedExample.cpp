/*
 * Holds one fixed example from both ends: the inputs to calculate from, and the numbers, texts and
 * record that belong to the finished result. WorkedExampleInputs builds on StartInputs, and
 * WorkedExampleCalculation feeds it to Calculate with the start record and a fixed moment. The
 * results are literals, not calculated here, so a change to the input tables means changing them
 * as well.
 */
#include "example/WorkedExample.h"

#include "calc/Inputs.h"

namespace {

// StartInputs loops over the inputs of a role, not over this table or kCoefficients. Each table
// therefore needs an entry for every input of its role, in the order InputsOf gives; a shorter one
// would be read past its end.
constexpr const char *kLimits[] = {"34,50", "34,60"};
constexpr const char *kSeriesTexts[2][6] = {
    {"34,55", "34,53", "34,55", "34,55", "34,55", "34,55"},
    {"34,56", "34,53", "34,52", "34,54", "34,57", "34,58"},
};
constexpr const char *kCoefficients[] = {"0,13", "1,1", "0,015", "0,010"};
constexpr int kExampleRows = 6; // row 6 switched on in both series, 7 to 10 off and empty

void Put(InputSnapshot &s, const InputDefinition &input, const char *text)
{
    s.Text[static_cast<std::size_t>(input.Edit)] = text;
}

} // namespace

InputSnapshot StartInputs()
{
    InputSnapshot s;
    const std::span<const InputDefinition> limits = InputsOf(InputRole::Limit);
    const std::span<const InputDefinition> coefficients = InputsOf(InputRole::Coefficient);
    for (std::size_t i = 0; i < limits.size(); ++i)
        Put(s, limits[i], kLimits[i]);
    for (std::size_t i = 0; i < coefficients.size(); ++i)
        Put(s, coefficients[i], kCoefficients[i]);
    for (const InputDefinition &input : kInputs) {
        // Edit serves as the index into Enabled, and inputs with Edit 0 or below are left as they
        // were. An optional input in row 6 is switched on, one in row 7 off.
        if (input.Edit > 0)
            s.Enabled[static_cast<std::size_t>(input.Edit)] =
                !input.Optional() || input.Row <= kExampleRows;
    }
    for (const SeriesDefinition &series : kSeries) {
        for (int row = 1; row <= kExampleRows; ++row)
            Put(s, MeasurementInput(series.Number, row), kSeriesTexts[series.Number - 1][row - 1]);
    }
    s.Kind = SurfaceKind::None;
    return s;
}

InputSnapshot WorkedExampleInputs(SurfaceKind kind)
{
    InputSnapshot s = StartInputs();
    Put(s, IdentificationInput(), "Інженер");
    s.Kind = kind;
    return s;
}

TAdjustmentData StartRecord()
{
    TAdjustmentData data;
    // The count before a calculation; the finished record below has 6.
    data.n_Di = 5;
    return data;
}

CalculationTime WorkedExampleMoment()
{
    using namespace std::chrono;
    return sys_days(year(2026) / December / 16) + hours(9) + minutes(30);
}

Calculation WorkedExampleCalculation(SurfaceKind kind, std::string_view separator)
{
    return Calculate(WorkedExampleInputs(kind), StartRecord(), separator, WorkedExampleMoment());
}

std::array<std::string, 9> WorkedExampleNumbers(SurfaceKind kind, std::string_view separator)
{
    // The fifth number is the third less the fourth: 34,550 - 34,579 = -0,029 for an internal
    // surface, 34,550 - 34,528 = 0,022 otherwise.
    std::array<std::string, 9> numbers =
        IsInternal(kind)
            ? std::array<std::string, 9>{"0,100",  "0,013",  "34,550", "34,579", "-0,029",
                                         "34,547", "34,576", "0,0082", "0,0198"}
            : std::array<std::string, 9>{"0,100",  "0,013",  "34,550", "34,528", "0,022",
                                         "34,547", "34,524", "0,0082", "0,0198"};
    for (std::string &number : numbers)
        number.replace(number.find(','), 1, separator);
    return numbers;
}

std::array<std::string, 9> WorkedExampleTexts(SurfaceKind kind, std::string_view separator)
{
    std::array<std::string, 9> texts = WorkedExampleNumbers(kind, separator);
    for (std::string &text : texts)
        text = "= " + text + " мм";
    return texts;
}

TAdjustmentData WorkedExampleRecord(SurfaceKind kind)
{
    TAdjustmentData d;
    d.D_nm = 34.50;
    d.D_nb = 34.60;
    d.T = 0.1;
    d.T_e = 0.013;
    d.D_pEtalona = 34.55;
    // The same sizes as in kSeriesTexts, here as numbers; the two must be kept in step.
    const double series1[] = {34.55, 34.53, 34.55, 34.55, 34.55, 34.55};
    const double series2[] = {34.56, 34.53, 34.52, 34.54, 34.57, 34.58};
    for (std::size_t i = 0; i < 6; ++i) {
        // Parts count from 1: series1[0] goes to slot 1, and slot 0 keeps its initial value.
        d.Di_pEtalona[i + 1] = series1[i];
        d.Di_Etalona[i + 1] = series2[i];
    }
    d.n_Di = 6;
    // D_nalag lies 0.025505 above 34.55 for an internal surface and as far below it otherwise.
    // D_Etalona is 0.003333 more than D_nalag in both cases, which is 34.55 less the mean of
    // series1 (34.546667).
    if (IsInternal(kind)) {
        d.D_nalag = 34.575505;
        d.D_Etalona = 34.578838;
    } else {
        d.D_nalag = 34.524495;
        d.D_Etalona = 34.527828;
    }
    return d;
}
