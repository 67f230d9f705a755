#include "calc/PastedText.h"

#include "calc/Inputs.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::size_t kLongest = static_cast<std::size_t>(kLongestNumber);
constexpr std::size_t kShownHeader = 40; // characters of a skipped header the notice shows
constexpr std::size_t kColumnsKept = 2;  // a table is two series at most

// The plain form of a full-width or typographic character; 0 for none.
char16_t Plain(char16_t c)
{
    if (c >= u'\uFF10' && c <= u'\uFF19')
        return static_cast<char16_t>(u'0' + (c - u'\uFF10'));
    switch (c) {
    case u'\uFF0C':
        return u',';
    case u'\uFF0E':
        return u'.';
    case u'\uFF0B':
        return u'+';
    case u'\uFF0D':
    case u'\u2212':
        return u'-';
    case u'\uFF45':
        return u'e';
    case u'\uFF25':
        return u'E';
    default:
        return 0;
    }
}

bool IsInvisible(char16_t c)
{
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0x7F || c == 0xAD ||
           c == 0x061C || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x2064) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

bool IsSpace(char16_t c)
{
    return c == u' ' || c == 0xA0 || c == 0x2007 || c == 0x202F;
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool StartsNumber(char16_t c)
{
    return IsDigit(c) || c == u'+' || c == u'-' || c == u'.' || c == u',';
}

bool InNumber(char16_t c)
{
    return StartsNumber(c) || c == u'e' || c == u'E';
}

bool IsCellBreak(char16_t c)
{
    return c == u'\t' || c == u';';
}

bool IsLineBreak(char16_t c)
{
    return c == u'\n' || c == u'\r';
}

bool IsUnitLetter(char16_t c)
{
    return c == u'м' || c == u'М' || c == u'm' || c == u'M';
}

void AppendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string ToUtf8(std::u16string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

struct Line
{
    std::vector<std::u16string> Cells; // the first `kept`
    std::size_t CellCount = 0;         // up to its last cell that is not empty
    std::array<bool, kColumnsKept> Filled{};
    bool HasDigit = false;
    bool TooLong = false;
};

// One pass over the text; keeps what the result needs and counts the rest.
class Reader
{
public:
    Reader(std::u16string_view text, std::size_t kept) : m_text(text), m_kept(kept) {}

    PastedText Read();

private:
    // The character at i as a number would have it, without counting;
    // invisible ones skipped. 0 at the end.
    char16_t PeekFrom(std::size_t &i) const
    {
        while (i < m_text.size() && IsInvisible(m_text[i]))
            ++i;
        if (i >= m_text.size())
            return 0;
        const char16_t plain = Plain(m_text[i]);
        return plain != 0 ? plain : m_text[i];
    }
    // A unit starting at i (its first letter already read as `first`) ends a
    // value: two letters of one kind, then a break, a space or the end.
    bool UnitAt(std::size_t i, char16_t first, std::size_t &after) const
    {
        std::size_t j = i + 1;
        const char16_t second = PeekFrom(j);
        const bool cyrillic = first == u'м' || first == u'М';
        if (!IsUnitLetter(second) || (second == u'м' || second == u'М') != cyrillic)
            return false;
        std::size_t k = j + 1;
        const char16_t next = PeekFrom(k);
        if (next != 0 && !IsCellBreak(next) && !IsLineBreak(next) && !IsSpace(next))
            return false;
        after = j;
        return true;
    }
    // Whether the cell being read is one of those kept.
    bool Keeping() const { return m_lines.size() <= m_kept && m_cellIndex < m_kept; }
    void Append(char16_t c)
    {
        if (m_cell.size() <= kLongest && Keeping())
            m_cell += c;
        ++m_cellLength;
        m_cellHasDigit = m_cellHasDigit || IsDigit(c);
        m_cellIsNumber = m_cellIsNumber && InNumber(c);
    }
    // What is in the cell so far is a number: a unit or another number may follow.
    bool CellIsNumber() const { return m_cellHasDigit && m_cellIsNumber; }
    void EndCell();
    void EndLine();
    PastedText Result();

    std::u16string_view m_text;
    std::size_t m_kept;
    std::vector<Line> m_lines; // the first m_kept + 1
    Line m_line;
    std::size_t m_lineIndex = 0;
    std::u16string m_cell;
    std::size_t m_cellLength = 0;
    std::size_t m_cellIndex = 0;
    bool m_cellHasDigit = false;
    bool m_cellIsNumber = true;
    std::size_t m_spaces = 0; // after something in the cell, not yet known to part two values
    std::u16string m_firstLine;
    // Over the lines after the first (the first may be a header).
    std::size_t m_lastFilledLine = 0; // 0: none
    std::size_t m_widest = 0;
    std::array<std::size_t, kColumnsKept> m_lastFilledInColumn{};
    bool m_tooLong = false;
    PastedText m_result;
};

void Reader::EndCell()
{
    m_spaces = 0;
    if (m_cellLength > kLongest)
        m_line.TooLong = true;
    if (m_cellLength > 0) {
        m_line.CellCount = m_cellIndex + 1;
        if (m_cellIndex < kColumnsKept)
            m_line.Filled[m_cellIndex] = true;
    }
    m_line.HasDigit = m_line.HasDigit || m_cellHasDigit;
    if (Keeping())
        m_line.Cells.push_back(std::move(m_cell));
    m_cell.clear();
    m_cellLength = 0;
    m_cellHasDigit = false;
    m_cellIsNumber = true;
    ++m_cellIndex;
}

void Reader::EndLine()
{
    EndCell();
    m_line.Cells.resize(std::min(m_line.Cells.size(), m_line.CellCount));
    if (m_lineIndex > 0) {
        if (m_line.CellCount > 0)
            m_lastFilledLine = m_lineIndex;
        m_widest = std::max(m_widest, m_line.CellCount);
        for (std::size_t c = 0; c < kColumnsKept; ++c) {
            if (m_line.Filled[c])
                m_lastFilledInColumn[c] = m_lineIndex;
        }
        m_tooLong = m_tooLong || m_line.TooLong;
    }
    if (m_lines.size() <= m_kept)
        m_lines.push_back(std::move(m_line));
    m_line = Line();
    m_cellIndex = 0;
    ++m_lineIndex;
}

PastedText Reader::Read()
{
    for (std::size_t i = 0; i < m_text.size(); ++i) {
        // A value no number could be settles it: the rest need not be read.
        if (m_cellLength > kLongest && (m_lineIndex > 0 || m_cellHasDigit))
            break;
        char16_t c = m_text[i];
        // Most of a long text: a plain character inside a value, no unit.
        if (m_lineIndex > 0 && m_spaces == 0 && c > u' ' && c < 0x7F && c != u';' && c != u'm' &&
            c != u'M') {
            Append(c);
            continue;
        }
        if (IsInvisible(c)) {
            ++m_result.Invisible;
            continue;
        }
        if (const char16_t plain = Plain(c)) {
            ++m_result.Folded;
            c = plain;
        }
        if (m_lineIndex == 0 && !IsLineBreak(c) && m_firstLine.size() <= kShownHeader)
            m_firstLine += IsSpace(c) || IsCellBreak(c) ? u' ' : c;
        if (IsLineBreak(c)) {
            // A Windows line break is one break, not two.
            if (c == u'\r' && i + 1 < m_text.size() && m_text[i + 1] == u'\n')
                ++i;
            EndLine();
        } else if (IsCellBreak(c)) {
            EndCell();
        } else if (IsSpace(c)) {
            // Spaces before a value are dropped; after one they wait for what follows.
            if (m_cellLength > 0)
                ++m_spaces;
        } else if (std::size_t after = 0;
                   CellIsNumber() && IsUnitLetter(c) && UnitAt(i, c, after)) {
            ++m_result.Units;
            m_spaces = 0;
            i = after;
        } else {
            if (m_spaces > 0 && CellIsNumber() && StartsNumber(c)) {
                EndCell();
            } else {
                for (; m_spaces > 0; --m_spaces)
                    Append(u' ');
            }
            Append(c);
        }
    }
    EndLine();
    return Result();
}

std::string Cell(const Line &line, std::size_t column)
{
    return column < line.Cells.size() ? ToUtf8(line.Cells[column]) : std::string();
}

PastedText Reader::Result()
{
    PastedText result = std::move(m_result);
    const Line &first = m_lines.front();
    const bool header = !first.HasDigit && first.CellCount > 0 && m_lastFilledLine > 0;
    if (header) {
        std::u16string_view shown = m_firstLine;
        while (!shown.empty() && shown.back() == u' ')
            shown.remove_suffix(1);
        result.Header = ToUtf8(shown.substr(0, kShownHeader));
        if (shown.size() > kShownHeader)
            result.Header += "…";
    }
    const std::size_t from = header ? 1 : 0;
    std::size_t lines = 0;
    if (m_lastFilledLine > 0)
        lines = m_lastFilledLine + 1 - from;
    else if (first.CellCount > 0)
        lines = 1;
    if (lines == 0)
        return result;
    result.TooLong = m_tooLong || (!header && first.TooLong);
    const std::size_t widest = std::max(m_widest, header ? 0 : first.CellCount);
    const std::size_t stored = std::min(from + lines, m_lines.size());
    if (lines == 1) {
        // A row: the values one after another.
        const Line &row = m_lines[from];
        result.ColumnCount = 1;
        result.Counts = {row.CellCount};
        result.Columns.emplace_back();
        for (std::size_t c = 0; c < row.Cells.size(); ++c)
            result.Columns.back().push_back(Cell(row, c));
        return result;
    }
    result.ColumnCount = std::max<std::size_t>(widest, 1);
    for (std::size_t c = 0; c < std::min(result.ColumnCount, kColumnsKept); ++c) {
        std::size_t count = lines; // a column keeps its empty lines but the last ones
        if (widest > 1) {
            const std::size_t last = m_lastFilledInColumn[c];
            if (last > 0)
                count = last + 1 - from;
            else
                count = !header && first.Filled[c] ? 1 : 0;
        }
        result.Counts.push_back(count);
        result.Columns.emplace_back();
        for (std::size_t l = from; l < std::min({stored, from + count, from + m_kept}); ++l)
            result.Columns.back().push_back(Cell(m_lines[l], c));
    }
    return result;
}

} // namespace

PastedText ReadPastedText(std::u16string_view text, std::size_t kept)
{
    return Reader(text, kept).Read();
}
