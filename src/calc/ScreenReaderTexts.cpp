#include "calc/ScreenReaderTexts.h"

#include "calc/ConvertInput.h"

#include <algorithm>
#include <cstddef>

namespace {

// The accepted range of each coefficient as its hint shows it.
struct ShownRange
{
    int Edit;
    std::string_view Range;
};

constexpr ShownRange kRanges[] = {
    {24, "0,1 … 0,15"},
    {28, "1 … 1,2"},
    {29, "0,01 … 0,02 мм"},
    {30, "0,007 … 0,010 мм"},
};

// The record's slot of an edit; 0 for the identification, which has none.
int SlotOf(int edit)
{
    if (edit >= 1 && edit <= 20)
        return edit + 3;
    if (edit == 21 || edit == 22)
        return edit - 19;
    if (edit == 24)
        return 24;
    if (edit >= 28 && edit <= 30)
        return edit - 3;
    return 0;
}

// A failed conversion, from its code: the position of the first bad character,
// or one past the end when the text ran out while a character was still needed.
std::string DescribeConversion(std::string_view text, std::int32_t code)
{
    if (text.empty())
        return "поле порожнє";
    // The text ran out only when every character was accepted, so all of
    // them are single bytes and its byte length is its length in characters.
    if (static_cast<std::size_t>(code) == text.size() + 1) {
        if (std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; }))
            return "поле містить лише пробіли";
        return "незавершене число";
    }
    return "недопустимий символ у позиції " + std::to_string(code);
}

std::string DescribeEdit(int edit, std::string_view text, const TAdjustmentData &data)
{
    const int slot = SlotOf(edit);
    if (slot == 0)
        return "поле порожнє"; // the identification fails only when empty
    // A coefficient fails its range with code 1, as a bad first character
    // does; only a text that converts can be out of range.
    for (const ShownRange &range : kRanges) {
        if (range.Edit == edit && ConvertInput(text).Code == 0)
            return "значення поза межами " + std::string(range.Range);
    }
    return DescribeConversion(text, data.ErrCode[static_cast<std::size_t>(slot)]);
}

} // namespace

InputProblems DescribeInputProblems(const InputSnapshot &inputs, const TAdjustmentData &data,
                                    const ReadingResult &reading)
{
    InputProblems problems;
    for (int edit = 1; edit <= 30; ++edit) {
        const auto index = static_cast<std::size_t>(edit);
        if (reading.EditMark[index] == Mark::Bad)
            problems.Edit[index] = DescribeEdit(edit, inputs.Text[index], data);
    }
    if (reading.ComboMark == Mark::Bad)
        problems.ComboBox1 = "вид поверхні не вибрано";
    return problems;
}

std::vector<NumberedProblem> ProblemsInCheckOrder(const InputProblems &problems)
{
    std::vector<NumberedProblem> ordered;
    const auto add = [&](int control, const std::string &problem) {
        if (!problem.empty())
            ordered.push_back({control, problem});
    };
    add(23, problems.Edit[23]);
    add(0, problems.ComboBox1);
    for (int edit : {21, 22})
        add(edit, problems.Edit[static_cast<std::size_t>(edit)]);
    for (int edit = 1; edit <= 20; ++edit)
        add(edit, problems.Edit[static_cast<std::size_t>(edit)]);
    for (int edit : {24, 28, 29, 30})
        add(edit, problems.Edit[static_cast<std::size_t>(edit)]);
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
    if (results.empty())
        return std::string();
    std::string said = "Розраховано.";
    for (const ResultEntry &result : results)
        said += ' ' + result.Name + ' ' + result.Text + '.';
    return said;
}
