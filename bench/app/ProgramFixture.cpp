/*
 * Builds the main window and the diagram window as a wired pair and drives them through their
 * child widgets, which are looked up by object name. The worked example is filled in first, then
 * Calculate is clicked, and the diagram can be opened only while its button is enabled. Waiting
 * for exposure means spinning the event loop, and the diagram step reuses that wait from inside
 * the modal loop.
 */
#include "ProgramFixture.h"

#include "diagramwindow/Grafika.h"
#include "mainwindow/Main.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

// Main is declared before Grafika, so it exists when its pointer is passed on, and it is destroyed
// last.
RunningProgram::RunningProgram()
    : Main(std::make_unique<TForm_Main>()), Grafika(std::make_unique<TForm_Grafika>(Main.get()))
{
    Main->SetDiagramWindow(Grafika.get());
}

// Defined here because unique_ptr needs the complete window classes to delete them.
RunningProgram::~RunningProgram() = default;

std::unique_ptr<QWidget> MakeBareWindow()
{
    auto window = std::make_unique<QWidget>();
    window->resize(MainWindowSize);
    window->move(223, 6);
    return window;
}

bool WaitUntilExposed(QWidget *window)
{
    // Polling without sleeps: QTest's waits sleep in 10 ms steps, coarser
    // than what is measured here.
    const QDeadlineTimer deadline(5000);
    for (;;) {
        // Fetched again on each turn, since the handle is null until the native window has been
        // created.
        const QWindow *handle = window->windowHandle();
        if (handle != nullptr && handle->isExposed())
            break;
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return true;
}

void PrepareWorkedExample(TForm_Main &form)
{
    form.findChild<QLineEdit *>(QStringLiteral("Edit23"))->setText(QStringLiteral("Інженер"));
    form.findChild<QComboBox *>(QStringLiteral("ComboBox1"))->setCurrentIndex(0); // external
}

bool PressCalculate(TForm_Main &form)
{
    form.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
    return form.findChild<QPushButton *>(QStringLiteral("BitBtn2"))->isEnabled();
}

bool OpenAndCloseDiagram(TForm_Main &form)
{
    auto *button = form.findChild<QPushButton *>(QStringLiteral("BitBtn2"));
    if (button == nullptr || !button->isEnabled())
        return false;
    bool shown = false;
    // Runs inside the modal loop, once the dialog is on its way to the screen.
    QTimer::singleShot(0, &form, [&shown] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (qobject_cast<TForm_Grafika *>(window) != nullptr && window->isVisible()) {
                shown = WaitUntilExposed(window);
                // Closes even when the wait timed out; otherwise the click below would never
                // return.
                window->close();
            }
        }
    });
    // Blocks until the diagram closes, so the timer has to be queued before it.
    button->click();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return shown;
}
