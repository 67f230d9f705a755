#pragma once

#include <QSize>

#include <memory>

class QWidget;
class TForm_Grafika;
class TForm_Main;

// The main window's designed size, also given to the bare baseline window.
inline constexpr QSize MainWindowSize(873, 680);

// The two windows wired as the program's start-up wires them; the diagram
// window stays hidden. SetupApplication must have run.
struct RunningProgram
{
    RunningProgram();
    ~RunningProgram();

    std::unique_ptr<TForm_Main> Main;
    std::unique_ptr<TForm_Grafika> Grafika;
};

// The baseline: a bare widget of the main window's size, not yet shown.
std::unique_ptr<QWidget> MakeBareWindow();

// Processes events until the window is exposed, then once more so that its
// first paint is done. False when that takes longer than a few seconds.
bool WaitUntilExposed(QWidget *window);

// Fills the identification and picks the external surface; the window starts
// with the texts of the worked example.
void PrepareWorkedExample(TForm_Main &form);

// Clicks Calculate; true when the results are shown.
bool PressCalculate(TForm_Main &form);

// Clicks the diagram button and closes the modal diagram once it is shown.
bool OpenAndCloseDiagram(TForm_Main &form);
