/*
 * Keeps one byte per pixel, row after row, and turns rectangles and polylines into set pixels.
 * Drawing and merging go through set, which drops coordinates off the sheet, so shapes may
 * overhang its edges. Paint then copies the result onto an image.
 */
#include "PixelMask.h"

#include <algorithm>
#include <cmath>

PixelMask::PixelMask(int width, int height)
    : m_width(width), m_height(height), m_bits(std::size_t(width) * std::size_t(height), 0)
{}

bool PixelMask::contains(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return false;
    return m_bits[std::size_t(y) * m_width + x] != 0;
}

void PixelMask::set(int x, int y)
{
    if (x >= 0 && y >= 0 && x < m_width && y < m_height)
        m_bits[std::size_t(y) * m_width + x] = 1;
}

void PixelMask::fillRect(int x0, int y0, int x1, int y1)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            set(x, y);
}

double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    // A zero-length segment takes t = 0, which avoids dividing by zero and measures to a.
    double t = len2 > 0 ? QPointF::dotProduct(p - a, ab) / len2 : 0.0;
    // Past an end, that end is nearest: p (5, 3) against (0, 0) to (4, 0) gives t = 20/16, cut to
    // 1.
    t = std::clamp(t, 0.0, 1.0);
    const QPointF d = p - (a + t * ab);
    return std::hypot(d.x(), d.y());
}

void PixelMask::stroke(const QList<QPointF> &polyline, double radius)
{
    for (qsizetype i = 0; i < polyline.size(); ++i) {
        const QPointF a = polyline[i];
        // The last point pairs with itself, so a one-point polyline still leaves a round dot.
        const QPointF b = i + 1 < polyline.size() ? polyline[i + 1] : a;
        const int x0 = int(std::floor(std::min(a.x(), b.x()) - radius));
        const int x1 = int(std::ceil(std::max(a.x(), b.x()) + radius));
        const int y0 = int(std::floor(std::min(a.y(), b.y()) - radius));
        const int y1 = int(std::ceil(std::max(a.y(), b.y()) + radius));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (distanceToSegment(QPointF(x, y), a, b) <= radius)
                    set(x, y);
    }
}

void PixelMask::add(const PixelMask &other, int dx, int dy)
{
    for (int y = 0; y < other.m_height; ++y)
        for (int x = 0; x < other.m_width; ++x)
            if (other.contains(x, y))
                set(x + dx, y + dy);
}

// The image must be at least as large as the mask; unset pixels keep their colour.
void PixelMask::paint(QImage &image, QRgb colour) const
{
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            if (contains(x, y))
                image.setPixel(x, y, colour);
}
