/*
 * Builds straight strokes, arrowheads and dimension lines on DrawLine, and markers on the canvas's
 * ellipse. A dimension line is one stroke plus arrowheads that open back along it. Pen, brush and
 * current position live in the canvas, so the order of calls decides how the next shape looks.
 */
#include "diagram/Graphic.h"

#include "canvas/Canvas.h"

#include <cmath>
#include <cstdint>

namespace {

int saturate(std::int64_t v)
{
    // A marker far off the bitmap stays off it; its corners must not wrap.
    constexpr std::int64_t lo = INT32_MIN, hi = INT32_MAX;
    return int(v < lo ? lo : v > hi ? hi : v);
}

} // namespace

void DrawLine(Canvas &canvas, int x1, int y1, int x2, int y2)
{
    canvas.moveTo(x1, y1);
    canvas.lineTo(x2, y2);
}

void DrawSolidLine(Canvas &canvas, int x1, int y1, int x2, int y2)
{
    canvas.setPenStyle(Canvas::PenStyle::Solid);
    canvas.setPenWidth(1);
    DrawLine(canvas, x1, y1, x2, y2);
}

void DrawMarker(Canvas &canvas, int x, int y)
{
    canvas.setPenStyle(Canvas::PenStyle::Solid);
    canvas.setPenWidth(3);
    const std::int64_t cx = x, cy = y;
    canvas.ellipse(saturate(cx - 6), saturate(cy - 6), saturate(cx + 6), saturate(cy + 6));
    // After the circle: the marker itself is filled with the caller's brush.
    canvas.setBrushStyle(Canvas::BrushStyle::Solid);
}

void DrawArrowHead(Canvas &canvas, int tipX, int tipY, int towardX, int towardY)
{
    // Widened to 64 bits before subtracting, so that ends far apart cannot overflow an int.
    const double dx = double(std::int64_t(towardX) - tipX);
    const double dy = double(std::int64_t(towardY) - tipY);
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0)
        return; // no direction to open towards
    const double ux = dx / length, uy = dy / length;
    // For a tip at (0, 0) opening towards (100, 0) the unit vector is (1, 0), the base is (10, 0)
    // and the barbs end at (10, -3) and (10, 3).
    const double bx = tipX + 10.0 * ux, by = tipY + 10.0 * uy;
    DrawLine(canvas, tipX, tipY, Canvas::roundPixel(bx + 3.0 * uy),
             Canvas::roundPixel(by - 3.0 * ux));
    DrawLine(canvas, tipX, tipY, Canvas::roundPixel(bx - 3.0 * uy),
             Canvas::roundPixel(by + 3.0 * ux));
}

void DrawDimensionLine(Canvas &canvas, int x1, int y1, int x2, int y2, bool bothEnds)
{
    // The pen style stays the caller's, unlike in DrawSolidLine.
    canvas.setPenWidth(1);
    DrawLine(canvas, x1, y1, x2, y2);
    if (bothEnds)
        DrawArrowHead(canvas, x1, y1, x2, y2);
    DrawArrowHead(canvas, x2, y2, x1, y1);
}
