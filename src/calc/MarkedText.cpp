/*
 * Splits marked text into runs that share a level and bar state, then flattens the runs into
 * Unicode plain text. Runs steps from mark to mark with NextMark and hands each piece to Append;
 * PlainText works from the finished runs, so it does not parse marks itself.
 */
#include "calc/MarkedText.h"

namespace {

// UTF-8 of U+2080 + d and of the superscript digits ⁰¹²³⁴⁵⁶⁷⁸⁹.
constexpr std::string_view kSubscriptDigits[] = {"₀", "₁", "₂", "₃", "₄", "₅", "₆", "₇", "₈", "₉"};
constexpr std::string_view kSuperscriptDigits[] = {"⁰", "¹", "²", "³", "⁴",
                                                   "⁵", "⁶", "⁷", "⁸", "⁹"};
constexpr std::string_view kCombiningMacron = "\xCC\x84"; // U+0304

bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

void Append(std::vector<TextRun> &runs, std::string text, RunLevel level, bool bar)
{
    if (text.empty())
        return;
    // Equal neighbours join: "_{1}_{2}" gives one subscript run "12", since the empty base text
    // between the marks was dropped above.
    if (!runs.empty() && runs.back().Level == level && runs.back().Bar == bar)
        runs.back().Text += text;
    else
        runs.push_back({std::move(text), level, bar});
}

// Where the next mark opens at or after `from`; npos when none does.
std::size_t NextMark(std::string_view marked, std::size_t from)
{
    for (std::size_t i = marked.find('{', from); i != std::string_view::npos;
         i = marked.find('{', i + 1)) {
        // i > from keeps the look-back off index -1 when the text opens with a brace. A brace
        // without one of the three signs before it stays ordinary text.
        if (i > from && (marked[i - 1] == '_' || marked[i - 1] == '^' || marked[i - 1] == '~'))
            return i - 1;
    }
    return std::string_view::npos;
}

} // namespace

std::vector<TextRun> Runs(std::string_view marked)
{
    std::vector<TextRun> runs;
    std::size_t i = 0;
    while (i < marked.size()) {
        const std::size_t mark = NextMark(marked, i);
        // With no mark left, npos - i still covers the remaining length, so substr takes the whole
        // tail.
        Append(runs, std::string(marked.substr(i, mark - i)), RunLevel::Base, false);
        if (mark == std::string_view::npos)
            break;
        const char c = marked[mark];
        // mark + 2 skips the sign and its brace. In "D_{1}" the mark is at 1 and the closing brace
        // at 4, so the run is "1" and i becomes 5.
        const std::size_t close = marked.find('}', mark + 2);
        const std::size_t end = close == std::string_view::npos ? marked.size() : close;
        const RunLevel level = c == '_'   ? RunLevel::Subscript
                               : c == '^' ? RunLevel::Superscript
                                          : RunLevel::Base;
        Append(runs, std::string(marked.substr(mark + 2, end - (mark + 2))), level, c == '~');
        i = close == std::string_view::npos ? marked.size() : close + 1;
    }
    return runs;
}

std::string PlainText(std::string_view marked)
{
    std::string plain;
    for (const TextRun &run : Runs(marked)) {
        for (std::size_t i = 0; i < run.Text.size(); ++i) {
            const char c = run.Text[i];
            // The bytes '0' to '9' never occur inside a multibyte UTF-8 character, so each digit
            // found here is a whole character.
            const bool digit = c >= '0' && c <= '9';
            if (digit && run.Level == RunLevel::Subscript)
                plain += kSubscriptDigits[c - '0'];
            else if (digit && run.Level == RunLevel::Superscript)
                plain += kSuperscriptDigits[c - '0'];
            else
                plain += c;
            // The macron follows the whole character, after its last byte.
            const bool characterEnds =
                i + 1 == run.Text.size() || !IsContinuationByte(run.Text[i + 1]);
            if (run.Bar && characterEnds)
                plain += kCombiningMacron;
        }
    }
    return plain;
}
