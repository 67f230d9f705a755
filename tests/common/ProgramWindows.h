#pragma once

#include "MainWindowDriver.h"
#include "diagramwindow/Grafika.h"
#include "mainwindow/Main.h"
#include "widgets/ClassicStyle.h"

#include <QApplication>
#include <QTest>

// The program's two windows as the program builds them, for a test: the
// application's face and style set up once per process, the main window with
// a comma as decimal separator and the diagram window it opens, and a driver
// of the main window's controls.
struct ProgramWindows
{
    // The face and style come before any window is built.
    struct ApplicationSetUp
    {
        ApplicationSetUp()
        {
            static const bool done = [] {
                SetupApplication(*qobject_cast<QApplication *>(QCoreApplication::instance()));
                return true;
            }();
            Q_UNUSED(done);
        }
    };

    ProgramWindows() : Driver(Main)
    {
        Main.SetDecimalSeparator(QStringLiteral(","));
        Main.SetDiagramWindow(&Diagram);
    }
    ~ProgramWindows() { Main.SetDiagramWindow(nullptr); }
    ProgramWindows(const ProgramWindows &) = delete;
    ProgramWindows &operator=(const ProgramWindows &) = delete;

    // Shows the main window where the program shows it; false unless it
    // became the active window.
    bool ShowMain()
    {
        Main.ShowAtDesignedPlace();
        return QTest::qWaitForWindowActive(&Main);
    }

    ApplicationSetUp SetUp;
    TForm_Main Main;
    TForm_Grafika Diagram{&Main}; // a dialog of the main window
    MainWindowDriver Driver;
};
