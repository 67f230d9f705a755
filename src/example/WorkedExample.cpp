#include "example/WorkedExample.h"

namespace {

constexpr const char *kSeries1[] = {"34,55", "34,53", "34,55", "34,55", "34,55", "34,55"};
constexpr const char *kSeries2[] = {"34,56", "34,53", "34,52", "34,54", "34,57", "34,58"};

} // namespace

InputSnapshot StartInputs()
{
    InputSnapshot s;
    s.Text[21] = "34,50";
    s.Text[22] = "34,60";
    for (std::size_t row = 1; row <= 6; ++row) {
        s.Text[row] = kSeries1[row - 1];
        s.Text[10 + row] = kSeries2[row - 1];
    }
    s.Text[24] = "0,13";
    s.Text[28] = "1,1";
    s.Text[29] = "0,015";
    s.Text[30] = "0,010";
    for (std::size_t edit = 1; edit <= 30; ++edit)
        s.Enabled[edit] = true;
    for (std::size_t row = 7; row <= 10; ++row) {
        s.Enabled[row] = false;
        s.Enabled[10 + row] = false;
    }
    s.Kind = SurfaceKind::None;
    return s;
}

InputSnapshot WorkedExampleInputs(SurfaceKind kind)
{
    InputSnapshot s = StartInputs();
    s.Text[23] = "Інженер";
    s.Kind = kind;
    return s;
}

TAdjustmentData StartRecord()
{
    TAdjustmentData data;
    data.n_Di = 5;
    return data;
}

Calculation WorkedExampleCalculation(SurfaceKind kind, std::string_view separator)
{
    return Calculate(WorkedExampleInputs(kind), StartRecord(), separator);
}

std::array<std::string, 9> WorkedExampleTexts(SurfaceKind kind)
{
    if (IsInternal(kind))
        return {"= 0,100 мм",  "= 0,013 мм",  "= 34,550 мм", "= 34,579 мм", "= -0,029 мм",
                "= 34,547 мм", "= 34,576 мм", "= 0,0082 мм", "= 0,0198 мм"};
    return {"= 0,100 мм",  "= 0,013 мм",  "= 34,550 мм", "= 34,528 мм", "= 0,022 мм",
            "= 34,547 мм", "= 34,524 мм", "= 0,0082 мм", "= 0,0198 мм"};
}

TAdjustmentData WorkedExampleRecord(SurfaceKind kind)
{
    TAdjustmentData d;
    d.D_nm = 34.50;
    d.D_nb = 34.60;
    d.T = 0.1;
    d.T_e = 0.013;
    d.D_pEtalona = 34.55;
    const double series1[] = {34.55, 34.53, 34.55, 34.55, 34.55, 34.55};
    const double series2[] = {34.56, 34.53, 34.52, 34.54, 34.57, 34.58};
    for (std::size_t i = 0; i < 6; ++i) {
        d.Di_pEtalona[i + 1] = series1[i];
        d.Di_Etalona[i + 1] = series2[i];
    }
    d.n_Di = 6;
    if (IsInternal(kind)) {
        d.D_nalag = 34.575505;
        d.D_Etalona = 34.578838;
    } else {
        d.D_nalag = 34.524495;
        d.D_Etalona = 34.527828;
    }
    return d;
}
