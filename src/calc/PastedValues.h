#pragma once

#include <string>
#include <string_view>
#include <vector>

// A paste into a measured diameter, from a measuring instrument's export or a
// spreadsheet column: the entries between line breaks (CR LF, LF or CR),
// tabs and semicolons, each as it came (Calculate checks it as if typed).
// Separators at the end are dropped; an empty entry between two values stays
// empty. More than one entry fills the edit and the ones after it.
std::vector<std::string> SplitPastedValues(std::string_view text);

// How many fields a paste into row `row` of a series can fill: that
// row's and the ones after it, the optional rows included.
int FieldsFrom(int row);

// Why a paste of `count` values into row `row` of series `series` changed
// nothing: "Значень: 12, а полів від D′е 3 до D′е 10 — лише
// 8. Нічого не вставлено."
std::string TooManyValues(int series, int row, std::size_t count);
