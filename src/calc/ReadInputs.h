#pragma once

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
};

// How the window must colour a checked control after the reading step.
enum class Mark : std::uint8_t
{
    Unchanged, // not checked on this press (disabled row, or not reached before an overflow)
    Good,      // window colour
    Bad,       // ErrorColor
};

struct ReadingResult
{
    std::array<Mark, 31> EditMark{}; // by edit number; Edit23 included
    Mark ComboMark = Mark::Unchanged;
    bool Passed = false;   // every code is 0 and Edit23 is not empty: the formulas may run
    bool Overflow = false; // stopped at an input beyond the range of a double
};

// The first stage of Calculate: fills the record's inputs, n_Di and ErrCode and
// says how to mark each control. Never throws; on Overflow the caller applies
// the marks it got and then raises FloatingPointOverflow.
ReadingResult ReadInputs(const InputSnapshot &inputs, TAdjustmentData &data);
