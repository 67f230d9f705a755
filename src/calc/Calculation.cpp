/*
 * Turns a snapshot of the inputs into nine result entries ready to show. Calculate works on its
 * own copy of the previous record: the formulas run on it only when the reading passed without
 * overflow, and the entries are then filled from it in display order.
 */
#include "calc/Calculation.h"

#include "calc/FormatResult.h"
#include "calc/Formulas.h"

// Rows stand in display order; the last number is the index in kResultSteps, so the fourth row
// shows step 7.
const std::array<ResultDefinition, 9> kShownResults = {{
    {"Lbl_T", "Допуск", "T", "T", 0},
    {"Lbl_T_e", "Допуск на остаточний розмір еталону", "Tе", "T_{е}", 1},
    {"Lbl_D_pEtalona", "Попередній розрахунковий розмір еталону", "D'e", "D′_{е}", 2},
    {"Lbl_D_Etalona", "Розмір еталону після корегування", "De", "D_{е}", 7},
    {"Lbl_Delta", "Величина поправки", "Δпопр", "Δ_{попр}", 6},
    {"Lbl_D_ser", "Середнє арифметичне значення оброблюваного розміру", "D̄", "~{D}", 3},
    {"Lbl_D_nalag", "Налагоджувальний розмір", "Dналаг", "D_{налаг}", 5},
    {"Lbl_S_fakt", "Середньоквадратичне відхилення", "Sфакт", "S_{факт}", 4},
    {"Lbl_E_nalag", "Похибка налагодження", "εналаг", "ε_{налаг}", 8},
}};

bool Calculation::Succeeded() const
{
    return Reading.Passed && !Overflow && CompletedSteps == static_cast<int>(kResultSteps.size());
}

Calculation Calculate(const InputSnapshot &inputs, const TAdjustmentData &previous,
                      std::string_view separator, CalculationTime made)
{
    Calculation c;
    c.Inputs = inputs;
    c.Made = made;
    c.Separator = separator;
    c.Data = previous;
    c.Kind = inputs.Kind;
    c.Reading = ReadInputs(inputs, c.Data);
    c.Overflow = c.Reading.Overflow;
    if (c.Reading.Passed && !c.Overflow) {
        c.CompletedSteps = RunFormulas(c.Data, c.Kind);
        // Stopping before the last step counts as overflow.
        c.Overflow = c.CompletedSteps < static_cast<int>(kResultSteps.size());
    }
    for (std::size_t i = 0; i < kShownResults.size(); ++i) {
        const ResultDefinition &shown = kShownResults[i];
        const ResultStep &step = kResultSteps[static_cast<std::size_t>(shown.Step)];
        ResultEntry &entry = c.Results[i];
        entry.Name = shown.Name;
        entry.Symbol = shown.Symbol;
        entry.Written = shown.Written;
        entry.Decimals = step.Decimals;
        entry.Value = c.Data.*step.Field;
        // Value is copied regardless, but only completed steps get text: with 5 completed, steps 0
        // to 4 have it and 5 to 8 get none.
        if (shown.Step < c.CompletedSteps) {
            entry.Number = FormatNumber(entry.Value, entry.Decimals, separator);
            entry.Text = ResultText(entry.Number);
        }
    }
    return c;
}
