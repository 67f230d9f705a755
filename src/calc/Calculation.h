#pragma once

#include "calc/ReadInputs.h"
#include "calc/SurfaceKind.h"
#include "calc/TAdjustmentData.h"

#include <array>
#include <chrono>
#include <string>
#include <string_view>

// One of the nine results as the main window shows it.
struct ResultEntry
{
    std::string Name;    // the quantity in Ukrainian, without its symbol: "Допуск"
    std::string Symbol;  // as a screen reader reads it: "T", "Tе", "D'e", "Dналаг"
    std::string Written; // as the window sets it, marked (calc/MarkedText.h): "D′_{е}"
    int Decimals = 0;
    std::string Number; // "0,100"; empty when this press did not compute the result
    std::string Text;   // "= 0,100 мм" exactly as the label shows it; empty with Number
    double Value = 0.0; // millimetres: the record's field the text was made from

    // The name as the window's labels are described: "Допуск T".
    std::string FullName() const { return Name + ' ' + Symbol; }
};

// The moment a calculation was made: the clock is the caller's, so that a
// test can fix it.
using CalculationTime = std::chrono::system_clock::time_point;

// Everything one press of Calculate gives, for the windows and for whatever
// takes the results further.
struct Calculation
{
    InputSnapshot Inputs;   // the texts, enabled rows and kind that were read
    CalculationTime Made{}; // when Calculate was pressed
    std::string Separator;  // decimal separator of the result texts (UTF-8)
    TAdjustmentData Data;   // the record after this press (it starts from the previous one)
    SurfaceKind Kind = SurfaceKind::None;
    ReadingResult Reading;  // how to mark each checked control
    bool Overflow = false;  // the press ends in kOverflowMessage
    int CompletedSteps = 0; // formula results stored, 0..9 (in the order they are computed)
    // In the order they are shown: Lbl_T, Lbl_T_e, Lbl_D_pEtalona, Lbl_D_Etalona,
    // Lbl_Delta, Lbl_D_ser, Lbl_D_nalag, Lbl_S_fakt, Lbl_E_nalag.
    std::array<ResultEntry, 9> Results;

    // Every check passed and all nine results were computed: the labels are shown.
    bool Succeeded() const;
};

// What the error box says when a press meets a number beyond the range of a double.
inline constexpr const char *kOverflowMessage = "Floating point overflow";

// What is fixed about each shown result: its label, its name and symbol, and
// its step in kResultSteps (the order of computing), which gives its field
// and decimals.
struct ResultDefinition
{
    const char *Label;
    const char *Name;
    const char *Symbol;
    const char *Written;
    int Step;
};
extern const std::array<ResultDefinition, 9> kShownResults;

// The reading step, then, when it passes, the formulas and the result texts.
// `previous` is the record as the last press left it: a press whose checks
// fail keeps its results. Overflow says the window must show the error box
// after applying the marks and the captions of CompletedSteps. `made` is the
// moment of the press.
Calculation Calculate(const InputSnapshot &inputs, const TAdjustmentData &previous,
                      std::string_view separator, CalculationTime made);
