/*
 * Cuts pasted text into entries and words the refusal for when there are more entries than fields
 * left to fill.
 */
#include "calc/PastedValues.h"

#include "calc/Inputs.h"
#include "calc/MarkedText.h"

namespace {

bool IsSeparator(char c)
{
    return c == '\n' || c == '\r' || c == '\t' || c == ';';
}

} // namespace

std::vector<std::string> SplitPastedValues(std::string_view text)
{
    // Dropping the tail first makes "5\r\n" one entry instead of "5" and an empty one; a text of
    // separators alone gives no entries.
    while (!text.empty() && IsSeparator(text.back()))
        text.remove_suffix(1);
    std::vector<std::string> values;
    if (text.empty())
        return values;
    std::string entry;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!IsSeparator(c)) {
            entry += c;
            continue;
        }
        // A Windows line break is one separator, not two.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        values.push_back(std::move(entry));
        entry.clear();
    }
    // No separator follows the last entry, so it is added here.
    values.push_back(std::move(entry));
    return values;
}

int FieldsFrom(int row)
{
    // Both ends count: row 3 of 10 leaves 8 fields.
    return kRows - row + 1;
}

std::string TooManyValues(int series, int row, std::size_t count)
{
    // series counts from 1, the table from 0.
    const std::string symbol = PlainText(kSeries[static_cast<std::size_t>(series - 1)].Written);
    return "Значень: " + std::to_string(count) + ", а полів від " + symbol + ' ' +
           std::to_string(row) + " до " + symbol + ' ' + std::to_string(kRows) + " — лише " +
           std::to_string(FieldsFrom(row)) + ". Нічого не вставлено.";
}
