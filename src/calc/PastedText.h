#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A paste into a numeric edit, from a measuring instrument's export, a
// spreadsheet or a text, read as a table: lines (CR LF, LF or CR) of cells.
// Cells are parted by tabs and semicolons, and by runs of spaces between two
// numbers ("34,55 34,51"); a cell between two tabs or semicolons may be empty,
// spaces never make one. On the way:
// - characters that no number holds and nobody sees are dropped: NUL and the
//   other control characters, bidi marks (LRM, RLM, ALM, embeddings,
//   isolates), zero-width spaces and joiners, the byte order mark, the soft
//   hyphen;
// - full-width digits and signs (０-９ ， ． ＋ － ｅ Ｅ) and the minus sign − become
//   their plain forms; no-break spaces are spaces;
// - the unit мм or mm right after a number, with or without a space, goes;
// - spaces at either end of a cell go;
// - a first line that holds no digit, above other lines, is a header and is
//   skipped ("D, мм");
// - empty lines and empty cells at the end go.
// Nothing else is changed: each value lands as text and Calculate checks it as
// if typed.
//
// One line is a row of values, several lines of one cell a column; several
// lines with more than one cell in a line are a table, each column one series.
// However long the text, only the first `kept` values of each of the first two
// columns are kept, and only the first kLongestNumber + 1 characters of each;
// the rest is only counted.
struct PastedText
{
    // The first two columns (a row or a column is one); UTF-8.
    std::vector<std::vector<std::string>> Columns;
    // The values of each of those columns, the ones not kept included.
    std::vector<std::size_t> Counts;
    // The columns of the widest line; 1 for a row or a column, 0 for no value.
    std::size_t ColumnCount = 0;
    bool TooLong = false; // a value longer than any number (kLongestNumber)
    std::string Header;   // the line skipped as a header, shortened; UTF-8
    int Units = 0;        // units taken off
    int Invisible = 0;    // invisible characters dropped
    int Folded = 0;       // full-width or typographic characters made plain

    bool IsTable() const { return ColumnCount > 1; }
    // The values of a row or a column; 0 for a table.
    std::size_t ListCount() const { return IsTable() || Counts.empty() ? 0 : Counts.front(); }
};

// Reads a pasted text (UTF-16, as the clipboard gives it).
PastedText ReadPastedText(std::u16string_view text, std::size_t kept);
