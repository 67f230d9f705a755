// The results taken off the screen: the copy of the results through the main
// window's action, and the setup sheet as a PDF file in its parts.

#include "InProcessBenchmarks.h"
#include "ProgramFixture.h"
#include "diagram/RenderDiagram.h"
#include "example/WorkedExample.h"
#include "export/AtomicFile.h"
#include "export/SetupSheet.h"
#include "mainwindow/Main.h"
#include "widgets/ResultCommands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Ctrl+Shift+C on the calculated worked example: the sheet's content, the
// text and the HTML table, both handed to the clipboard.
void BM_CopyResults(benchmark::State &state)
{
    RunningProgram program;
    TForm_Main &form = *program.Main;
    PrepareWorkedExample(form);
    if (!PressCalculate(form)) {
        state.SkipWithError("the worked example was not calculated");
        return;
    }
    auto *copy = form.findChild<QAction *>(QStringLiteral("CopyResults"));
    if (copy == nullptr || !copy->isEnabled()) {
        state.SkipWithError("no enabled action CopyResults");
        return;
    }
    for (auto _ : state)
        copy->trigger();
    const QString adjustment = QString::fromStdString(form.LastCalculation().Results[6].Text);
    if (!QGuiApplication::clipboard()->text().contains(adjustment))
        state.SkipWithError("the results did not reach the clipboard");
}
BENCHMARK(BM_CopyResults)->MinTime(0.1)->Repetitions(5)->Unit(benchmark::kMicrosecond);

// The setup sheet saved as PDF, as Ctrl+Shift+S does it once the file is
// chosen. Counters: the diagram, the page into PDF bytes, the file written.
void BM_SetupSheetPdf(benchmark::State &state)
{
    const Calculation calculation = WorkedExampleCalculation();
    const QString face = QFontInfo(QApplication::font()).family();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sheet.pdf"));
    double diagram = 0, pdf = 0, write = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        const SheetDiagram picture = SheetDiagramOf(calculation);
        diagram += SecondsSince(start);
        start = Clock::now();
        const QByteArray bytes = SetupSheetPdf(
            MakeSheetContent(calculation, QDateTime::currentDateTime()), picture, face);
        pdf += SecondsSince(start);
        start = Clock::now();
        const QString failure = WriteFileAtomically(path, bytes);
        write += SecondsSince(start);
        if (!failure.isEmpty()) {
            state.SkipWithError("the sheet was not written");
            break;
        }
    }
    state.counters[BenchName::SheetDiagramCounter] =
        benchmark::Counter(diagram, benchmark::Counter::kAvgIterations);
    state.counters[BenchName::SheetPdfCounter] =
        benchmark::Counter(pdf, benchmark::Counter::kAvgIterations);
    state.counters[BenchName::SheetWriteCounter] =
        benchmark::Counter(write, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SetupSheetPdf)->Iterations(10)->Repetitions(5)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// Pieces of the sheet, for finding what dominates; run with --benchmark_filter=Piece.

// The page with a blank diagram: text, tables and the fonts embedded.
void BM_Piece_SheetPdfBlankDiagram(benchmark::State &state)
{
    const Calculation calculation = WorkedExampleCalculation();
    const QString face = QFontInfo(QApplication::font()).family();
    QImage blank(DiagramClientSize, QImage::Format_RGB32);
    blank.fill(Qt::white);
    for (auto _ : state) {
        QByteArray bytes = SetupSheetPdf(
            MakeSheetContent(calculation, QDateTime::currentDateTime()), {blank, 0.0}, face);
        benchmark::DoNotOptimize(bytes.constData());
    }
}
BENCHMARK(BM_Piece_SheetPdfBlankDiagram)->Unit(benchmark::kMillisecond);

// The diagram enlarged to 300 dpi, as the page embeds it.
void BM_Piece_SheetDiagramEnlarge(benchmark::State &state)
{
    const QImage diagram = RenderDiagram(WorkedExampleCalculation());
    for (auto _ : state) {
        QImage big = SheetDiagramImage(diagram, 300);
        benchmark::DoNotOptimize(big.constBits());
    }
}
BENCHMARK(BM_Piece_SheetDiagramEnlarge)->Unit(benchmark::kMillisecond);

} // namespace
