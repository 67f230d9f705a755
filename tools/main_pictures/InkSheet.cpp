/*
 * Letters, lines, rectangles and paths are painted in black on a transparent image, so a pixel's
 * alpha is all that later steps need. Text is rendered twice: once on a scratch image to find its
 * real ink, then on the sheet, shifted so that the ink and not the pen meets the wanted column.
 * onBackground turns the gathered alpha into grey levels at the end and leaves the sheet as it
 * was.
 */
#include "InkSheet.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

// Rows are read as QRgb, so the image must have a 32-bit format. Any nonzero alpha counts as ink,
// even the faintest smoothed edge.
QRect boundsOfInk(const QImage &image)
{
    int left = image.width();
    int right = -1;
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // With no ink, right is still -1 and the result is a null QRect. Both corners are inclusive:
    // one pixel at (3, 5) gives a 1 × 1 rectangle.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

InkSheet::InkSheet(int width, int height)
    : m_ink(width, height, QImage::Format_ARGB32_Premultiplied)
{
    m_ink.fill(Qt::transparent);
}

QRect InkSheet::measure(const QString &text, const QFont &font)
{
    // Rendered rather than asked of QFontMetrics: hinting moves the ink by a
    // pixel now and then, and the layouts are made to the pixel.
    const QFontMetrics metrics(font);
    // The margin catches ink left of the pen or beyond the advance width. For a height of 18 the
    // scratch has 54 rows and its baseline at 36, and moving the bounds by (-18, -36) makes the
    // pen the origin.
    const int margin = metrics.height();
    QImage scratch(metrics.horizontalAdvance(text) + 2 * margin, 3 * margin,
                   QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::transparent);
    QPainter painter(&scratch);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(margin, 2 * margin, text);
    painter.end();
    return boundsOfInk(scratch).translated(-margin, -2 * margin);
}

QRect InkSheet::text(const QString &text, const QFont &font, int left, int baseline)
{
    const QRect ink = measure(text, font);
    QPainter painter(&m_ink);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // If the ink begins one column right of the pen, left = 10 puts the pen at 9 and the ink at
    // 10.
    painter.drawText(left - ink.left(), baseline, text);
    return ink.translated(left - ink.left(), baseline);
}

QRect InkSheet::inkBounds() const
{
    return boundsOfInk(m_ink);
}

void InkSheet::fillRect(const QRect &rect)
{
    QPainter painter(&m_ink);
    painter.fillRect(rect, Qt::black);
}

void InkSheet::line(QPoint from, QPoint to)
{
    // Bresenham, so that both ends are always set and the steps are even.
    const int dx = std::abs(to.x() - from.x());
    const int dy = -std::abs(to.y() - from.y());
    const int sx = from.x() < to.x() ? 1 : -1;
    const int sy = from.y() < to.y() ? 1 : -1;
    // From (0, 0) to (4, 2) the error starts at 4 - 2 = 2, and the pixels set are (0, 0), (1, 1),
    // (2, 1), (3, 2) and (4, 2).
    int error = dx + dy;
    QPoint p = from;
    for (;;) {
        // Points off the sheet are skipped without ending the walk, so a line partly outside keeps
        // its visible part.
        if (m_ink.rect().contains(p)) {
            m_ink.setPixel(p, qRgba(0, 0, 0, 255));
        }
        if (p == to) {
            break;
        }
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            p.rx() += sx;
        }
        if (twice <= dx) {
            error += dx;
            p.ry() += sy;
        }
    }
}

void InkSheet::fillPath(const QPainterPath &path, bool antialiased)
{
    QPainter painter(&m_ink);
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    painter.fillPath(path, Qt::black);
}

InkSheet InkSheet::withoutColumn(int x) const
{
    InkSheet narrower(width() - 1, height());
    for (int y = 0; y < height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(m_ink.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(narrower.m_ink.scanLine(y));
        std::copy(in, in + x, out);
        // x must be an existing column. With width 5 and x = 2, columns 0 and 1 stay and 3 and 4
        // land on 2 and 3.
        std::copy(in + x + 1, in + width(), out + x);
    }
    return narrower;
}

QImage InkSheet::onBackground(int grey) const
{
    QImage out(m_ink.size(), QImage::Format_RGB888);
    for (int y = 0; y < m_ink.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(m_ink.constScanLine(y));
        uchar *row = out.scanLine(y);
        for (int x = 0; x < m_ink.width(); ++x) {
            // Black ink over the background: only the coverage matters, which
            // also keeps every pixel a pure grey.
            const int alpha = qAlpha(in[x]);
            // Adding 127 rounds to the nearest level: grey 192 under alpha 128 gives 24511 / 255 =
            // 96. Alpha 0 keeps the grey and alpha 255 gives 0.
            const auto level = static_cast<uchar>((grey * (255 - alpha) + 127) / 255);
            row[3 * x] = level;
            row[3 * x + 1] = level;
            row[3 * x + 2] = level;
        }
    }
    return out;
}
