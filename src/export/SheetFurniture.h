#pragma once

#include <QString>

class SheetPainter;

// What the setup sheet has under its diagram: the caption of the diagram's
// markers and scale, lines to sign, the footer. Positions are device pixels
// of the painter's page, widths and heights millimetres.

inline constexpr double kCaptionHeight = 3 * 3.6;
inline constexpr double kSignOffHeight = 2 * 8.0;

// Names every kind of marker (by colour and by where it stands, so that a
// black-and-white print still tells them apart) and how many millimetres of
// paper one millimetre of diameter takes (0: the diagram has no scale).
// Returns the bottom edge.
double PaintDiagramCaption(SheetPainter &p, double left, double top, double paperPerMm,
                           const QString &separator);

// The setter and the inspector: each a line to sign, one for the name, one
// for the date.
void PaintSignOff(SheetPainter &p, double left, double top, double widthMm);

// The program's name, version and purpose, and the page's number, under a rule.
void PaintFooter(SheetPainter &p, double left, double top, double widthMm);
