#include "calc/ReadInputs.h"

#include "calc/ConvertInput.h"

#include <algorithm>

namespace {

struct Coefficient
{
    int Edit;
    int Slot;
    double TAdjustmentData::*Field;
    double Lower;
    double Upper;
};

// The upper bounds of the two errors lie a little above 0.02 and 0.01 so that
// the typed limits pass whatever rounding the conversion did.
constexpr Coefficient kCoefficients[] = {
    {24, 24, &TAdjustmentData::k_Te, 0.1, 0.15},
    {28, 25, &TAdjustmentData::K_nalag, 1.0, 1.2},
    {29, 26, &TAdjustmentData::E_vyg_et, 0.01, 0.020000001},
    {30, 27, &TAdjustmentData::E_reg_instr, 0.007, 0.0100000001},
};

Mark MarkFor(std::int32_t code)
{
    return code == 0 ? Mark::Good : Mark::Bad;
}

// Converts one edit into its field and slot. False when its number lies
// beyond the range of a double: the reading stops there, leaving the field,
// the slot and the mark as they were.
bool ReadEdit(const InputSnapshot &inputs, int edit, int slot, double &field, TAdjustmentData &data,
              ReadingResult &result)
{
    const ConversionResult converted = ConvertInput(inputs.Text[edit]);
    if (converted.Overflow) {
        result.Overflow = true;
        return false;
    }
    field = converted.Value;
    data.ErrCode[slot] = converted.Code;
    result.EditMark[edit] = MarkFor(converted.Code);
    return true;
}

// An optional row: read when its edit is enabled, else 0.0 and left uncoloured.
bool ReadOptionalEdit(const InputSnapshot &inputs, int edit, int slot, double &field,
                      TAdjustmentData &data, ReadingResult &result)
{
    if (inputs.Enabled[edit])
        return ReadEdit(inputs, edit, slot, field, data, result);
    field = 0.0;
    return true;
}

bool ReadValues(const InputSnapshot &inputs, TAdjustmentData &data, ReadingResult &result)
{
    if (!ReadEdit(inputs, 21, 2, data.D_nm, data, result))
        return false;
    if (!ReadEdit(inputs, 22, 3, data.D_nb, data, result))
        return false;
    for (int row = 1; row <= 5; ++row)
        if (!ReadEdit(inputs, row, 3 + row, data.Di_pEtalona[row], data, result))
            return false;
    for (int row = 6; row <= 10; ++row)
        if (!ReadOptionalEdit(inputs, row, 3 + row, data.Di_pEtalona[row], data, result))
            return false;
    for (int row = 1; row <= 5; ++row)
        if (!ReadEdit(inputs, 10 + row, 13 + row, data.Di_Etalona[row], data, result))
            return false;
    for (int row = 6; row <= 10; ++row)
        if (!ReadOptionalEdit(inputs, 10 + row, 13 + row, data.Di_Etalona[row], data, result))
            return false;

    for (const Coefficient &c : kCoefficients) {
        if (!ReadEdit(inputs, c.Edit, c.Slot, data.*c.Field, data, result))
            return false;
        const double value = data.*c.Field;
        if (data.ErrCode[c.Slot] == 0 && (value < c.Lower || value > c.Upper)) {
            data.ErrCode[c.Slot] = 1;
            result.EditMark[c.Edit] = Mark::Bad;
        }
    }
    return true;
}

} // namespace

ReadingResult ReadInputs(const InputSnapshot &inputs, TAdjustmentData &data)
{
    ReadingResult result;
    data.ErrCode.fill(0);

    // Optional rows are switched on in a chain from row 6, so the highest
    // enabled one is also 5 + the number of enabled rows.
    data.n_Di = 5;
    for (int k = 6; k <= 10; ++k)
        if (inputs.Enabled[k])
            data.n_Di = k;

    // The identification only has to be non-empty; a text of spaces will do.
    const bool identified = !inputs.Text[23].empty();
    result.EditMark[23] = identified ? Mark::Good : Mark::Bad;

    const bool kindChosen = inputs.Kind != SurfaceKind::None;
    result.ComboMark = kindChosen ? Mark::Good : Mark::Bad;
    data.ErrCode[1] = kindChosen ? 0 : 1;

    if (!ReadValues(inputs, data, result))
        return result;

    // Codes are never negative, so "the sum is 0" is "every code is 0",
    // without adding up positions that could be large.
    const bool allGood = std::all_of(data.ErrCode.begin() + 1, data.ErrCode.end(),
                                     [](std::int32_t code) { return code == 0; });
    result.Passed = allGood && identified;
    return result;
}
