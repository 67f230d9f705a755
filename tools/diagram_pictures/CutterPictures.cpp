#include "CutterPictures.h"

#include "Curves.h"
#include "PixelMask.h"

#include <QPolygonF>

#include <cmath>
#include <functional>

namespace {

const QRgb Outline = qRgb(0, 0, 0);
const QRgb Body = qRgb(89, 89, 89);
const QRgb Plate = qRgb(195, 195, 195);

// The outline lies inside the shape: pixels within this distance of its
// border. Kept inside so that the tip pixel stays the shape's extreme pixel.
constexpr double OutlineWidth = 3.0;
constexpr double InnerPen = 1.5; // half the width of the lines inside the shape

// Paints a cutter. The shape's border is placed between pixel centres, so a
// pixel is inside or outside without ties. isPlate tells which inside pixels
// belong to the cutting plate; innerLines are strokes drawn inside the shape.
QImage paintCutter(int width, int height, const QPolygonF &shape,
                   const std::function<bool(double, double)> &isPlate,
                   const QList<QList<QPointF>> &innerLines)
{
    PixelMask inside(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (shape.containsPoint(QPointF(x, y), Qt::OddEvenFill))
                inside.set(x, y);

    PixelMask outline(width, height);
    QList<QPointF> border(shape.begin(), shape.end());
    border.append(shape.first());
    outline.stroke(border, OutlineWidth);
    for (const QList<QPointF> &line : innerLines)
        outline.stroke(line, InnerPen);

    QImage image(width, height, QImage::Format_RGB888);
    image.fill(Qt::white);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!inside.contains(x, y))
                continue;
            QRgb colour = isPlate(x, y) ? Plate : Body;
            if (outline.contains(x, y))
                colour = Outline;
            image.setPixel(x, y, colour);
        }
    return image;
}

} // namespace

QImage drawExternalCutter()
{
    // Head: x + y from 409.6 (upper-left edge, through the tip) to the shank,
    // x − y from −410.4 (lower-left edge) to 410.4 (upper-right edge). The
    // shank's sides are at x 176.6 and 588.4, so their strokes are centred on
    // columns 178 and 587.
    const double left = 176.6;
    const double right = 588.4;
    // Break line at the end of the shank, middle of the stroke.
    const QList<QPointF> breakKnots = {{left, 680}, {290, 712}, {500, 648}, {right, 667}};

    QPolygonF shape;
    shape << QPointF(410, -0.4) << QPointF(right, right - 410.4);
    QList<QPointF> breakLine = monotoneCurve(breakKnots, 1.0);
    for (auto it = breakLine.crbegin(); it != breakLine.crend(); ++it)
        shape << *it + QPointF(0, InnerPen);
    shape << QPointF(left, left + 410.4) << QPointF(-0.4, 410);

    // The plate line and the line that parts the head from the shank.
    const QList<QList<QPointF>> lines = {
        {QPointF(444.7, 34.3), QPointF(34.3, 444.7)},       // x + y = 479
        {QPointF(587.45, 177.05), QPointF(177.05, 587.45)}, // x + y = 764.5
    };
    return paintCutter(
        589, 714, shape, [](double x, double y) { return x + y < 479; }, lines);
}

QImage drawInternalCutter()
{
    // Head: corners at the left (-0.4, 107), on the top edge (180, -0.5),
    // near (372, 323) and the tip, a flat of columns 191..194 on row 431.
    // Its long sides fall at about 59°.
    const QPointF leftCorner(-0.4, 107);
    const QPointF topCorner(180, -0.5);
    const QPointF longSide = QPointF(190.6, 431) - leftCorner;
    const QPointF rightCorner = topCorner + longSide;
    const double bottom = 325.45; // the shank's lower edge: rows 323..325
    const double tipRow = 431.4;

    auto onShortSide = [&](double y) {
        // x of the short side through the right corner and (194.4, 431) at row y
        const QPointF a = rightCorner;
        const QPointF b(194.4, 431);
        return a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y());
    };
    auto onLongSide = [&](double y) {
        return leftCorner.x() + longSide.x() * (y - leftCorner.y()) / longSide.y();
    };

    // Break line on the right, middle of the stroke, x by row.
    const QList<QPointF> breakKnots = {{-0.5, 459}, {80, 439},  {100, 439},
                                       {240, 487},  {280, 487}, {bottom, 477}};

    QPolygonF shape;
    shape << leftCorner << topCorner;
    for (const QPointF &p : monotoneCurveByRow(breakKnots, 1.0))
        shape << p + QPointF(InnerPen, 0);
    shape << QPointF(onShortSide(bottom), bottom) << QPointF(onShortSide(tipRow), tipRow)
          << QPointF(onLongSide(tipRow), tipRow);

    // The plate is the strip along the lower-left long side, 46 pixels wide.
    const double sideLength = std::hypot(longSide.x(), longSide.y());
    auto fromLongSide = [=](double x, double y) {
        const QPointF d = QPointF(x, y) - leftCorner;
        return (d.x() * longSide.y() - d.y() * longSide.x()) / sideLength;
    };
    const double plateWidth = 46;
    const QPointF inward = QPointF(longSide.y(), -longSide.x()) / sideLength * plateWidth;

    const QList<QList<QPointF>> lines = {
        {leftCorner + inward, leftCorner + longSide + inward}, // the plate's inner edge
        {topCorner, rightCorner},                              // head against shank
    };
    return paintCutter(
        489, 432, shape, [=](double x, double y) { return fromLongSide(x, y) < plateWidth; },
        lines);
}
