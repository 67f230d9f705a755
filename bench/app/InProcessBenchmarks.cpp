#include "InProcessBenchmarks.h"

#include "ProgramFixture.h"
#include "calc/FormatResult.h"
#include "calc/Formulas.h"
#include "calc/ReadInputs.h"
#include "canvas/Canvas.h"
#include "canvas/ColourCopy.h"
#include "diagram/DiagramDrawing.h"
#include "diagram/DiagramLayout.h"
#include "diagram/DiagramPictures.h"
#include "diagram/RenderDiagram.h"
#include "diagramwindow/Grafika.h"
#include "example/WorkedExample.h"
#include "mainwindow/Main.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QTimerEvent>

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

QImage Sketch()
{
    return QImage(QStringLiteral(":/assets/diagram/sketch.png"))
        .convertToFormat(QImage::Format_RGB32);
}

void BM_CalculateCore(benchmark::State &state)
{
    const InputSnapshot inputs = WorkedExampleInputs();
    const TAdjustmentData start = StartRecord();
    for (auto _ : state) {
        const Calculation calculation = Calculate(inputs, start, ",", WorkedExampleMoment());
        if (!calculation.Succeeded()) {
            state.SkipWithError("the worked example was not calculated");
            break;
        }
        benchmark::DoNotOptimize(calculation.Results.data());
    }
}
BENCHMARK(BM_CalculateCore)->MinTime(0.1)->Repetitions(5)->Unit(benchmark::kMicrosecond);

// Shows the main window at its place; false, and the benchmark skipped, when
// it never comes on the screen.
bool ShowMainWindow(TForm_Main &form, benchmark::State &state)
{
    form.ShowAtDesignedPlace();
    if (WaitUntilExposed(&form))
        return true;
    state.SkipWithError("the main window was never exposed");
    return false;
}

// One press of Calculate through the shown window, from the click to the
// results written; each press follows a change that withdrew the results.
void BM_CalculateClick(benchmark::State &state)
{
    RunningProgram program;
    TForm_Main &form = *program.Main;
    if (!ShowMainWindow(form, state))
        return;
    PrepareWorkedExample(form);
    // Looked up once: a search of the window's children costs more than the click.
    auto *identification = form.findChild<QLineEdit *>(QStringLiteral("Edit23"));
    auto *calculate = form.findChild<QPushButton *>(QStringLiteral("BitBtn1"));
    auto *diagram = form.findChild<QPushButton *>(QStringLiteral("BitBtn2"));
    const QString names[] = {QStringLiteral("Інженер"), QStringLiteral("Технолог")};
    int turn = 0;
    for (auto _ : state) {
        identification->setText(names[turn++ % 2]);
        QCoreApplication::processEvents();
        const Clock::time_point start = Clock::now();
        calculate->click();
        state.SetIterationTime(SecondsSince(start));
        if (!diagram->isEnabled()) {
            state.SkipWithError("the worked example was not calculated");
            break;
        }
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_CalculateClick)
    ->UseManualTime()
    ->Iterations(400)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);

void BM_SketchCopy(benchmark::State &state)
{
    const QImage sketch = Sketch();
    for (auto _ : state) {
        QImage copy = sketch.copy();
        benchmark::DoNotOptimize(copy.constBits());
    }
}
BENCHMARK(BM_SketchCopy)->MinTime(0.1)->Repetitions(5)->Unit(benchmark::kMicrosecond);

struct DiagramWindow
{
    TForm_Grafika Window;

    // The first showing creates the platform window; that is start-up, not opening.
    bool WarmUp()
    {
        Window.SetCalculation(WorkedExampleCalculation(SurfaceKind::External));
        Window.show();
        const bool exposed = WaitUntilExposed(&Window);
        Window.close();
        QCoreApplication::processEvents();
        return exposed;
    }
};

// The show event alone, as the dialog's showing delivers it to the visible
// window: the activation (snapshot, scale and positions, drawing, handing the
// bitmap to its picture) and nothing of Qt's own showing around it.
class ShowEventTimer : public QObject
{
public:
    std::optional<double> Seconds;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        const Clock::time_point start = Clock::now();
        watched->event(event);
        Seconds = SecondsSince(start);
        return true; // handled just now
    }
};

// The iteration time is the whole show(); the counter "Activation" the part
// of it spent in the show event, from the same openings.
void BM_DiagramOpen(benchmark::State &state)
{
    DiagramWindow diagram;
    if (!diagram.WarmUp()) {
        state.SkipWithError("the diagram window was never exposed");
        return;
    }
    ShowEventTimer activation;
    diagram.Window.installEventFilter(&activation);
    double activationSeconds = 0;
    for (auto _ : state) {
        activation.Seconds.reset();
        const Clock::time_point start = Clock::now();
        diagram.Window.show();
        state.SetIterationTime(SecondsSince(start));
        if (!activation.Seconds) {
            state.SkipWithError("no show event");
            break;
        }
        activationSeconds += *activation.Seconds;
        WaitUntilExposed(&diagram.Window);
        diagram.Window.close();
        QCoreApplication::processEvents();
    }
    state.counters[BenchName::ActivationCounter] =
        benchmark::Counter(activationSeconds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DiagramOpen)
    ->UseManualTime()
    ->Iterations(40)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);

// close() runs the restore of the clean sketch and hides the window.
void BM_DiagramClose(benchmark::State &state)
{
    DiagramWindow diagram;
    if (!diagram.WarmUp()) {
        state.SkipWithError("the diagram window was never exposed");
        return;
    }
    for (auto _ : state) {
        diagram.Window.show();
        WaitUntilExposed(&diagram.Window);
        const Clock::time_point start = Clock::now();
        diagram.Window.close();
        state.SetIterationTime(SecondsSince(start));
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_DiagramClose)
    ->UseManualTime()
    ->Iterations(40)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);

// One timeout of each of the three timers on a window where nothing changes:
// what the last tick after a change costs, the one that stops its timer.
void BM_TimerTicks(benchmark::State &state)
{
    RunningProgram program;
    TForm_Main &form = *program.Main;
    if (!ShowMainWindow(form, state))
        return;
    std::vector<QTimer *> timers;
    for (const char *name : {"Timer1", "Timer2", "Timer3"})
        timers.push_back(form.findChild<QTimer *>(QLatin1String(name)));
    const auto tick = [&timers] {
        for (QTimer *timer : timers) {
            QTimerEvent event(timer->timerId());
            QCoreApplication::sendEvent(timer, &event);
        }
    };
    // The first ticks put the chains in order.
    for (int i = 0; i < 3; ++i)
        tick();
    for (auto _ : state)
        tick();
}
BENCHMARK(BM_TimerTicks)->MinTime(0.1)->Repetitions(5)->Unit(benchmark::kMicrosecond);

// The pieces of an opening and a closing, for finding what dominates. Not in
// the table; run with --benchmark_filter=Piece.

void BM_Piece_Layout(benchmark::State &state)
{
    const TAdjustmentData record = WorkedExampleRecord(SurfaceKind::External);
    for (auto _ : state) {
        DiagramLayout layout = ComputeDiagramLayout(record, SurfaceKind::External);
        benchmark::DoNotOptimize(&layout);
    }
}
BENCHMARK(BM_Piece_Layout)->Unit(benchmark::kMicrosecond);

void BM_Piece_Drawing(benchmark::State &state)
{
    const TAdjustmentData record = WorkedExampleRecord(SurfaceKind::External);
    const DiagramLayout layout = ComputeDiagramLayout(record, SurfaceKind::External);
    const QImage sketch = Sketch();
    for (auto _ : state) {
        QImage image = sketch.copy();
        const Clock::time_point start = Clock::now();
        Canvas canvas(image);
        DrawDiagram(canvas, layout);
        state.SetIterationTime(SecondsSince(start));
    }
}
BENCHMARK(BM_Piece_Drawing)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Piece_ToPixmap(benchmark::State &state)
{
    const QImage sketch = Sketch();
    for (auto _ : state) {
        QPixmap pixmap = QPixmap::fromImage(sketch);
        benchmark::DoNotOptimize(&pixmap);
    }
}
BENCHMARK(BM_Piece_ToPixmap)->Unit(benchmark::kMicrosecond);

// The clean sketch in colour, as each opening draws on it.
void BM_Piece_SketchInColour(benchmark::State &state)
{
    const QImage sketch = DiagramPictures::Get().Sketch;
    for (auto _ : state) {
        QImage colour = ColourCopy(sketch);
        benchmark::DoNotOptimize(colour.constBits());
    }
}
BENCHMARK(BM_Piece_SketchInColour)->Unit(benchmark::kMicrosecond);

// One whole repaint of the open diagram: the bitmap, the labels, the cutter.
void BM_Piece_DiagramPaint(benchmark::State &state)
{
    DiagramWindow diagram;
    if (!diagram.WarmUp()) {
        state.SkipWithError("the diagram window was never exposed");
        return;
    }
    diagram.Window.show();
    WaitUntilExposed(&diagram.Window);
    for (auto _ : state)
        diagram.Window.repaint();
    diagram.Window.close();
}
BENCHMARK(BM_Piece_DiagramPaint)->Unit(benchmark::kMicrosecond);

} // namespace
