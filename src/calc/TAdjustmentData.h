#pragma once

#include <array>
#include <cstdint>

// The one calculation record of the run. Lengths are millimetres.
// Arrays are indexed from 1 as the program counts rows and slots; index 0 is unused.
//
// The names are transliterated Ukrainian:
//   ErrCode      error code of each checked input (slots in calc/Inputs.h), 0 = good
//   Di_Etalona   diameters of series 2, parts turned with the corrected etalon (De)
//   Di_pEtalona  diameters of series 1, parts turned with the preliminary etalon (D'e)
//   D_nm, D_nb   smallest and largest diameter by the drawing ("найменший", "найбільший")
//   T            tolerance of the diameter ("допуск")
//   T_e          tolerance of the etalon
//   D_Etalona    etalon size after the correction
//   D_pEtalona   preliminary etalon size ("попередній")
//   Delta        correction ("поправка")
//   D_ser        mean of series 1 ("середнє")
//   D_nalag      adjustment size ("налагоджувальний розмір")
//   S_fakt       sample standard deviation of series 1 ("фактичне")
//   E_nalag      adjustment error ("похибка налагодження"; E stands for epsilon)
//   k_Te         coefficient of the etalon's tolerance
//   E_vyg_et     error of making the etalon ("виготовлення еталону")
//   E_reg_instr  error of setting the tool ("регулювання інструменту")
//   K_nalag      coefficient K of the adjustment error
//   n_Di         number of series-1 values in the mean and the deviation, 5..10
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
