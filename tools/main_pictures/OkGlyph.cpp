#include "OkGlyph.h"

#include <QPainter>
#include <QPolygonF>

namespace {

const QRgb Green = qRgb(0, 128, 0);
const QRgb DarkGreen = qRgb(0, 72, 0);
const QRgb Grey = qRgb(128, 128, 128);
const QRgb White = qRgb(255, 255, 255);

// Opaque where the check mark is. Drawn without smoothing, as the classic
// button glyphs were, and kept off the last row and column so that the
// disabled form's offset copy still fits.
QImage checkMask()
{
    // Two bands at 45 degrees, four pixels tall in every column, so the
    // staircase of the edges is even.
    const QPolygonF mark({QPointF(2, 7), QPointF(6, 11), QPointF(15, 2), QPointF(15, 6),
                          QPointF(6, 15), QPointF(2, 11)});
    QImage mask(OkGlyph::Size, OkGlyph::Size, QImage::Format_ARGB32);
    mask.fill(Qt::transparent);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPolygon(mark);
    painter.end();
    return mask;
}

bool inMask(const QImage &mask, int x, int y)
{
    return mask.rect().contains(x, y) && qAlpha(mask.pixel(x, y)) != 0;
}

} // namespace

QImage OkGlyph::enabled()
{
    const QImage mask = checkMask();
    QImage glyph(Size, Size, QImage::Format_ARGB32);
    glyph.fill(Qt::transparent);
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            if (!inMask(mask, x, y)) {
                continue;
            }
            // The rim is every pixel of the mark that borders the outside.
            const bool rim = !inMask(mask, x - 1, y) || !inMask(mask, x + 1, y) ||
                             !inMask(mask, x, y - 1) || !inMask(mask, x, y + 1);
            glyph.setPixel(x, y, rim ? DarkGreen : Green);
        }
    }
    return glyph;
}

QImage OkGlyph::disabled()
{
    // The classic greyed glyph: a white copy one pixel down and right, and a
    // grey copy over it in the glyph's own place.
    const QImage mask = checkMask();
    QImage glyph(Size, Size, QImage::Format_ARGB32);
    glyph.fill(Qt::transparent);
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            if (inMask(mask, x, y)) {
                glyph.setPixel(x, y, Grey);
            } else if (inMask(mask, x - 1, y - 1)) {
                glyph.setPixel(x, y, White);
            }
        }
    }
    return glyph;
}
