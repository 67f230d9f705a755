#pragma once

#include "calc/Calculation.h"
#include "diagram/DiagramLayout.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

class QFont;

// The diagram window's client area; the bitmap of the sketch is shown from
// client (8, 0), in a picture of 1097 × 641 that the client area cuts at its
// right edge.
inline constexpr QSize DiagramClientSize(1078, 652);
inline constexpr QRect DiagramBitmapRect(8, 0, 1097, 641);
inline constexpr QRect DiagramLegendBoxRect(768, 16, 281, 89);
inline constexpr QPoint DiagramLegendPosition(16, 24); // within the legend's box

// Where the notice that stands in for a drawing without a scale is shown
// (ScaleNotice): from client (296, 160), as large as its text.
QRect UndefinedScaleNoticeRect(const QString &notice, const QFont &font);

// The sketch with every drawn step of the layout on it, in colour: what the
// diagram window shows as its bitmap while it is open. `sketch` is left as it is.
QImage DrawnSketch(const QImage &sketch, const DiagramLayout &layout);

// The whole client area of the diagram window for a calculation, exactly as
// the window shows it: the sketch with every drawn step, the label pictures,
// the cutter, the legend in its box and, when nothing could be drawn, the
// notice. Needs a QApplication (its style and fonts draw the legend's box and
// the notice), no window.
QImage RenderDiagram(const Calculation &calculation);
