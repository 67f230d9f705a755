#pragma once

#include "calc/Calculation.h"
#include "diagram/DiagramLayout.h"
#include "widgets/ResultsOwner.h"

#include <QDialog>
#include <QImage>
#include <QSize>

#include <memory>

class QLabel;
class ResultCommands;

namespace Ui {
class TForm_Grafika;
}

// The diagram window: draws the calculation it was given to scale over the
// workpiece sketch each time it opens and gives back the clean sketch when it
// closes. RenderDiagram of the same calculation is what it shows.
class TForm_Grafika : public QDialog
{
    Q_OBJECT
public:
    // The program gives the main window as parent: the diagram is its dialog.
    explicit TForm_Grafika(QWidget *parent = nullptr);
    ~TForm_Grafika() override;

    // What the next opening shows; the window keeps its own copy.
    void SetCalculation(const Calculation &calculation);
    const Calculation &ShownCalculation() const { return m_shown.Last(); }
    // Copy and save the diagram, print, save as PDF, about: the window's actions.
    ResultCommands *Commands() const { return m_commands; }
    // Shows the calculation modally and returns when the window is closed.
    int Open(const Calculation &calculation);

    // Slot 0 the last scale, slots 1..25 the sizes of the open drawing (zero once closed).
    const DiagramValuesTable &DiagramValues() const { return m_layout.DiagramValues; }
    void done(int result) override;
    bool FormCanResize(const QSize &requested) const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void LoadPictures();
    void FormActivate();
    void FormClose();
    void ShowBitmap();

    std::unique_ptr<Ui::TForm_Grafika> ui;
    ResultsOwner m_shown; // what the window shows and its commands take
    ResultCommands *m_commands = nullptr;

    QImage m_bitmap;           // the bitmap of Image1: the sketch, drawn on while open
    QImage BackgroundSnapshot; // the clean sketch, from an opening to its close
    DiagramLayout m_layout;
    bool m_open = false; // between FormActivate and FormClose of one opening
    QLabel *m_scaleMessage = nullptr;
};
