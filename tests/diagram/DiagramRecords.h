#pragma once

#include "calc/Formulas.h"
#include "calc/TAdjustmentData.h"

// The worked example of a finished calculation: limits 34.50 and 34.60, six
// parts in each series. The adjustment size and the corrected etalon differ
// by the kind of surface.
inline TAdjustmentData WorkedExampleRecord(int surfaceKind)
{
    TAdjustmentData d;
    d.D_nm = 34.50;
    d.D_nb = 34.60;
    d.T = 0.1;
    d.T_e = 0.013;
    d.D_pEtalona = 34.55;
    const double series1[] = {34.55, 34.53, 34.55, 34.55, 34.55, 34.55};
    const double series2[] = {34.56, 34.53, 34.52, 34.54, 34.57, 34.58};
    for (int i = 0; i < 6; ++i) {
        d.Di_pEtalona[i + 1] = series1[i];
        d.Di_Etalona[i + 1] = series2[i];
    }
    d.n_Di = 6;
    if (surfaceKind == SurfaceExternal) {
        d.D_nalag = 34.524495;
        d.D_Etalona = 34.527828;
    } else {
        d.D_nalag = 34.575505;
        d.D_Etalona = 34.578838;
    }
    return d;
}

// A record the program accepts whose etalon band is far taller than the
// bitmap: internal surface, limits -10000 and 10, series 1 six times -4992,
// series 2 from 5 to 9. Only D_nb and D_nalag (10), D_Etalona (7) and series 2
// are positive: 60 pixels per millimetre, D_Etalona at row 348 and the band's
// edges some 39000 rows above and below the sketch.
inline TAdjustmentData TallBandRecord()
{
    TAdjustmentData d;
    d.D_nm = -10000;
    d.D_nb = 10;
    d.k_Te = 0.13;
    d.K_nalag = 1.1;
    d.E_vyg_et = 0.015;
    d.E_reg_instr = 0.010;
    d.n_Di = 6;
    for (int i = 1; i <= 6; ++i)
        d.Di_pEtalona[i] = -4992;
    for (int i = 1; i <= 5; ++i)
        d.Di_Etalona[i] = 4 + i;
    RunFormulas(d, SurfaceInternal);
    return d;
}
