/*
 * Turns the outcome of a press into Ukrainian sentences for a screen reader. DescribeInputProblems
 * finds a reason for each control marked bad, ProblemsInCheckOrder flattens the non-empty reasons
 * into a list, and DescribeFailedPress joins reasons already paired with control names.
 * DescribeResults is the counterpart for a successful press. The reasons carry no full stop of
 * their own, because the joining step adds it.
 */
#include "calc/ScreenReaderTexts.h"

#include "calc/Inputs.h"

#include <cstddef>

namespace {

std::string DescribeFault(InputFault fault, const InputDefinition &input,
                          const TAdjustmentData &data)
{
    // The fault decides, not the code: an out-of-range value leaves code 1 in its slot, which is
    // not a position. Only for BadCharacter is the code read as a position, counted from 1.
    switch (fault) {
    case InputFault::None:
        return {};
    case InputFault::Empty:
        return "поле порожнє";
    case InputFault::OnlySpaces:
        return "поле містить лише пробіли";
    case InputFault::Unfinished:
        return "незавершене число";
    case InputFault::BadCharacter:
        return "недопустимий символ у позиції " +
               std::to_string(data.ErrCode[static_cast<std::size_t>(input.Slot)]);
    case InputFault::OutOfRange:
        return "значення поза межами " + std::string(input.ShownRange);
    case InputFault::NotChosen:
        return "вид поверхні не вибрано";
    }
    return {};
}

} // namespace

InputProblems DescribeInputProblems(const TAdjustmentData &data, const ReadingResult &reading)
{
    InputProblems problems;
    for (const InputDefinition &input : kInputs) {
        if (input.Role == InputRole::SurfaceKind) {
            problems.ComboBox1 = DescribeFault(reading.ComboFault, input, data);
            continue;
        }
        const auto edit = static_cast<std::size_t>(input.Edit);
        // Edits left Unchanged, such as those after an overflow, keep an empty reason.
        if (reading.EditMark[edit] == Mark::Bad)
            problems.Edit[edit] = DescribeFault(reading.EditFault[edit], input, data);
    }
    return problems;
}

std::vector<NumberedProblem> ProblemsInCheckOrder(const InputProblems &problems)
{
    std::vector<NumberedProblem> ordered;
    for (const InputDefinition &input : kInputs) {
        const std::string &problem = input.Role == InputRole::SurfaceKind
                                         ? problems.ComboBox1
                                         : problems.Edit[static_cast<std::size_t>(input.Edit)];
        // The order comes from kInputs; an empty reason means there is nothing to report.
        if (!problem.empty())
            ordered.push_back({input.Edit, problem});
    }
    return ordered;
}

std::string DescribeFailedPress(std::span<const NamedProblem> problems)
{
    std::string said = "Не розраховано.";
    for (const NamedProblem &problem : problems)
        said += ' ' + problem.Control + ": " + problem.Problem + '.';
    return said;
}

std::string DescribeResults(std::span<const ResultEntry> results)
{
    // Without results even the opening word is left out.
    if (results.empty())
        return std::string();
    std::string said = "Розраховано.";
    for (const ResultEntry &result : results)
        said += ' ' + result.FullName() + ' ' + result.Text + '.';
    return said;
}
