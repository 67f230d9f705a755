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
inline constexpr const char *CopyResults = "BM_CopyResults";
// Its counters: seconds per sheet of the diagram, the PDF bytes and the file's writing.
inline constexpr const char *SetupSheetPdf = "BM_SetupSheetPdf";
inline constexpr const char *SheetDiagramCounter = "Diagram";
inline constexpr const char *SheetPdfCounter = "Pdf";
inline constexpr const char *SheetWriteCounter = "Write";
} // namespace BenchName
