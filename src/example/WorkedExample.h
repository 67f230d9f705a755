#pragma once

#include "calc/Calculation.h"

#include <array>
#include <string>
#include <string_view>

// The worked example in one place for tests, benchmarks and tools: limits
// 34,50 and 34,60, six parts in each series (rows 6 switched on, 7 to 10 off
// and empty), coefficients 0,13, 1,1, 0,015 and 0,010.

// The inputs as the main window holds them at start: no identification, no kind.
InputSnapshot StartInputs();

// The same with the identification filled in and the kind chosen.
InputSnapshot WorkedExampleInputs(SurfaceKind kind = SurfaceKind::External);

// The record the main window starts with: zero, n_Di 5.
TAdjustmentData StartRecord();

// The moment the worked example is calculated at: 16 December 2026, 09:30 UTC.
CalculationTime WorkedExampleMoment();

// One press of Calculate on the worked example from the start record, at
// WorkedExampleMoment.
Calculation WorkedExampleCalculation(SurfaceKind kind = SurfaceKind::External,
                                     std::string_view separator = ",");

// The nine result numbers with `separator`, in the order they are shown
// (kShownResults: Lbl_T, Lbl_T_e, Lbl_D_pEtalona, Lbl_D_Etalona, Lbl_Delta,
// Lbl_D_ser, Lbl_D_nalag, Lbl_S_fakt, Lbl_E_nalag): "0,100" ...
std::array<std::string, 9> WorkedExampleNumbers(SurfaceKind kind = SurfaceKind::External,
                                                std::string_view separator = ",");
// The same as the labels show them: "= 0,100 мм" ...
std::array<std::string, 9> WorkedExampleTexts(SurfaceKind kind = SurfaceKind::External,
                                              std::string_view separator = ",");

// The record of the finished example with its sizes rounded to the micrometre
// and below as a drawing of it is checked: D_nalag 34.524495 or 34.575505,
// D_Etalona 34.527828 or 34.578838, T_e 0.013.
TAdjustmentData WorkedExampleRecord(SurfaceKind kind);
