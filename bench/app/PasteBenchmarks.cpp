// A hostile clipboard pasted into D'e 1: ten megabytes in one line, or in a
// million and a half lines. Both are refused; what counts is that refusing
// takes no noticeable time and no memory beyond the text itself.

#include "InProcessBenchmarks.h"
#include "ProgramFixture.h"
#include "mainwindow/Main.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>

#include <benchmark/benchmark.h>
#include <chrono>

QString HugeClipboard(bool lines)
{
    if (!lines)
        return QString(10'000'000, u'5');
    QString text;
    text.reserve(PasteListLines * 7);
    for (int i = 0; i < PasteListLines; ++i)
        text += QStringLiteral("34,5%1\n").arg(i % 10);
    return text;
}

void PressCtrlV(QWidget *widget)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QApplication::sendEvent(widget, &release);
}

namespace {

using Clock = std::chrono::steady_clock;

// One Ctrl+V in Edit1 of the shown window, the clipboard set once.
void BM_PasteHuge(benchmark::State &state)
{
    RunningProgram program;
    TForm_Main &form = *program.Main;
    form.ShowAtDesignedPlace();
    if (!WaitUntilExposed(&form)) {
        state.SkipWithError("the main window was never exposed");
        return;
    }
    auto *edit = form.findChild<QLineEdit *>(QStringLiteral("Edit1"));
    const QString before = edit->text();
    QGuiApplication::clipboard()->setText(HugeClipboard(state.range(0) == 1));
    edit->setFocus();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        PressCtrlV(edit);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (edit->text() != before) {
            state.SkipWithError("the paste was not refused");
            break;
        }
        QCoreApplication::processEvents(); // the tooltip
    }
}
BENCHMARK(BM_PasteHuge)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(5)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

} // namespace
