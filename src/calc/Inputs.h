#pragma once

#include "calc/TAdjustmentData.h"

#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

// What each input control of the main window means: the one table that the
// reading step, the screen-reader texts, the setup sheet, the copied text,
// the worked example, the main window's wiring, the tests and the fuzzers
// read. Texts are UTF-8 Ukrainian.

enum class InputRole : std::uint8_t
{
    Identification, // Edit23: only has to be filled in
    SurfaceKind,    // ComboBox1
    Limit,          // a diameter by the drawing
    Measurement,    // a measured diameter of a trial part
    Coefficient,    // a coefficient of the method, checked against its range
};

// The two series of trial parts: 1 turned with the preliminary etalon, 2 with
// the corrected one.
struct SeriesDefinition
{
    int Number;
    std::string_view Symbol;  // "D'e", as a screen reader reads it
    std::string_view Written; // "D′_{е}", as the window sets it (calc/MarkedText.h)
    std::array<double, 11> TAdjustmentData::*Field;
    int FirstEdit;                // the edit of row 1; row r is FirstEdit + r - 1
    int FirstToggle;              // CheckBoxN of row 6; row r is FirstToggle + r - 6
    std::string_view ClearButton; // empties the series' edits
};

inline constexpr int kRows = 10;        // rows of a series
inline constexpr int kRequiredRows = 5; // rows 1..5 are always used
inline constexpr int kEditCount = 30;   // EditN for N in 1..30 (25..27 do not exist)
inline constexpr int kSlotCount = 27;   // ErrCode slots 1..27
// The longest text a numeric edit takes: far more than a number typed with
// every digit of a measurement needs, too short for a pasted file to land in.
inline constexpr int kLongestNumber = 32;

inline constexpr std::array<SeriesDefinition, 2> kSeries = {{
    {1, "D'e", "D′_{е}", &TAdjustmentData::Di_pEtalona, 1, 1, "Button1"},
    {2, "De", "D_{е}", &TAdjustmentData::Di_Etalona, 11, 6, "Button2"},
}};

inline constexpr double kUnbounded = std::numeric_limits<double>::infinity();

struct InputDefinition
{
    std::string_view Control; // the control's object name
    int Edit;                 // N of EditN; 0 for ComboBox1
    int Slot;                 // the ErrCode slot; 0 for Edit23, which has none
    InputRole Role;
    int Series;                     // a measurement's series (1 or 2), else 0
    int Row;                        // a measurement's row (1..10), else 0
    double TAdjustmentData::*Field; // a limit's or a coefficient's field
    std::string_view Symbol;        // as a screen reader reads it; a measurement: its series'
    std::string_view Written;       // as the window sets it, marked (calc/MarkedText.h): "D_{нм}"
    std::string_view Name;          // what the quantity is, without its symbol
    std::string_view Spoken;        // the control's accessible name; a measurement's is made
                                    // from its symbol, row and unit (SpokenName)
    std::string_view Unit;          // "мм", or empty for a number without unit
    double Lower = -kUnbounded;     // a coefficient's accepted range, both ends included
    double Upper = kUnbounded;
    std::string_view ShownRange = {}; // that range as the hint and the reasons write it

    bool Optional() const { return Role == InputRole::Measurement && Row > kRequiredRows; }
    bool Numeric() const { return Role != InputRole::Identification && Edit > 0; }
    // The longest text its edit takes; 0 for no limit of ours.
    int MaxLength() const { return Numeric() ? kLongestNumber : 0; }
};

// In the order the reading step checks them.
// clang-format off
inline constexpr std::array<InputDefinition, 28> kInputs = {{
    {"Edit23", 23, 0, InputRole::Identification, 0, 0, nullptr, "", "",
     "Ідентифікаційні дані користувача програми", "Ідентифікаційні дані користувача програми", ""},
    {"ComboBox1", 0, 1, InputRole::SurfaceKind, 0, 0, nullptr, "", "", "Вид поверхні", "Вид поверхні", ""},
    {"Edit21", 21, 2, InputRole::Limit, 0, 0, &TAdjustmentData::D_nm, "Dнм", "D_{нм}",
     "Найменший діаметр за кресленням", "Найменший діаметр за кресленням, мм", "мм"},
    {"Edit22", 22, 3, InputRole::Limit, 0, 0, &TAdjustmentData::D_nb, "Dнб", "D_{нб}",
     "Найбільший діаметр за кресленням", "Найбільший діаметр за кресленням, мм", "мм"},
    {"Edit1",   1,  4, InputRole::Measurement, 1,  1, nullptr, "D'e", "D′_{е}", "Розмір деталі за еталоном", "", "мм"},
    {"Edit2",   2,  5, InputRole::Measurement, 1,  2, nullptr, "D'e", "D′_{е}", "Розмір деталі за еталоном", "", "мм"},
    {"Edit3",   3,  6, InputRole::Measurement, 1,  3, nullptr, "D'e", "D′_{е}", "Розмір деталі за еталоном", "", "мм"},
    {"Edit4",   4,  7, InputRole::Measurement, 1,  4, nullptr, "D'e", "D′_{е}", "Розмір деталі за еталоном", "", "мм"},
    {"Edit5",   5,  8, InputRole::Measurement, 1,  5, nullptr, "D'e", "D′_{е}", "Розмір деталі за еталоном", "", "мм"},
    {"Edit6",   6,  9, InputRole::Measurement, 1,  6, nullptr, "D'e", "D′_{е}", "Розмір деталі за еталоном", "", "мм"},
    {"Edit7",   7, 10, InputRole::Measurement, 1,  7, nullptr, "D'e", "D′_{е}", "Розмір деталі за еталоном", "", "мм"},
    {"Edit8",   8, 11, InputRole::Measurement, 1,  8, nullptr, "D'e", "D′_{е}", "Розмір деталі за еталоном", "", "мм"},
    {"Edit9",   9, 12, InputRole::Measurement, 1,  9, nullptr, "D'e", "D′_{е}", "Розмір деталі за еталоном", "", "мм"},
    {"Edit10", 10, 13, InputRole::Measurement, 1, 10, nullptr, "D'e", "D′_{е}", "Розмір деталі за еталоном", "", "мм"},
    {"Edit11", 11, 14, InputRole::Measurement, 2,  1, nullptr, "De", "D_{е}",  "Розмір деталі за еталоном", "",    "мм"},
    {"Edit12", 12, 15, InputRole::Measurement, 2,  2, nullptr, "De", "D_{е}",  "Розмір деталі за еталоном", "",    "мм"},
    {"Edit13", 13, 16, InputRole::Measurement, 2,  3, nullptr, "De", "D_{е}",  "Розмір деталі за еталоном", "",    "мм"},
    {"Edit14", 14, 17, InputRole::Measurement, 2,  4, nullptr, "De", "D_{е}",  "Розмір деталі за еталоном", "",    "мм"},
    {"Edit15", 15, 18, InputRole::Measurement, 2,  5, nullptr, "De", "D_{е}",  "Розмір деталі за еталоном", "",    "мм"},
    {"Edit16", 16, 19, InputRole::Measurement, 2,  6, nullptr, "De", "D_{е}",  "Розмір деталі за еталоном", "",    "мм"},
    {"Edit17", 17, 20, InputRole::Measurement, 2,  7, nullptr, "De", "D_{е}",  "Розмір деталі за еталоном", "",    "мм"},
    {"Edit18", 18, 21, InputRole::Measurement, 2,  8, nullptr, "De", "D_{е}",  "Розмір деталі за еталоном", "",    "мм"},
    {"Edit19", 19, 22, InputRole::Measurement, 2,  9, nullptr, "De", "D_{е}",  "Розмір деталі за еталоном", "",    "мм"},
    {"Edit20", 20, 23, InputRole::Measurement, 2, 10, nullptr, "De", "D_{е}",  "Розмір деталі за еталоном", "",    "мм"},
    // The upper bounds of the two errors lie a little above 0.02 and 0.01 so
    // that the typed limits pass whatever rounding the conversion did.
    {"Edit24", 24, 24, InputRole::Coefficient, 0, 0, &TAdjustmentData::k_Te, "kTe", "k_{Tе}",
     "Коефіцієнт допуску еталону", "Коефіцієнт kTe", "", 0.1, 0.15, "0,1 … 0,15"},
    {"Edit28", 28, 25, InputRole::Coefficient, 0, 0, &TAdjustmentData::K_nalag, "K", "K",
     "Коефіцієнт налагодження", "Коефіцієнт K", "", 1.0, 1.2, "1 … 1,2"},
    {"Edit29", 29, 26, InputRole::Coefficient, 0, 0, &TAdjustmentData::E_vyg_et, "εвиг.ет", "ε_{виг.ет}",
     "Похибка виготовлення еталону", "Похибка виготовлення еталону, мм", "мм",
     0.01, 0.020000001, "0,01 … 0,02 мм"},
    {"Edit30", 30, 27, InputRole::Coefficient, 0, 0, &TAdjustmentData::E_reg_instr, "εрег.інстр", "ε_{рег.інстр}",
     "Похибка регулювання інструменту", "Похибка регулювання інструменту, мм", "мм",
     0.007, 0.0100000001, "0,007 … 0,010 мм"},
}};
// clang-format on

// The table's entry of EditN (1..30, not 25..27); null for any other number.
const InputDefinition *InputOfEdit(int edit);
// The entry of a measurement.
const InputDefinition &MeasurementInput(int series, int row);
// N of the CheckBoxN that switches optional row `row` (6..10) of a series.
int ToggleOf(int series, int row);
const InputDefinition &SurfaceKindInput();
const InputDefinition &IdentificationInput();
// The entries of one role, in the order of the table.
std::span<const InputDefinition> InputsOf(InputRole role);

// The field of the record that the input fills; null for the identification
// and the kind, which fill none.
double *FieldOf(const InputDefinition &input, TAdjustmentData &data);
const double *FieldOf(const InputDefinition &input, const TAdjustmentData &data);

// What a screen reader calls the control: "D'e 3, мм", "Коефіцієнт kTe".
std::string SpokenName(const InputDefinition &input);
// The symbol with the row of a measurement: "D'e 3", "Dнм".
std::string RowSymbol(const InputDefinition &input);
// The same as the window sets it, marked: "D′_{е} 3", "D_{нм}".
std::string WrittenRowSymbol(const InputDefinition &input);
// What the quantity is, written out, marked: "Розмір деталі за еталоном D′_{е},
// деталь 3", "Найменший діаметр за кресленням".
std::string LongName(const InputDefinition &input);
