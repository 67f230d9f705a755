#include "calc/PastedValues.h"

#include "calc/Inputs.h"
#include "calc/MarkedText.h"

namespace {

std::string RowName(int series, int row)
{
    return PlainText(kSeries[static_cast<std::size_t>(series - 1)].Written) + ' ' +
           std::to_string(row);
}

// "D′е 1 … D′е 5", or one row alone.
std::string RowRange(int series, int from, int to)
{
    if (from == to)
        return RowName(series, from);
    return RowName(series, from) + " … " + RowName(series, to);
}

const std::string kNothingPasted = " Нічого не вставлено.";

// The word after kLongestNumber in the texts below.
static_assert(kLongestNumber % 10 >= 2 && kLongestNumber % 10 <= 4 &&
              kLongestNumber % 100 / 10 != 1);

} // namespace

int FieldsFrom(int row)
{
    // Both ends count: row 3 of 10 leaves 8 fields.
    return kRows - row + 1;
}

std::string TooManyValues(int series, int row, std::size_t count)
{
    const std::string symbol = PlainText(kSeries[static_cast<std::size_t>(series - 1)].Written);
    return "Значень: " + std::to_string(count) + ", а полів від " + symbol + ' ' +
           std::to_string(row) + " до " + symbol + ' ' + std::to_string(kRows) + " — лише " +
           std::to_string(FieldsFrom(row)) + "." + kNothingPasted;
}

std::string TooManyColumns(std::size_t columns)
{
    return "Колонок: " + std::to_string(columns) + ", а серій лише дві." + kNothingPasted;
}

std::string TwoColumnsOnlyIntoFirstRow()
{
    return "Дві колонки — це дві серії: їх вставляють у " + RowName(1, 1) + "." + kNothingPasted;
}

std::string TooManyInColumn(int series, std::size_t count)
{
    return "У колонці " + PlainText(kSeries[static_cast<std::size_t>(series - 1)].Written) +
           " значень: " + std::to_string(count) + ", а полів лише " + std::to_string(kRows) + "." +
           kNothingPasted;
}

std::string ValueTooLong()
{
    return "Значення довше за " + std::to_string(kLongestNumber) +
           " символи — такого числа не буває." + kNothingPasted;
}

std::string OnlyOneValue(std::size_t count)
{
    return "Значень: " + std::to_string(count) + ", а це поле бере одне число." + kNothingPasted;
}

std::string FilledNotice(int series, int from, std::size_t filled, int clearedFrom)
{
    if (filled == 0) {
        if (clearedFrom == 0)
            return {};
        return "Серію " + PlainText(kSeries[static_cast<std::size_t>(series - 1)].Written) +
               " очищено: у її колонці немає значень.";
    }
    const int to = from + static_cast<int>(filled) - 1;
    std::string notice =
        "Вставлено значень: " + std::to_string(filled) + ", у " + RowRange(series, from, to) + ".";
    if (clearedFrom > 0)
        notice += "\nРешту серії, " + RowRange(series, clearedFrom, kRows) + ", очищено.";
    return notice;
}

std::string CleanedNotice(const PastedText &pasted)
{
    std::string notice;
    const auto add = [&notice](const std::string &sentence) {
        notice += (notice.empty() ? "" : "\n") + sentence;
    };
    if (!pasted.Header.empty())
        add("Пропущено заголовок «" + pasted.Header + "».");
    if (pasted.Units > 0)
        add("Прибрано одиниць «мм»: " + std::to_string(pasted.Units) + ".");
    if (pasted.Invisible > 0)
        add("Прибрано невидимих символів: " + std::to_string(pasted.Invisible) + ".");
    if (pasted.Folded > 0)
        add("Замінено широких цифр і знаків на звичайні: " + std::to_string(pasted.Folded) + ".");
    return notice;
}
