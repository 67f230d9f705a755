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
inline constexpr const char *IdleMain = "idle-main"; // CPU seconds over the idle run
inline constexpr const char *IdleBare = "idle-bare"; // CPU seconds over the idle run
// As idle-main with the caret of the focused edit not blinking.
inline constexpr const char *IdleMainSteadyCaret = "idle-main-steady-caret";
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

// Seconds of event loop over which idle CPU is measured.
inline constexpr int IdleSeconds = 10;
// Rounds of the idle measurement in the table.
inline constexpr int IdleRounds = 7;

// Runs the child side of a mode; the return value is the process's exit code.
int RunChild(const std::string &mode, int argc, char *argv[]);

// Starts one child per mode at the same time and waits for all of them;
// an empty result for a child that failed.
std::vector<std::optional<double>> MeasureInChildren(const std::vector<std::string> &modes);

// Runs one child of a mode that prints several numbers; empty when it failed.
std::vector<double> MeasurePartsInChild(const std::string &mode);
