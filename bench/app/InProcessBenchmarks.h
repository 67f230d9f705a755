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
// One Ctrl+V of 10 MB in Edit1: /0 one line of digits, /1 PasteListLines lines.
inline constexpr const char *PasteLine = "BM_PasteHuge/0";
inline constexpr const char *PasteList = "BM_PasteHuge/1";
} // namespace BenchName

class QString;
class QWidget;

inline constexpr int PasteListLines = 1'500'000; // of 7 characters: 10 MB
// The clipboard of the paste benchmarks: 10 MB in one line or in lines.
QString HugeClipboard(bool lines);
// Ctrl+V pressed and let go in the widget.
void PressCtrlV(QWidget *widget);
