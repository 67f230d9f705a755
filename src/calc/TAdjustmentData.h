#pragma once

#include <array>
#include <cstdint>

// The one calculation record of the run. Lengths are millimetres.
// Arrays are indexed from 1 as the program counts rows and slots; index 0 is unused.
struct TAdjustmentData
{
    std::array<std::int32_t, 28> ErrCode{}; // slots 1..27, 0 = good
    std::array<double, 11> Di_Etalona{};    // series 2, rows 1..10 (Edit11..Edit20)
    std::array<double, 11> Di_pEtalona{};   // series 1, rows 1..10 (Edit1..Edit10)
    double D_nm = 0.0;
    double D_nb = 0.0;
    double T = 0.0;
    double T_e = 0.0;
    double D_Etalona = 0.0;
    double D_pEtalona = 0.0;
    double Delta = 0.0;
    double D_ser = 0.0;
    double D_nalag = 0.0;
    double S_fakt = 0.0;
    double E_nalag = 0.0;
    double k_Te = 0.0; // no unit
    double E_vyg_et = 0.0;
    double E_reg_instr = 0.0;
    double K_nalag = 0.0;  // no unit
    std::int32_t n_Di = 0; // 5..10 once the main window exists
};
