#pragma once

// Names of the in-process benchmarks that the table reads. Each is registered
// with Google Benchmark and reports a time per iteration.
namespace BenchName {
inline constexpr const char *CalculateCore = "BM_CalculateCore";
inline constexpr const char *CalculateClick = "BM_CalculateClick";
inline constexpr const char *SketchCopy = "BM_SketchCopy";
// Its counter ActivationCounter: seconds of the show event per opening.
inline constexpr const char *DiagramOpen = "BM_DiagramOpen";
inline constexpr const char *ActivationCounter = "Activation";
inline constexpr const char *DiagramClose = "BM_DiagramClose";
inline constexpr const char *TimerTicks = "BM_TimerTicks";
} // namespace BenchName
