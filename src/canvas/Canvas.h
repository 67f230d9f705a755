#pragma once

#include <QImage>
#include <QPoint>
#include <QRgb>

// A small raster canvas over a QImage (Format_RGB32) that draws the way the
// diagram expects pixel for pixel, which QPainter does not:
//  - lineTo paints from the current position up to but not including the end point;
//  - floodFillSurface paints the 4-connected area of exactly one colour;
//  - the forward-diagonal hatch is an 8x8 pattern anchored at the bitmap's origin.
// Coordinates are pixels of the image, x to the right, y downwards; whatever
// falls outside the image is clipped.
class Canvas
{
public:
    enum class PenStyle
    {
        Solid
    };
    enum class BrushStyle
    {
        Solid,
        FDiagonal,
        Clear
    };

    explicit Canvas(QImage &image); // converts the image to Format_RGB32 if needed

    QImage &image() { return m_image; }

    void setPenColor(QRgb color) { m_penColor = color; }
    void setPenWidth(int width) { m_penWidth = width < 1 ? 1 : width; }
    void setPenStyle(PenStyle style) { m_penStyle = style; }
    void setBrushColor(QRgb color) { m_brushColor = color; }
    void setBrushStyle(BrushStyle style) { m_brushStyle = style; }

    QRgb penColor() const { return m_penColor; }
    int penWidth() const { return m_penWidth; }
    PenStyle penStyle() const { return m_penStyle; }
    QRgb brushColor() const { return m_brushColor; }
    BrushStyle brushStyle() const { return m_brushStyle; }
    QPoint penPos() const { return m_pos; }

    void moveTo(int x, int y);
    // Paints from the current position to (x, y), excluding (x, y); then moves there.
    // One pixel per step along the longer axis, the other coordinate rounded to
    // the nearest pixel (a half away from the start); a pen w pixels wide stamps
    // a w x w square centred on each of those pixels.
    void lineTo(int x, int y);
    // Ellipse inscribed in the rectangle from (x1, y1) to (x2, y2), the right and
    // bottom edges excluded: filled with the brush, outlined with the pen.
    void ellipse(int x1, int y1, int x2, int y2);
    // From (x, y): when that pixel has exactly `surface`, every 4-connected pixel
    // of that colour is painted with the brush; otherwise nothing is painted.
    void floodFillSurface(int x, int y, QRgb surface);

    QRgb pixel(int x, int y) const; // 0 outside the image

    // A real coordinate to its pixel: the nearest integer, a half to the even
    // neighbour (2.5 -> 2, 3.5 -> 4), saturated to the range of int.
    static int roundPixel(double v);

private:
    QImage &m_image;
    QRgb m_penColor = qRgb(0, 0, 0);
    int m_penWidth = 1;
    PenStyle m_penStyle = PenStyle::Solid;
    QRgb m_brushColor = qRgb(255, 255, 255);
    BrushStyle m_brushStyle = BrushStyle::Solid;
    QPoint m_pos{0, 0};
};
