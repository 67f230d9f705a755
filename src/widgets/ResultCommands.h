#pragma once

#include "calc/Calculation.h"
#include "export/SetupSheet.h"

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <span>

class QAction;
class QLabel;
class QPrinter;
class QWidget;
class ResultsOwner;

// The diagram of a calculation as the setup sheet shows it, with its scale.
SheetDiagram SheetDiagramOf(const Calculation &calculation);

// The commands that take a calculation off the screen: copy the results,
// copy and save the diagram, print the setup sheet or save it as PDF, the
// guide and "Про програму". Each is a QAction of its window: its shortcut works while
// the window is active, the window's context menu lists it (an edit keeps its
// own text menu), and a screen reader hears its text.
class ResultCommands : public QObject
{
public:
    // Asks where to save: a title, a suggested file name and a filter; an
    // empty answer cancels. Tests put their own in place of the file dialog.
    using FileChooser =
        std::function<QString(const QString &title, const QString &name, const QString &filter)>;

    // The main window: copy the results (Ctrl+Shift+C), print (Ctrl+P), save as
    // PDF (Ctrl+Shift+S), about. The commands that need results are enabled
    // while `results` are shown. The result labels become selectable with the
    // mouse, without taking the focus.
    static ResultCommands *ForMainWindow(QWidget *window, const ResultsOwner &results,
                                         std::span<QLabel *const> resultLabels);
    // The diagram window: copy the diagram (Ctrl+C), save it as PNG (Ctrl+S),
    // print, save as PDF, about, for the calculation the window shows.
    static ResultCommands *ForDiagramWindow(QWidget *window, const ResultsOwner &results);

    QAction *CopyResults = nullptr;
    QAction *CopyDiagram = nullptr;
    QAction *SaveDiagram = nullptr;
    QAction *Print = nullptr;
    QAction *SavePdf = nullptr;
    QAction *Help = nullptr; // the guide: F1, Shift+F1
    QAction *About = nullptr;

    // The answer gets the file's suffix when it lacks it.
    FileChooser ChooseFile;
    // When a sheet or a copy is made ("Сформовано"); the calculation brings its own moment.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

    // What the actions do once they know where to.
    void CopyResultsToClipboard();
    void CopyDiagramToClipboard();
    bool SaveDiagramTo(const QString &path);
    bool SaveSheetTo(const QString &path);
    void PrintSheetOn(QPrinter &printer);
    // What printing says where the system's print dialog needs a printer and none is installed.
    static QString NoPrinterText();

private:
    ResultCommands(QWidget *window, const ResultsOwner &results);
    void AddSheetAndAboutActions();
    QAction *AddAction(const QString &name, const QString &text, const QString &description,
                       const QKeySequence &shortcut, void (ResultCommands::*slot)());
    void FollowResults();
    void AskAndSaveDiagram();
    void AskAndSaveSheet();
    void AskAndPrint();
    void SayNoPrinter();
    void ShowHelp();
    void ShowAbout();
    QImage Diagram() const;
    QString SuggestedName(const QString &suffix) const;
    bool Write(const QString &path, const QByteArray &data);

    const Calculation &Last() const;

    QWidget *m_window;
    const ResultsOwner &m_results;
};
