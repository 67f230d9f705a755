#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QString>

// A picture under construction: black ink whose coverage is kept in the alpha
// channel, so that overlapping pieces simply add up and the result can be laid
// on any background at the end. Pixels, x to the right and y downwards.
class InkSheet
{
public:
    InkSheet(int width, int height);

    // Ink bounds of `text` drawn with its pen at x = 0 on the baseline y = 0:
    // a capital of a 16 px face covers rows -12 to -1.
    static QRect measure(const QString &text, const QFont &font);

    // Draws `text` with its ink starting at column `left` and the baseline at
    // row `baseline` (the ink of a capital ends on row baseline - 1). Returns
    // the ink's bounds on the sheet.
    QRect text(const QString &text, const QFont &font, int left, int baseline);

    void fillRect(const QRect &rect);
    // A one-pixel line including both end points, without anti-aliasing.
    void line(QPoint from, QPoint to);
    void fillPath(const QPainterPath &path, bool antialiased);

    // A copy one column narrower: column `x` taken out and the columns right
    // of it moved one to the left. Taking out one of two equal columns makes
    // a letter narrower without changing any of its strokes.
    InkSheet withoutColumn(int x) const;

    // Bounds of everything drawn so far; empty while the sheet is blank.
    QRect inkBounds() const;

    int width() const { return m_ink.width(); }
    int height() const { return m_ink.height(); }

    // The sheet on a solid grey background: 24-bit, every pixel a grey level.
    QImage onBackground(int grey) const;

private:
    QImage m_ink;
};
