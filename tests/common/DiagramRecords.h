#pragma once

#include "calc/Formulas.h"
#include "calc/TAdjustmentData.h"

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
    RunFormulas(d, SurfaceKind::Internal);
    return d;
}
