#include "calc/ReadInputs.h"

#include "calc/ConvertInput.h"
#include "calc/Inputs.h"

#include <algorithm>

namespace {

// Why a conversion failed, from the text and its code. The text ran out only
// when every character was accepted, so all of them are single bytes and its
// byte length is its length in characters.
InputFault ConversionFault(std::string_view text, std::int32_t code)
{
    if (code == 0)
        return InputFault::None;
    if (text.empty())
        return InputFault::Empty;
    if (static_cast<std::size_t>(code) == text.size() + 1) {
        if (std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; }))
            return InputFault::OnlySpaces;
        return InputFault::Unfinished;
    }
    return InputFault::BadCharacter;
}

void SetMark(ReadingResult &result, const InputDefinition &input, InputFault fault)
{
    const auto edit = static_cast<std::size_t>(input.Edit);
    result.EditMark[edit] = fault == InputFault::None ? Mark::Good : Mark::Bad;
    result.EditFault[edit] = fault;
}

// Converts one edit into its field and slot. False when its number lies
// beyond the range of a double: the reading stops there, leaving the field,
// the slot and the mark as they were.
bool ReadEdit(const InputSnapshot &inputs, const InputDefinition &input, TAdjustmentData &data,
              ReadingResult &result)
{
    const std::string &text = inputs.TextOf(input);
    const ConversionResult converted = ConvertInput(text);
    if (converted.Overflow) {
        result.Overflow = true;
        return false;
    }
    double &field = *FieldOf(input, data);
    std::int32_t &slot = data.ErrCode[static_cast<std::size_t>(input.Slot)];
    field = converted.Value;
    slot = converted.Code;
    InputFault fault = ConversionFault(text, converted.Code);
    // Both ends of a range are accepted values.
    if (fault == InputFault::None && (field < input.Lower || field > input.Upper)) {
        slot = 1;
        fault = InputFault::OutOfRange;
    }
    SetMark(result, input, fault);
    return true;
}

bool ReadValues(const InputSnapshot &inputs, TAdjustmentData &data, ReadingResult &result)
{
    for (const InputDefinition &input : kInputs) {
        if (input.Role == InputRole::Identification || input.Role == InputRole::SurfaceKind)
            continue;
        // An optional row switched off is neither read nor coloured: 0.0.
        if (!inputs.Uses(input)) {
            *FieldOf(input, data) = 0.0;
            continue;
        }
        if (!ReadEdit(inputs, input, data, result))
            return false;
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
    data.n_Di = kRequiredRows;
    for (int row = kRequiredRows + 1; row <= kRows; ++row)
        if (inputs.Enabled[static_cast<std::size_t>(MeasurementInput(1, row).Edit)])
            data.n_Di = row;

    // The identification only has to be non-empty; a text of spaces will do.
    const InputDefinition &identification = IdentificationInput();
    const bool identified = !inputs.TextOf(identification).empty();
    SetMark(result, identification, identified ? InputFault::None : InputFault::Empty);

    const bool kindChosen = inputs.Kind != SurfaceKind::None;
    result.ComboMark = kindChosen ? Mark::Good : Mark::Bad;
    result.ComboFault = kindChosen ? InputFault::None : InputFault::NotChosen;
    data.ErrCode[static_cast<std::size_t>(SurfaceKindInput().Slot)] = kindChosen ? 0 : 1;

    if (!ReadValues(inputs, data, result))
        return result;

    // Codes are never negative, so "the sum is 0" is "every code is 0",
    // without adding up positions that could be large.
    const bool allGood = std::all_of(data.ErrCode.begin() + 1, data.ErrCode.end(),
                                     [](std::int32_t code) { return code == 0; });
    result.Passed = allGood && identified;
    return result;
}
