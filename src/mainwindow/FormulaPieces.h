#pragma once

#include <QString>

namespace Ui {
class TForm_Main;
}

// One form of the adjustment-size formula and where its pieces stand.
struct NalagForm
{
    QString Formula;
    QString Subscript; // "нм" or "нб", in the run after the second D
    QString Reading;   // the formula as a screen reader says it
    int Label91Left = 0;
    int ResultLeft = 0;
};

struct NalagForms
{
    NalagForm External;
    NalagForm Internal;
};

// Puts every subscript, symbol picture and result of the main window's
// formulas at its place and shows the external form of the adjustment-size
// formula; returns both forms, each measured on its own.
NalagForms PlaceFormulaPieces(Ui::TForm_Main &ui);
// Shows one form of the adjustment-size formula, setting only what differs,
// so that the ticks of the timer repaint nothing.
void ShowNalagForm(Ui::TForm_Main &ui, const NalagForm &form);
