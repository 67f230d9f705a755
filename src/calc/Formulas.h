#pragma once

#include "calc/SurfaceKind.h"
#include "calc/TAdjustmentData.h"

#include <array>
#include <string>
#include <vector>

// One result of the adjustment: where it is stored and how many decimals its text shows.
struct ResultStep
{
    double TAdjustmentData::*Field;
    int Decimals;
};

// The nine results in the order they are computed: T, T_e, D_pEtalona, D_ser,
// S_fakt, D_nalag, Delta, D_Etalona, E_nalag.
extern const std::array<ResultStep, 9> kResultSteps;

// Computes the nine results in order, storing each before the next reads it.
// Returns the number of steps completed: 9, or fewer when a result is not
// finite ("Floating point overflow"): it stops there and leaves that result
// and the later ones as they were. The reading step has made sure a kind is
// chosen; see IsInternal.
int RunFormulas(TAdjustmentData &data, SurfaceKind kind);

// The formulas of the adjustment size (for `kind`), the mean and the
// deviation as the main window shows them, then what n and Di stand for:
// marked texts (calc/MarkedText.h) for a record to be checked by hand.
std::vector<std::string> ShownFormulas(const TAdjustmentData &data, SurfaceKind kind);
