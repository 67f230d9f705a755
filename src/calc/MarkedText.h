#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Symbols and formulas that the program writes carry their typesetting in a
// small markup, so that one text serves the sheet, the copied table and the
// copied plain text: "_{нм}" is set as a subscript, "^{2}" as a superscript,
// "~{D}" with a bar over it ("D_{нм}", "D′_{е}", "~{D}", "(D_{1} − ~{D})^{2}").
// Marks do not nest. Texts that the user typed never go through it.

enum class RunLevel : std::uint8_t
{
    Base,
    Subscript,
    Superscript,
};

struct TextRun
{
    std::string Text; // UTF-8
    RunLevel Level = RunLevel::Base;
    bool Bar = false;

    bool operator==(const TextRun &) const = default;
};

// The runs of a marked text, in order; an unclosed mark runs to the end.
std::vector<TextRun> Runs(std::string_view marked);

// The same as one line of plain text: subscripts and superscripts inline,
// their digits as Unicode sub- and superscript digits, a bar as a combining
// macron after each character it covers: "Dнм", "D′е", "D̄", "S₂", "(D₁ − D̄)²".
std::string PlainText(std::string_view marked);
