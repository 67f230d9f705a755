#pragma once

#include <optional>
#include <string>
#include <vector>

// Measurements that need a fresh process each: the bench binary starts itself
// with --child=<mode>, and the child prints one number on its standard output.
namespace ChildMode {
inline constexpr const char *StartupMain = "startup-main"; // seconds
inline constexpr const char *StartupBare = "startup-bare"; // seconds
// Qt's own cost of the same windows: both forms loaded from their .ui files
// by QUiLoader with the program's face and style, the main one shown and
// painted, no program logic. Seconds.
inline constexpr const char *StartupUiLoader = "startup-uiloader";
// The idle modes print two numbers over the idle run, once the window has
// settled: CPU seconds, and the wake-ups of the main thread (its voluntary
// context switches: each time it slept and was woken).
inline constexpr const char *IdleMain = "idle-main";
// A bare program, one QWidget of the main window's size and no timers.
inline constexpr const char *IdleBare = "idle-bare";
// As idle-main with the caret of the focused edit not blinking.
inline constexpr const char *IdleMainSteadyCaret = "idle-main-steady-caret";
// The bare program with one focused QLineEdit, its caret blinking: Edit1's
// text, size, face and style, nothing else of the program.
inline constexpr const char *IdleBareCaret = "idle-bare-caret";
inline constexpr const char *MemoryMain = "memory-main"; // max RSS in KiB
inline constexpr const char *MemoryBare = "memory-bare"; // max RSS in KiB
// The main window shown with a 10 MB clipboard of many lines: pasted into
// Edit1 (refused), or only read as a paste would read it. Max RSS in KiB.
inline constexpr const char *MemoryPaste = "memory-paste";
inline constexpr const char *MemoryClipboard = "memory-clipboard";
// The start-up of startup-main cut in parts, one line of seconds each, in the
// order of StartupParts.
inline constexpr const char *StartupParts = "startup-parts";
} // namespace ChildMode

inline constexpr const char *StartupParts[] = {
    "font database and face", "style, palette, icon", "main window built",
    "diagram window built",   "shown and painted",
};

// Seconds of event loop over which idle CPU is measured, after the window
// has had the settling time to paint and to let its timers stop.
inline constexpr int IdleSeconds = 10;
inline constexpr int IdleSettleMs = 1000;
// Rounds of the idle measurement in the table.
inline constexpr int IdleRounds = 7;

// Runs the child side of a mode; the return value is the process's exit code.
int RunChild(const std::string &mode, int argc, char *argv[]);

// Starts one child per mode at the same time and waits for all of them;
// an empty result for a child that failed.
std::vector<std::optional<double>> MeasureInChildren(const std::vector<std::string> &modes);

// Runs one child of a mode that prints several numbers; empty when it failed.
std::vector<double> MeasurePartsInChild(const std::string &mode);

// Starts one child per mode at the same time, as MeasureInChildren, and keeps
// every number each prints; empty for a child that failed.
std::vector<std::vector<double>> MeasureAllInChildren(const std::vector<std::string> &modes);
