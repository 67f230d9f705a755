#pragma once

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRgb>

#include <vector>

// A set of pixels, drawn exactly (no anti-aliasing) so that pictures come out
// the same on every machine. Pixel (x, y) has its centre at (x, y).
class PixelMask
{
public:
    PixelMask(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool contains(int x, int y) const;
    void set(int x, int y);
    void fillRect(int x0, int y0, int x1, int y1); // both corners included

    // Every pixel whose centre lies within radius of the polyline: a pen of
    // width 2 × radius, which leaves no gap that a 4-connected path could pass.
    void stroke(const QList<QPointF> &polyline, double radius);

    // Every pixel of other, moved by (dx, dy).
    void add(const PixelMask &other, int dx = 0, int dy = 0);

    // Paints the pixels of the set in colour onto image.
    void paint(QImage &image, QRgb colour) const;

private:
    int m_width;
    int m_height;
    std::vector<unsigned char> m_bits;
};

// Distance from p to the segment ab.
double distanceToSegment(QPointF p, QPointF a, QPointF b);
