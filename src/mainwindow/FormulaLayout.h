#pragma once

#include <QHash>
#include <QRect>
#include <QString>

class QGroupBox;
class QLabel;
class QWidget;

// The formulas of the main window are labels in the large font whose texts
// hold runs of spaces, with subscript labels and symbol pictures set into
// those runs. The runs were designed for the widths of another face, so the
// pieces are placed by measuring the face actually used.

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
// Where `text` as `label` writes it ends, trailing spaces included, in the
// coordinates of the label's parent.
int LabelTextEnd(const QLabel *label, const QString &text);

// Left edge of a piece of `width` that must lie in `gap`: `left` itself when the
// piece fits there, else the nearest left edge at which it fits.
int FitIntoRun(int left, int width, SpaceRun gap);
// Left edge of a piece that follows something ending at `anchorEnd` with
// `spacing` pixels between them, but never left of `left`.
int FollowAfter(int left, int spacing, int anchorEnd);

// Places pieces relative to formulas, keeping every designed position that
// already fits.
class FormulaLayout
{
public:
    // Takes the designed rectangles of every widget below `root`; call it
    // before the labels size themselves to their texts.
    explicit FormulaLayout(const QWidget *root);

    // `piece` lies in run `run` of the text of `formula` (a label or a group box).
    void PutInRun(QWidget *piece, const QWidget *formula, int run) const;
    // `piece` follows `anchor` with the designed spacing.
    void PutAfter(QWidget *piece, const QWidget *anchor) const;
    // The left edge `piece` takes after `anchor` when the anchor ends at
    // `anchorEnd`, with `designedLeft` as the piece's designed place.
    int LeftAfter(const QWidget *piece, const QWidget *anchor, int anchorEnd,
                  int designedLeft) const;
    // Where `anchor` ends as it stands now: the end of its text for a label
    // with text, else its right edge.
    static int EndOf(const QWidget *anchor);

private:
    int DesignedSpacing(const QWidget *piece, const QWidget *anchor) const;

    QHash<const QWidget *, QRect> m_designed;
};
