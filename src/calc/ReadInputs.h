#pragma once

#include "calc/Inputs.h"
#include "calc/SurfaceKind.h"
#include "calc/TAdjustmentData.h"

#include <array>
#include <string>

// What the reading step needs from the main window, copied out of its controls.
struct InputSnapshot
{
    std::array<std::string, 31> Text{}; // UTF-8 text of EditN at index N (1..30; 25..27 unused)
    std::array<bool, 31>
        Enabled{}; // enabled state of EditN; only rows 6..10 of each series are consulted
    SurfaceKind Kind = SurfaceKind::None; // made from ComboBox1's item index

    const std::string &TextOf(const InputDefinition &input) const
    {
        return Text[static_cast<std::size_t>(input.Edit)];
    }
    // Rows 1 to 5 are always used, an optional row while its edit is enabled.
    bool Uses(const InputDefinition &input) const
    {
        return !input.Optional() || Enabled[static_cast<std::size_t>(input.Edit)];
    }
};

// How the window must colour a checked control after the reading step.
enum class Mark : std::uint8_t
{
    Unchanged, // not checked on this press (disabled row, or not reached before an overflow)
    Good,      // window colour
    Bad,       // ErrorColor
};

// Why the reading step marked a control bad.
enum class InputFault : std::uint8_t
{
    None,
    Empty,        // nothing typed (the identification's only fault)
    OnlySpaces,   // nothing but spaces
    Unfinished,   // the text ends where the number needs more: after a sign, an E or its sign
    BadCharacter, // a character that does not fit, at the position its slot's code gives
    OutOfRange,   // a coefficient that converts but lies outside its range
    NotChosen,    // no surface kind
};

struct ReadingResult
{
    std::array<Mark, 31> EditMark{}; // by edit number; Edit23 included
    Mark ComboMark = Mark::Unchanged;
    std::array<InputFault, 31> EditFault{}; // by edit number, for each edit marked bad
    InputFault ComboFault = InputFault::None;
    bool Passed = false;   // every code is 0 and Edit23 is not empty: the formulas may run
    bool Overflow = false; // stopped at an input beyond the range of a double
};

// The first stage of Calculate: fills the record's inputs, n_Di and ErrCode and
// says how to mark each control. Never throws; on Overflow the caller applies
// the marks it got and then shows kOverflowMessage.
ReadingResult ReadInputs(const InputSnapshot &inputs, TAdjustmentData &data);
