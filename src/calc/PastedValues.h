#pragma once

#include "calc/PastedText.h"

#include <cstddef>
#include <string>

// How many fields a paste into row `row` of a series can fill: that
// row's and the ones after it, the optional rows included.
int FieldsFrom(int row);

// Why a paste changed nothing, each ending "Нічого не вставлено.":
// "Значень: 12, а полів від D′е 3 до D′е 10 — лише 8. …"
std::string TooManyValues(int series, int row, std::size_t count);
// A table of more than two columns.
std::string TooManyColumns(std::size_t columns);
// Two columns pasted anywhere but into the first row of series 1.
std::string TwoColumnsOnlyIntoFirstRow();
// A column of a table longer than a series.
std::string TooManyInColumn(int series, std::size_t count);
// A value no number could be.
std::string ValueTooLong();
// Several values pasted into an edit of a limit or a coefficient.
std::string OnlyOneValue(std::size_t count);

// The notices write a sentence a line.
// What a paste did, for the notice. `filled` values went into rows
// `from`… of `series`; `clearedFrom`..kRows of the series were emptied or
// switched off when a paste into the first row replaced the series (0: none).
std::string FilledNotice(int series, int from, std::size_t filled, int clearedFrom);
// What the reading took off or skipped: "Пропущено заголовок «D, мм». …";
// empty when nothing.
std::string CleanedNotice(const PastedText &pasted);
