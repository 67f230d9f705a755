#pragma once

#include <QFont>
#include <QImage>
#include <QString>

class InkSheet;

// The symbols and formulas of the main window, drawn on the window's grey. The
// rows of each layout are chosen so that the pictures line up with the 16 px
// labels and result labels placed beside them: a 16 px label's capitals cover
// its rows 4 to 15.
class FormulaPictures
{
public:
    explicit FormulaPictures(const QString &family);

    QImage dPrimeE() const;
    QImage dE() const;
    QImage dBar() const;
    QImage meanFormula() const;
    QImage adjustErrorFormula() const;
    QImage stdDevFormula() const;
    QImage errorFrame() const;

private:
    QFont face(int pixelSize, bool antialiased,
               QFont::HintingPreference hinting = QFont::PreferFullHinting) const;
    QImage finish(const InkSheet &sheet) const;
    // D with a subscript e, optionally primed; shared by both symbols.
    QImage dSymbol(bool primed) const;
    // `text` with a bar over its ink, `gap` rows above it; returns both.
    QRect barred(InkSheet &sheet, const QString &text, int left, int baseline, int gap) const;
    // Σ with its limits above and below, centred on one column; returns the
    // bounds of the whole group.
    QRect sum(InkSheet &sheet, const QFont &sigmaFace, int left, int axis) const;
    // ε with a superscript 2 and a subscript, returns the right edge.
    int epsilonSquared(InkSheet &sheet, int left, int baseline, const QString &subscript) const;
    // The radical sign: its check starts at `left`, its tip ends on row
    // `bottom`, and its bar on row `top` runs to column `right`.
    static void radical(InkSheet &sheet, int left, int top, int bottom, int right);

    QString m_family;
    QFont m_main;   // the 16 px face of the formula labels
    QFont m_script; // sub- and superscripts
    QFont m_large;  // Σ and brackets
    QFont m_larger; // the taller Σ of the standard deviation
    // The 16 px and 11 px text of the window's labels, hinted as the window
    // hints it, for the symbols that stand among those labels.
    QFont m_label;
    QFont m_labelScript;
};
