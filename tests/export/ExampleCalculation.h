/*
 * Builds a finished Calculation from fixed input texts. The texts and their enabled flags go into
 * c.Inputs, ReadInputs turns them into the numbers of c.Data, and RunFormulas then works on that
 * same Data. The nine results are formatted last, from whatever Data holds by then, so the order
 * of these steps matters.
 */
#pragma once

#include "calc/Calculation.h"
#include "calc/FormatResult.h"
#include "calc/Formulas.h"

#include <string>

// The worked example at the main window's start texts, calculated as the
// window does it, with `identification` and the given separator.
inline Calculation ExampleCalculation(const std::string &identification,
                                      const std::string &separator, bool internal = false)
{
    Calculation c{};
    const char *texts[31] = {};
    texts[1] = "34,55";
    texts[2] = "34,53";
    texts[3] = "34,55";
    texts[4] = "34,55";
    texts[5] = "34,55";
    texts[6] = "34,55";
    texts[11] = "34,56";
    texts[12] = "34,53";
    texts[13] = "34,52";
    texts[14] = "34,54";
    texts[15] = "34,57";
    texts[16] = "34,58";
    texts[21] = "34,50";
    texts[22] = "34,60";
    texts[24] = "0,13";
    texts[28] = "1,1";
    texts[29] = "0,015";
    texts[30] = "0,010";
    for (int n = 1; n <= 30; ++n) {
        if (texts[n] != nullptr)
            c.Inputs.Text[static_cast<std::size_t>(n)] = texts[n];
        // Rows 7 to 10 and 17 to 20 stay switched off, so each series has six parts. Edit 23 is on
        // although the table has no text for it: the identification is filled in below.
        c.Inputs.Enabled[static_cast<std::size_t>(n)] = (n <= 6) || (n >= 11 && n <= 16) || n > 20;
    }
    c.Inputs.Text[23] = identification;
    c.Inputs.SurfaceKind = internal ? SurfaceInternal : SurfaceExternal;
    c.Kind = internal ? SurfaceKind::Internal : SurfaceKind::External;
    c.Separator = separator;
    c.Reading = ReadInputs(c.Inputs, c.Data);
    c.Overflow = false;
    // The formulas run only on inputs that passed the reading; otherwise the step count is 0 and
    // Data stays as the reading left it.
    c.CompletedSteps = c.Reading.Passed ? RunFormulas(c.Data, c.Inputs.SurfaceKind) : 0;
    struct Shown
    {
        const char *Name;
        const char *Symbol;
        // A pointer to member, so that one loop can pick a different field of c.Data for each row
        // of the table.
        double TAdjustmentData::*Field;
        int Decimals;
    };
    const Shown shown[9] = {
        {"Допуск", "T", &TAdjustmentData::T, 3},
        {"Допуск на остаточний розмір еталону", "Tе", &TAdjustmentData::T_e, 3},
        {"Попередній розрахунковий розмір еталону", "D'e", &TAdjustmentData::D_pEtalona, 3},
        {"Розмір еталону після корегування", "De", &TAdjustmentData::D_Etalona, 3},
        {"Величина поправки", "Δпопр", &TAdjustmentData::Delta, 3},
        {"Середнє арифметичне значення оброблюваного розміру", "D̄", &TAdjustmentData::D_ser, 3},
        {"Налагоджувальний розмір", "Dналаг", &TAdjustmentData::D_nalag, 3},
        {"Середньоквадратичне відхилення", "Sфакт", &TAdjustmentData::S_fakt, 4},
        {"Похибка налагодження", "εналаг", &TAdjustmentData::E_nalag, 4},
    };
    for (std::size_t i = 0; i < 9; ++i)
        c.Results[i] = {shown[i].Name, shown[i].Symbol, shown[i].Decimals,
                        FormatResult(c.Data.*shown[i].Field, shown[i].Decimals, separator)};
    return c;
}
