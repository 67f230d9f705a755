#pragma once

#include <QString>

class QGroupBox;
class QLabel;
class QWidget;

// The formulas of the main window are labels in the large font whose texts
// hold runs of spaces, with subscript labels and symbol pictures set into
// those runs. The runs were designed for the widths of another face; our
// face is fitted to those widths, and a piece is moved only where it still
// would not fit.

// Horizontal extent [Left, Right) of a run of spaces, in the coordinates of the
// widget that holds the pieces set into it.
struct SpaceRun
{
    int Left = 0;
    int Right = 0;
};

// Run number `run` (from 0) of two or more spaces in `text` as `label` writes
// it (its font, its left edge), in the coordinates of the label's parent.
SpaceRun LabelSpaceRun(const QLabel *label, const QString &text, int run);
// The same for the caption of a group box, in the box's own coordinates.
SpaceRun CaptionSpaceRun(const QGroupBox *box, int run);
// Where the last glyph of `text` as `label` writes it ends (the column after
// its last inked one), in the coordinates of the label's parent.
int LabelInkEnd(const QLabel *label, const QString &text);

// Left edge of a piece of `width` that must lie in `gap`: `left` itself when the
// piece fits there, else the nearest left edge at which it fits.
int FitIntoRun(int left, int width, SpaceRun gap);
// Left edge of a piece that follows something whose ink ends at `inkEnd`:
// `left` itself unless the piece would cover that ink.
int FollowAfter(int left, int inkEnd);

// `piece` lies in run `run` of the text of `formula` (a label or a group box).
void PutInRun(QWidget *piece, const QWidget *formula, int run);
// `piece` follows `anchor` without covering any of its ink.
void PutAfter(QWidget *piece, const QWidget *anchor);
// Where the ink of `anchor` ends: of its text for a label with text, else its right edge.
int InkEndOf(const QWidget *anchor);

// Labels size themselves to their text. Their designed boxes were measured
// in the designed face, side bearings included, so a label keeps its
// designed box for its designed text and grows or shrinks from there by as
// much as its text in our face does, never cutting its text. Call it
// before any caption changes.
void KeepDesignedBoxes(QWidget *root);
// Sets the caption of `label` and sizes the label to it.
void SetCaption(QLabel *label, const QString &text);
