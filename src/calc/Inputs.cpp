/*
 * Looks up the input table kInputs: an edit number, a series and row, or a role leads to an entry,
 * and an entry leads to the record field it fills or to the texts that name it. Compile-time
 * checks tie the table's order and numbering to kSeries, and the lookups rely on them instead of
 * checking again. Entries are handed out as pointers, references or spans into the constant table,
 * so callers own nothing.
 */
#include "calc/Inputs.h"

#include <algorithm>

namespace {

// The table is the source of two numberings: it must hold each edit once,
// each role in one run in the order the reading step checks (the
// identification, the kind, the limits, series 1, series 2, the
// coefficients), and the slots 1 to 27 in that same order.
constexpr bool TableIsConsistent()
{
    std::array<int, kEditCount + 1> edits{};
    int lastSlot = 0;
    for (std::size_t i = 0; i < kInputs.size(); ++i) {
        const InputDefinition &input = kInputs[i];
        // Roles compare in enumerator order, so never stepping back keeps each role in one
        // unbroken run, which InputsOf needs.
        if (i > 0 && input.Role < kInputs[i - 1].Role)
            return false;
        if (input.Edit < 0 || input.Edit > kEditCount)
            return false;
        if (input.Edit > 0 && edits[static_cast<std::size_t>(input.Edit)]++ > 0)
            return false;
        // Slot 0 is passed over; any other must be one above the last, so a gap or a repeat stops
        // the build.
        if (input.Slot != 0 && input.Slot != ++lastSlot)
            return false;
        if (input.Role == InputRole::Measurement) {
            const SeriesDefinition &series = kSeries[static_cast<std::size_t>(input.Series - 1)];
            if (input.Edit != series.FirstEdit + input.Row - 1 || input.Symbol != series.Symbol ||
                input.Written != series.Written)
                return false;
        }
        // A measurement must leave Field null because FieldIn finds its place through kSeries.
        if ((input.Role == InputRole::Limit || input.Role == InputRole::Coefficient) !=
            (input.Field != nullptr))
            return false;
    }
    return lastSlot == kSlotCount;
}
static_assert(TableIsConsistent());

} // namespace

const InputDefinition *InputOfEdit(int edit)
{
    // ComboBox1 carries Edit 0 in the table, so without this test 0 would find it.
    if (edit <= 0)
        return nullptr;
    const auto found = std::find_if(kInputs.begin(), kInputs.end(),
                                    [edit](const InputDefinition &i) { return i.Edit == edit; });
    return found == kInputs.end() ? nullptr : &*found;
}

const InputDefinition &MeasurementInput(int series, int row)
{
    // The result is dereferenced unchecked: series must be 1 or 2 and row 1 to 10. Series 2, row 3
    // gives 11 + 3 - 1 = 13, Edit13.
    return *InputOfEdit(kSeries[static_cast<std::size_t>(series - 1)].FirstEdit + row - 1);
}

int ToggleOf(int series, int row)
{
    // Series 2, row 8 gives 6 + 8 - 6 = 8, CheckBox8.
    return kSeries[static_cast<std::size_t>(series - 1)].FirstToggle + row - (kRequiredRows + 1);
}

const InputDefinition &SurfaceKindInput()
{
    return InputsOf(InputRole::SurfaceKind).front();
}

const InputDefinition &IdentificationInput()
{
    return InputsOf(InputRole::Identification).front();
}

std::span<const InputDefinition> InputsOf(InputRole role)
{
    const auto first = std::find_if(kInputs.begin(), kInputs.end(),
                                    [role](const InputDefinition &i) { return i.Role == role; });
    // Ends at the first entry of another role; a role without entries would give an empty span.
    const auto last = std::find_if(first, kInputs.end(),
                                   [role](const InputDefinition &i) { return i.Role != role; });
    return {first, last};
}

namespace {

// For the record as it is and as it may be written to.
template <typename Data>
auto FieldIn(const InputDefinition &input, Data &data) -> decltype(&data.D_nm)
{
    // The row is the index itself, so element 0 is never addressed for rows 1 to 10.
    if (input.Role == InputRole::Measurement)
        return &(data.*kSeries[static_cast<std::size_t>(input.Series - 1)]
                           .Field)[static_cast<std::size_t>(input.Row)];
    return input.Field != nullptr ? &(data.*input.Field) : nullptr;
}

} // namespace

double *FieldOf(const InputDefinition &input, TAdjustmentData &data)
{
    return FieldIn(input, data);
}

const double *FieldOf(const InputDefinition &input, const TAdjustmentData &data)
{
    return FieldIn(input, data);
}

std::string RowSymbol(const InputDefinition &input)
{
    std::string symbol(input.Symbol);
    if (input.Role == InputRole::Measurement)
        symbol += ' ' + std::to_string(input.Row);
    return symbol;
}

std::string WrittenRowSymbol(const InputDefinition &input)
{
    std::string symbol(input.Written);
    if (input.Role == InputRole::Measurement)
        symbol += ' ' + std::to_string(input.Row);
    return symbol;
}

std::string SpokenName(const InputDefinition &input)
{
    // Measurements have an empty Spoken in the table.
    if (input.Role == InputRole::Measurement)
        return RowSymbol(input) + ", " + std::string(input.Unit);
    return std::string(input.Spoken);
}

std::string LongName(const InputDefinition &input)
{
    std::string name(input.Name);
    if (input.Role == InputRole::Measurement)
        name += ' ' + std::string(input.Written) + ", деталь " + std::to_string(input.Row);
    return name;
}
