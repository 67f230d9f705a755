/*
 * Checks, pixel by pixel, what a Canvas paints on a QImage and what the drawing functions that
 * take a Canvas leave on it. A typical test paints on a small white image and compares its pixels
 * with a hand-made list from a _data table, or with a second image made in a simpler way. The
 * helpers return pixel lists in one shared order, row by row, because the lists are compared
 * element by element. Tests that paint make their own image and canvas, so pen, brush and pen
 * position do not carry over from one test to the next.
 */
#include "canvas/Canvas.h"
#include "diagram/Graphic.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QQueue>
#include <QRandomGenerator>
#include <QRect>
#include <QTest>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace {

// qRgb sets the alpha to 255, which is also what QImage::pixel returns for an RGB32 image, so
// these values can be compared with pixels by a plain ==.
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kGrey = qRgb(127, 127, 127);

QImage blank(int w = 20, int h = 20, QRgb color = kWhite)
{
    QImage image(w, h, QImage::Format_RGB32);
    // QImage leaves the pixels of a new image uninitialised, so without this fill the searches for
    // painted pixels would find random ones.
    image.fill(color);
    return image;
}

// Every pixel that differs from the background, row by row.
QList<QPoint> painted(const QImage &image, QRgb background = kWhite)
{
    QList<QPoint> points;
    // Rows in the outer loop give the order that sorted() and rect() also produce; QCOMPARE on
    // lists depends on it. A pixel painted in the background colour is not found, which is why
    // callers pass another background where white is not the one to leave out.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                points.append(QPoint(x, y));
    return points;
}

// Orders by y, then by x, as painted() does, so that a list written along the direction of a line
// can be compared with it.
QList<QPoint> sorted(QList<QPoint> points)
{
    std::sort(points.begin(), points.end(), [](const QPoint &a, const QPoint &b) {
        return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
    });
    return points;
}

// The pixels of a horizontal, vertical or 45-degree run of n pixels.
QList<QPoint> run(QPoint from, QPoint step, int n)
{
    QList<QPoint> points;
    // Counts pixels, not the distance to an end point: run({3, 5}, {1, 0}, 6) gives x 3 to 8, just
    // what a line from x 3 to x 9 paints. Negative steps are fine, since the result is sorted.
    for (int i = 0; i < n; ++i)
        points.append(from + step * i);
    return sorted(points);
}

QList<QPoint> rect(const QRect &r)
{
    QList<QPoint> points;
    // QRect::bottom() and right() name the last row and column inside the rectangle, hence <=.
    // QRect(4, 9, 7, 3) gives x 4 to 10 and y 9 to 11.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            points.append(QPoint(x, y));
    return points;
}

int countColor(const QImage &image, QRgb color)
{
    int n = 0;
    // The comparison yields a bool, which adds 1 for a match and 0 otherwise.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == color;
    return n;
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot whose name ends in _data is no
// test itself: it fills the table, and the slot of the same name without the suffix then runs once
// per row.
class TestCanvas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void thinLinePixels_data();
    void thinLinePixels();
    void widePenLine_data();
    void widePenLine();
    void clippedLineMatchesUncropped_data();
    void clippedLineMatchesUncropped();
    void hugeCoordinates_data();
    void hugeCoordinates();
    void hugeSlantedLine();

    void fillStopsAtLine_data();
    void fillStopsAtLine();
    void fillPaintsNothing_data();
    void fillPaintsNothing();
    void hatchAnchoredAtOrigin_data();
    void hatchAnchoredAtOrigin();
    void fillWithSurfaceColourTerminates_data();
    void fillWithSurfaceColourTerminates();
    void fillMatchesReference_data();
    void fillMatchesReference();

    void markerIsRoundAndSymmetric();
    void markerSetsBrushAfterDrawing();
    void canvasStateLeftBehind_data();
    void canvasStateLeftBehind();

    void roundPixel_data();
    void roundPixel();
    void arrowHeadBarbs_data();
    void arrowHeadBarbs();
    void dimensionLineHeads_data();
    void dimensionLineHeads();
    void zeroLengthDrawsNothing();
};

// A line paints its start point and leaves its end point out, so the count of pixels is the longer
// of the two distances, and a line of zero length paints nothing.
void TestCanvas::thinLinePixels_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QList<QPoint>>("expected");

    // clang-format off
    QTest::newRow("horizontal to the right") << QPoint(3, 5) << QPoint(9, 5) << run({3, 5}, {1, 0}, 6);
    // Not the mirror of the row above: drawn leftwards the line covers x 4 to 9, drawn rightwards
    // x 3 to 8, as the unpainted end lies on the other side.
    QTest::newRow("horizontal to the left")  << QPoint(9, 5) << QPoint(3, 5) << run({9, 5}, {-1, 0}, 6);
    QTest::newRow("vertical down")           << QPoint(4, 2) << QPoint(4, 12) << run({4, 2}, {0, 1}, 10);
    QTest::newRow("vertical up")             << QPoint(4, 12) << QPoint(4, 2) << run({4, 12}, {0, -1}, 10);
    QTest::newRow("diagonal down right")     << QPoint(1, 1) << QPoint(8, 8) << run({1, 1}, {1, 1}, 7);
    QTest::newRow("diagonal up left")        << QPoint(8, 8) << QPoint(1, 1) << run({8, 8}, {-1, -1}, 7);
    QTest::newRow("diagonal up right")       << QPoint(2, 10) << QPoint(7, 5) << run({2, 10}, {1, -1}, 5);
    QTest::newRow("one pixel long")          << QPoint(6, 6) << QPoint(7, 6) << QList<QPoint>{{6, 6}};
    QTest::newRow("zero length")             << QPoint(6, 6) << QPoint(6, 6) << QList<QPoint>{};
    // One pixel per column; a half step rounds away from the start.
    QTest::newRow("shallow slope")           << QPoint(2, 3) << QPoint(6, 5) << QList<QPoint>{{2, 3}, {3, 4}, {4, 4}, {5, 5}};
    // A steep line has one pixel per row. x grows by a fifth per row, so the offsets 0, 0.2 and
    // 0.4 stay at x 10, while 0.6 and 0.8 round to x 11.
    QTest::newRow("steep slope upwards")     << QPoint(10, 15) << QPoint(11, 10) << sorted({{10, 15}, {10, 14}, {10, 13}, {11, 12}, {11, 11}});
    // clang-format on
}

void TestCanvas::thinLinePixels()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QList<QPoint>, expected);

    QImage image = blank();
    Canvas canvas(image);
    canvas.moveTo(from.x(), from.y());
    canvas.lineTo(to.x(), to.y());
    QCOMPARE(painted(image), expected);
    // The pen moves to the end point although that pixel stays unpainted, and it does so for a
    // line of zero length too. A following lineTo would start there and paint it.
    QCOMPARE(canvas.penPos(), to);
}

void TestCanvas::widePenLine_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRect>("covered");

    // A 3x3 stamp on every pixel of the thin line but the end point.
    // clang-format off
    QTest::newRow("horizontal")              << QPoint(5, 10) << QPoint(10, 10) << QRect(4, 9, 7, 3);
    // The thin line covers x 10 down to 6, and the stamp adds one on either side: x 5 to 11, width
    // 7. Forwards it is x 5 to 9, hence 4 to 10.
    QTest::newRow("horizontal reversed")     << QPoint(10, 10) << QPoint(5, 10) << QRect(5, 9, 7, 3);
    QTest::newRow("vertical")                << QPoint(3, 4) << QPoint(3, 9) << QRect(2, 3, 3, 7);
    QTest::newRow("single pixel")            << QPoint(7, 7) << QPoint(8, 7) << QRect(6, 6, 3, 3);
    // The stamp covers rows -1 to 1, and row -1 falls outside the image, so two rows remain. The
    // columns 2 to 5 widen to 1 to 6.
    QTest::newRow("on the top edge")         << QPoint(2, 0) << QPoint(6, 0) << QRect(1, 0, 6, 2);
    // The line itself lies outside, but its stamp covers rows -2 to 0 and so still reaches row 0.
    // Leaving out a line by its centre alone would lose that row.
    QTest::newRow("one row above the image") << QPoint(-5, -1) << QPoint(30, -1) << QRect(0, 0, 20, 1);
    // clang-format on
}

void TestCanvas::widePenLine()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QRect, covered);

    QImage image = blank();
    Canvas canvas(image);
    canvas.setPenWidth(3);
    canvas.moveTo(from.x(), from.y());
    canvas.lineTo(to.x(), to.y());
    QCOMPARE(painted(image), rect(covered));
}

// Cutting a long line at the image edge must not change its rounding inside. If drawing began anew
// at the edge, the slanted rows here could come out a pixel off.
void TestCanvas::clippedLineMatchesUncropped_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("width");

    QTest::newRow("shallow, from far left") << QPoint(-3000, -1234) << QPoint(15, 12) << 1;
    QTest::newRow("steep, from far below") << QPoint(7, 3) << QPoint(-911, 2987) << 1;
    QTest::newRow("crossing, both ends outside") << QPoint(-1500, 900) << QPoint(1700, -1000) << 1;
    QTest::newRow("grazing a corner") << QPoint(-40, 25) << QPoint(25, -41) << 1;
    QTest::newRow("crossing, wide pen") << QPoint(-1500, 907) << QPoint(1700, -990) << 3;
    QTest::newRow("grazing, wide pen") << QPoint(-40, 21) << QPoint(21, -41) << 3;
    QTest::newRow("missing the image") << QPoint(-100, 30) << QPoint(30, -95) << 1;
}

void TestCanvas::clippedLineMatchesUncropped()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, width);

    const QRect view(0, 0, 20, 20);
    // Holds the view and the whole line. normalized() is needed because QRect(from, to) is not
    // valid when the line runs left or up, and the margin of 3 keeps a 3-pixel pen from touching
    // the edge of the big image.
    const QRect all = view.united(QRect(from, to).normalized()).adjusted(-3, -3, 3, 3);
    // Moves the corner of that area to (0, 0). In the first row the line starts at (-3000, -1234),
    // the corner is (-3003, -1237) and the shift is (3003, 1237). Both ends move by the same whole
    // pixels, so the slope and the rounding stay the same.
    const QPoint shift = -all.topLeft();

    QImage big = blank(all.width(), all.height());
    Canvas bigCanvas(big);
    bigCanvas.setPenWidth(width);
    bigCanvas.moveTo(from.x() + shift.x(), from.y() + shift.y());
    bigCanvas.lineTo(to.x() + shift.x(), to.y() + shift.y());

    QImage small = blank();
    Canvas canvas(small);
    canvas.setPenWidth(width);
    canvas.moveTo(from.x(), from.y());
    canvas.lineTo(to.x(), to.y());

    // Cuts out of the big image the part that corresponds to the small one. copy() puts its corner
    // at (0, 0) again, so both lists use the same coordinates.
    QCOMPARE(painted(small), painted(big.copy(view.translated(shift))));
}

void TestCanvas::hugeCoordinates_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<QPoint>>("expected");

    // clang-format off
    QTest::newRow("horizontal from a million left")             << QPoint(-1000000, 5) << QPoint(10, 5) << 1 << run({0, 5}, {1, 0}, 10);
    // The line runs upwards and stops one short of y 4, so of its million pixels the rows 5 to 19
    // are visible: 15.
    QTest::newRow("vertical up from a million below")           << QPoint(3, 1000000) << QPoint(3, 4) << 1 << run({3, 5}, {0, 1}, 15);
    // The distance from INT_MIN to INT_MAX is 4294967295, more than an int holds, so this row and
    // the others across the range fail if the line is computed with int differences.
    QTest::newRow("horizontal across the int range")            << QPoint(INT_MIN, 7) << QPoint(INT_MAX, 7) << 1 << run({0, 7}, {1, 0}, 20);
    QTest::newRow("diagonal across the int range")              << QPoint(INT_MIN, INT_MIN) << QPoint(INT_MAX, INT_MAX) << 1 << run({0, 0}, {1, 1}, 20);
    // Here the start lies inside the image and is painted, so x 0 to 12 makes 13 pixels.
    QTest::newRow("ending at the int minimum")                  << QPoint(12, 9) << QPoint(INT_MIN, 9) << 1 << run({0, 9}, {1, 0}, 13);
    // Row 20 is just below the image; the stamp covers rows 19 to 21, of which row 19 is visible.
    QTest::newRow("wide, along the bottom edge from far right") << QPoint(INT_MAX, 20) << QPoint(INT_MIN, 20) << 3 << run({0, 19}, {1, 0}, 20);
    // x + y is INT_MAX + INT_MIN + 20 = 19 all along the line, so it passes from (19, 0) to (0,
    // 19).
    QTest::newRow("anti-diagonal across the int range")         << QPoint(INT_MAX, INT_MIN + 20) << QPoint(INT_MIN + 20, INT_MAX) << 1 << run({19, 0}, {-1, 1}, 20);
    // clang-format on
}

void TestCanvas::hugeCoordinates()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, width);
    QFETCH(QList<QPoint>, expected);

    QImage image = blank();
    Canvas canvas(image);
    canvas.setPenWidth(width);
    canvas.moveTo(from.x(), from.y());
    canvas.lineTo(to.x(), to.y());
    QCOMPARE(painted(image), expected);
}

void TestCanvas::hugeSlantedLine()
{
    // Half a pixel across per row, from beyond the top to beyond the bottom
    // of the int range: it crosses the image from about (5, 0) to (15, 19).
    QImage image = blank();
    Canvas canvas(image);
    canvas.moveTo(-1073741819, INT_MIN);
    canvas.lineTo(1073741829, INT_MAX);
    const QList<QPoint> points = painted(image);
    // Together with the check that point i lies in row i, this proves one pixel in every row,
    // without gaps or doubles; painted() lists them from the top.
    QCOMPARE(points.size(), 20);
    for (int i = 0; i < points.size(); ++i) {
        QCOMPARE(points[i].y(), i);
        // x advances 2^31 over 2^32 - 1 rows. Row 0 comes after 2^31 rows, when x has moved by
        // about 2^30 + 0.25, and -1073741819 + 1073741824.25 = 5.25. The slope is so close to a
        // half that i / 2 is accurate enough over 20 rows.
        const double exact = 5.25 + i / 2.0; // the ideal line
        QVERIFY2(std::abs(points[i].x() - exact) <= 0.5 + 1e-6, qPrintable(QString::number(i)));
    }
}

// The lines end at 20, one beyond the last column or row, because the end point is not painted;
// ending at 19 would leave a gap at the edge. The expected counts are the pixels on the seed's
// side: below row 8 there are 11 rows of 20.
void TestCanvas::fillStopsAtLine_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QPoint>("seed");
    QTest::addColumn<int>("filled");

    // clang-format off
    QTest::newRow("horizontal line, seed below") << QPoint(0, 8) << QPoint(20, 8) << QPoint(5, 9) << 11 * 20;
    QTest::newRow("horizontal line, seed above") << QPoint(0, 8) << QPoint(20, 8) << QPoint(5, 7) << 8 * 20;
    // Column 12 is the line, so columns 13 to 19 are filled: 7 of 20 pixels each.
    QTest::newRow("vertical line")               << QPoint(12, 0) << QPoint(12, 20) << QPoint(15, 3) << 7 * 20;
    // A 4-connected step changes x - y by one, so it cannot jump over x == y.
    QTest::newRow("diagonal line")               << QPoint(0, 0) << QPoint(20, 20) << QPoint(15, 3) << 190;
    // The 20 pixels of the line split the other 380 into equal halves of 190. Its end lies outside
    // the image, so the corner pixel (0, 19) is painted as well.
    QTest::newRow("anti-diagonal line")          << QPoint(19, 0) << QPoint(-1, 20) << QPoint(2, 2) << 190;
    // The line's end point is not painted: the fill leaks through that gap.
    QTest::newRow("line ending one short")       << QPoint(0, 8) << QPoint(19, 8) << QPoint(5, 9) << 20 * 20 - 19;
    // clang-format on
}

void TestCanvas::fillStopsAtLine()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QPoint, seed);
    QFETCH(int, filled);

    QImage image = blank();
    Canvas canvas(image);
    // Drawn before the brush is set up; the fill then spreads from the seed over connected pixels
    // of the colour passed to it, white here, and the line stops it by having another colour.
    DrawSolidLine(canvas, from.x(), from.y(), to.x(), to.y());
    const QList<QPoint> line = painted(image);
    canvas.setBrushColor(kGrey);
    canvas.setBrushStyle(Canvas::BrushStyle::Solid);
    canvas.floodFillSurface(seed.x(), seed.y(), kWhite);
    QCOMPARE(countColor(image, kGrey), filled);
    // The fill must not have painted over the line: as many black pixels as before it.
    QCOMPARE(countColor(image, kBlack), line.size());
    QCOMPARE(image.pixel(seed), kGrey);
}

void TestCanvas::fillPaintsNothing_data()
{
    QTest::addColumn<QPoint>("seed");
    QTest::addColumn<int>("brush");

    const int solid = int(Canvas::BrushStyle::Solid);
    // The pixel under this seed is black, not the surface colour, so there is no region to fill.
    QTest::newRow("seed on the line") << QPoint(5, 8) << solid;
    QTest::newRow("seed left of the image") << QPoint(-1, 3) << solid;
    QTest::newRow("seed below the image") << QPoint(3, 20) << solid;
    QTest::newRow("clear brush") << QPoint(3, 3) << int(Canvas::BrushStyle::Clear);
}

void TestCanvas::fillPaintsNothing()
{
    QFETCH(QPoint, seed);
    QFETCH(int, brush);

    QImage image = blank();
    Canvas canvas(image);
    DrawSolidLine(canvas, 0, 8, 20, 8);
    // copy() gives the snapshot its own pixels, so what the canvas paints into image later does
    // not show up in it.
    const QImage before = image.copy();
    canvas.setBrushColor(kGrey);
    canvas.setBrushStyle(Canvas::BrushStyle(brush));
    canvas.floodFillSurface(seed.x(), seed.y(), kWhite);
    QCOMPARE(image, before);
}

void TestCanvas::hatchAnchoredAtOrigin_data()
{
    QTest::addColumn<QPoint>("seed");
    QTest::addColumn<QRect>("region");

    QTest::newRow("whole image") << QPoint(0, 0) << QRect(0, 0, 20, 20);
    // The phase follows the bitmap, not the seed nor the region's corner.
    QTest::newRow("band away from the origin") << QPoint(13, 7) << QRect(0, 4, 20, 5);
}

void TestCanvas::hatchAnchoredAtOrigin()
{
    QFETCH(QPoint, seed);
    QFETCH(QRect, region);

    QImage image = blank();
    Canvas canvas(image);
    // A border is drawn only on a side where the region stops short of the image edge; for the
    // whole image neither is drawn.
    if (region.top() > 0)
        DrawSolidLine(canvas, 0, region.top() - 1, 20, region.top() - 1);
    if (region.bottom() < 19)
        DrawSolidLine(canvas, 0, region.bottom() + 1, 20, region.bottom() + 1);
    const QImage before = image.copy();
    canvas.setBrushColor(kBlack);
    canvas.setBrushStyle(Canvas::BrushStyle::FDiagonal);
    canvas.floodFillSurface(seed.x(), seed.y(), kWhite);

    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            // The hatch lines run down to the right through the pixels where x - y is a multiple
            // of 8: (4, 4), (12, 4) and (0, 8), for example. In C++ the remainder of a negative
            // number is negative; adding 8 brings it into 0 to 7, so -5 at (0, 5) becomes 3.
            const bool line = region.contains(x, y) && ((x - y) % 8 + 8) % 8 == 0;
            // Between its lines the hatch is transparent: those pixels, like those outside the
            // region, keep what they had before the fill.
            const QRgb want = line ? kBlack : before.pixel(x, y);
            if (image.pixel(x, y) != want)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2)").arg(x).arg(y)));
        }
    }
}

void TestCanvas::fillWithSurfaceColourTerminates_data()
{
    QTest::addColumn<int>("brush");
    QTest::addColumn<QRgb>("color");

    QTest::newRow("hatch in the surface colour") << int(Canvas::BrushStyle::FDiagonal) << kWhite;
    QTest::newRow("solid in the surface colour") << int(Canvas::BrushStyle::Solid) << kWhite;
}

void TestCanvas::fillWithSurfaceColourTerminates()
{
    QFETCH(int, brush);
    QFETCH(QRgb, color);

    // Every painted pixel keeps the surface colour; only the bookkeeping of
    // visited pixels ends the fill.
    QImage image = blank(300, 200);
    Canvas canvas(image);
    canvas.setBrushStyle(Canvas::BrushStyle(brush));
    canvas.setBrushColor(color);
    // The real check is that this call returns. A fill that knew finished pixels by their changed
    // colour would find the same ones to fill again and again.
    canvas.floodFillSurface(150, 100, kWhite);
    QCOMPARE(countColor(image, kWhite), 300 * 200);
}

void TestCanvas::fillMatchesReference_data()
{
    QTest::addColumn<int>("blocked"); // percent of black pixels; -1 spiral, -2 wall
    QTest::addColumn<int>("brush");

    const int solid = int(Canvas::BrushStyle::Solid);
    const int hatch = int(Canvas::BrushStyle::FDiagonal);
    // Near the percolation threshold the region has many dead ends, overhangs
    // and pockets that are only reachable by going back up or down.
    QTest::newRow("wall with a gap just above the seed") << -2 << solid;
    QTest::newRow("spiral corridor, solid") << -1 << solid;
    QTest::newRow("spiral corridor, hatch") << -1 << hatch;
    QTest::newRow("scattered dots, solid") << 20 << solid;
    QTest::newRow("dense dots, solid") << 38 << solid;
    QTest::newRow("dense dots, hatch") << 38 << hatch;
}

void TestCanvas::fillMatchesReference()
{
    QFETCH(int, blocked);
    QFETCH(int, brush);

    const int size = 48;
    QImage image = blank(size, size);
    Canvas canvas(image);
    if (blocked == -2) {
        // The two lines come from either side and both end at (24, 23), which neither paints. That
        // leaves a gap of one pixel straight above the seed (24, 24), the only way to the upper
        // half.
        DrawSolidLine(canvas, 0, size / 2 - 1, size / 2, size / 2 - 1);
        DrawSolidLine(canvas, size - 1, size / 2 - 1, size / 2, size / 2 - 1);
    } else if (blocked < 0) {
        // Walls winding inwards, with a one-pixel corridor between them.
        int l = 0, t = 0, r = size - 1, b = size - 1;
        DrawSolidLine(canvas, l, b, l, t);
        while (r - l > 3 && b - t > 3) {
            // Each wall starts at the point where the one before it ended unpainted, so the
            // corners close. In the first round the last wall climbs column 2 and stops short of
            // (2, 2), where the next round's top wall begins; column 1 stays free as the corridor.
            DrawSolidLine(canvas, l, t, r, t);
            DrawSolidLine(canvas, r, t, r, b);
            DrawSolidLine(canvas, r, b, l + 2, b);
            DrawSolidLine(canvas, l + 2, b, l + 2, t + 2);
            l += 2;
            t += 2;
            r -= 2;
            b -= 2;
        }
    } else {
        // Seeded with a fixed number derived from the percentage, so the dots are the same in
        // every run and a failure can be repeated. bounded(100) gives 0 to 99, so a value below 20
        // comes up for about 20 pixels in 100.
        QRandomGenerator random(quint32(blocked) * 7919u);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (int(random.bounded(100)) < blocked)
                    image.setPixel(x, y, kBlack);
    }
    const QPoint seed(size / 2, size / 2);
    // A random dot may have landed on the seed, and from a black seed the fill would paint
    // nothing.
    image.setPixel(seed, kWhite);

    // The 4-connected white region, found breadth first.
    QImage expected = image.copy();
    QList<bool> inRegion(size * size, false);
    QQueue<QPoint> queue;
    queue.enqueue(seed);
    // A pixel is marked when it enters the queue, not when it leaves it. Otherwise several
    // neighbours could add the same pixel and regionSize would count it more than once.
    inRegion[seed.y() * size + seed.x()] = true;
    int regionSize = 0;
    while (!queue.isEmpty()) {
        const QPoint p = queue.dequeue();
        ++regionSize;
        // The pixels between the hatch lines are not painted, yet the search goes on through them:
        // the region is decided by the surface colour, not by what the brush paints.
        const bool line = ((p.x() - p.y()) % 8 + 8) % 8 == 0;
        if (brush == int(Canvas::BrushStyle::Solid) || line)
            expected.setPixel(p, kGrey);
        for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint q = p + d;
            if (q.x() < 0 || q.y() < 0 || q.x() >= size || q.y() >= size)
                continue;
            // Looks at image, which is not filled until after this search, and not at expected,
            // whose colours change as the search goes on.
            if (inRegion[q.y() * size + q.x()] || image.pixel(q) != kWhite)
                continue;
            inRegion[q.y() * size + q.x()] = true;
            queue.enqueue(q);
        }
    }
    QVERIFY2(regionSize > 200, "the fixture should give the fill some work");

    canvas.setBrushColor(kGrey);
    canvas.setBrushStyle(Canvas::BrushStyle(brush));
    canvas.floodFillSurface(seed.x(), seed.y(), kWhite);
    // With grey as the background, painted() lists the pixels that are not grey; equal lists mean
    // that the fill turned exactly the same pixels grey as the search did.
    QCOMPARE(painted(image, kGrey), painted(expected, kGrey));
}

void TestCanvas::markerIsRoundAndSymmetric()
{
    QImage image = blank(30, 30);
    Canvas canvas(image);
    canvas.setPenColor(kBlack);
    canvas.setBrushColor(kBlack);
    DrawMarker(canvas, 15, 15);

    // 12 pixels of the square (x - 6 .. x + 5) plus one on either side from the
    // 3-pixel pen: x - 7 .. x + 6, as the legend's 14-pixel dot.
    const QList<QPoint> dot = painted(image);
    QRect box;
    // box starts as a null rectangle, and uniting that with another gives the other one, so the
    // first pixel sets the box and the rest widen it.
    for (const QPoint &p : dot)
        box |= QRect(p, QSize(1, 1));
    QCOMPARE(box, QRect(8, 8, 14, 14));

    for (const QPoint &p : dot) {
        // Mirrored about the centre of the box both ways, and about its diagonal.
        QCOMPARE(image.pixel(29 - p.x(), p.y()), kBlack);
        QCOMPARE(image.pixel(p.x(), 29 - p.y()), kBlack);
        QCOMPARE(image.pixel(p.y(), p.x()), kBlack);
    }
    for (int y = box.top(); y <= box.bottom(); ++y) {
        int first = -1, last = -1;
        for (int x = box.left(); x <= box.right(); ++x) {
            if (image.pixel(x, y) == kBlack) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        // Between the first and the last black pixel of a row there must be as many black pixels
        // as columns; a white one in between makes the count smaller.
        QVERIFY2(last - first + 1 == countColor(image.copy(0, y, 30, 1), kBlack),
                 "a row of the dot has a hole");
    }
    // Round, not square: the corners stay clear, the middle reaches the box.
    QCOMPARE(image.pixel(8, 8), kWhite);
    QCOMPARE(image.pixel(9, 9), kWhite);
    QCOMPARE(image.pixel(8, 14), kBlack);
    QCOMPARE(image.pixel(14, 8), kBlack);
    // A disc 14 pixels wide has an area of about 154 (pi times 7 squared), while the full square
    // would have 196. The range leaves room for the rounding at the rim.
    QVERIFY(dot.size() > 130 && dot.size() < 170);
}

// DrawMarker uses the brush style it finds and sets it to solid only afterwards, so the style set
// by a caller holds for a single marker. The second marker here is therefore filled, with the grey
// set at the start.
void TestCanvas::markerSetsBrushAfterDrawing()
{
    QImage image = blank(30, 30);
    Canvas canvas(image);
    canvas.setPenColor(kBlack);
    canvas.setBrushColor(kGrey);
    canvas.setBrushStyle(Canvas::BrushStyle::Clear);
    DrawMarker(canvas, 15, 15);
    // The clear brush still held for this marker: a ring round a white centre.
    QCOMPARE(image.pixel(15, 15), kWhite);
    QCOMPARE(image.pixel(8, 14), kBlack);
    QCOMPARE(countColor(image, kGrey), 0);
    QCOMPARE(canvas.brushStyle(), Canvas::BrushStyle::Solid);

    canvas.setPenColor(kGrey);
    DrawMarker(canvas, 15, 15);
    QCOMPARE(image.pixel(15, 15), kGrey);
}

void TestCanvas::canvasStateLeftBehind_data()
{
    QTest::addColumn<QString>("primitive");
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<QPoint>("penPos");
    QTest::addColumn<int>("thickness");

    // Each runs after a marker. The thickness is counted down one column:
    // x 16 crosses only the shaft; for the arrowhead alone x 25 crosses both
    // strokes, which are 3-wide stamps on slanted lines (1 pixel each when thin).
    // clang-format off
    QTest::newRow("DrawLine keeps the marker's pen")      << "DrawLine" << 3 << QPoint(30, 20) << 3;
    QTest::newRow("DrawSolidLine")                        << "DrawSolidLine" << 1 << QPoint(30, 20) << 1;
    // The last stroke drawn is the second barb of the head at (30, 20), and the pen stays at its
    // end: 10 back and 3 to the side, (20, 17). The heads cover x 2 to 12 and 20 to 30, so column
    // 16 meets the shaft alone.
    QTest::newRow("DrawDimensionLine")                    << "DrawDimensionLine" << 1 << QPoint(20, 17) << 1;
    QTest::newRow("DrawArrowHead keeps the marker's pen") << "DrawArrowHead" << 3 << QPoint(20, 17) << 7;
    // clang-format on
}

void TestCanvas::canvasStateLeftBehind()
{
    QFETCH(QString, primitive);
    QFETCH(int, penWidth);
    QFETCH(QPoint, penPos);
    QFETCH(int, thickness);

    QImage image = blank(40, 40);
    Canvas canvas(image);
    canvas.setPenColor(kBlack);
    canvas.setBrushColor(kGrey);
    DrawMarker(canvas, 5, 5);
    QCOMPARE(canvas.penPos(), QPoint(0, 0)); // a marker draws no line
    // Wipes the marker's pixels but not the pen and brush settings it left, as those belong to the
    // canvas and are what the next call starts from.
    image.fill(kWhite);

    if (primitive == "DrawLine")
        DrawLine(canvas, 2, 20, 30, 20);
    else if (primitive == "DrawSolidLine")
        DrawSolidLine(canvas, 2, 20, 30, 20);
    else if (primitive == "DrawDimensionLine")
        DrawDimensionLine(canvas, 2, 20, 30, 20, true);
    else
        DrawArrowHead(canvas, 30, 20, 2, 20);

    QCOMPARE(canvas.penWidth(), penWidth);
    QCOMPARE(canvas.penStyle(), Canvas::PenStyle::Solid);
    QCOMPARE(canvas.brushStyle(), Canvas::BrushStyle::Solid);
    QCOMPARE(canvas.penColor(), kBlack);
    QCOMPARE(canvas.brushColor(), kGrey);
    QCOMPARE(canvas.penPos(), penPos);

    // At x 24 to 26 the barbs run 1 or 2 rows away from row 20. The 3x3 stamps there reach rows 17
    // to 20 for one barb and 20 to 23 for the other; row 20 is shared, so column 25 has 7 black
    // pixels.
    const int probeX = primitive == "DrawArrowHead" ? 25 : 16;
    int column = 0;
    for (int y = 0; y < 40; ++y)
        column += image.pixel(probeX, y) == kBlack;
    QCOMPARE(column, thickness);
}

// A tie goes to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Converting a double outside
// the int range is undefined in C++, so the last four rows pin down the result for values that
// must be caught before the conversion.
void TestCanvas::roundPixel_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");

    QTest::newRow("2.5 to even 2") << 2.5 << 2;
    QTest::newRow("3.5 to even 4") << 3.5 << 4;
    QTest::newRow("-2.5 to even -2") << -2.5 << -2;
    QTest::newRow("-3.5 to even -4") << -3.5 << -4;
    QTest::newRow("just below a half") << 2.4999999 << 2;
    QTest::newRow("just above a half") << 2.5000001 << 3;
    QTest::newRow("464.5 to 464") << 464.5 << 464;
    QTest::newRow("beyond int, saturated") << 1e12 << INT_MAX;
    QTest::newRow("below int, saturated") << -1e12 << INT_MIN;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << INT_MAX;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0;
}

void TestCanvas::roundPixel()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(Canvas::roundPixel(value), expected);
}

// With u the unit vector from the tip towards the other point, the base lies 10 along u from the
// tip, and the barbs lie 3 to either side of it: barb 1 at base + 3 * (u.y, -u.x), barb 2
// opposite. For u = (0, 1) and tip (15, 5) that is (18, 15) and (12, 15).
void TestCanvas::arrowHeadBarbs_data()
{
    QTest::addColumn<QPoint>("tip");
    QTest::addColumn<QPoint>("toward");
    QTest::addColumn<QPoint>("barb1");
    QTest::addColumn<QPoint>("barb2");

    // clang-format off
    QTest::newRow("vertical, opening down")              << QPoint(15, 5) << QPoint(15, 28) << QPoint(18, 15) << QPoint(12, 15);
    QTest::newRow("vertical, opening up")                << QPoint(15, 25) << QPoint(15, 2) << QPoint(12, 15) << QPoint(18, 15);
    QTest::newRow("horizontal, opening right")           << QPoint(3, 12) << QPoint(28, 12) << QPoint(13, 9) << QPoint(13, 15);
    QTest::newRow("horizontal, opening left")            << QPoint(27, 12) << QPoint(1, 12) << QPoint(17, 15) << QPoint(17, 9);
    // u = (0.6, 0.8): base (11, 13), barbs (13.4, 11.2) and (8.6, 14.8).
    QTest::newRow("slanted 3-4-5")                       << QPoint(5, 5) << QPoint(8, 9) << QPoint(13, 11) << QPoint(9, 15);
    // The other point gives the direction only. It is 2 away, yet the barbs still reach 10 back
    // from the tip.
    QTest::newRow("toward a point closer than the base") << QPoint(10, 10) << QPoint(10, 12) << QPoint(13, 20) << QPoint(7, 20);
    // clang-format on
}

void TestCanvas::arrowHeadBarbs()
{
    QFETCH(QPoint, tip);
    QFETCH(QPoint, toward);
    QFETCH(QPoint, barb1);
    QFETCH(QPoint, barb2);

    QImage image = blank(30, 30);
    Canvas canvas(image);
    DrawArrowHead(canvas, tip.x(), tip.y(), toward.x(), toward.y());
    // Barb 1 is drawn first and barb 2 second; the pen position shows the order, which the pixels
    // alone would not.
    QCOMPARE(canvas.penPos(), barb2);

    QImage expected = blank(30, 30);
    Canvas reference(expected);
    // Both strokes must start at the tip, as in the head itself: the direction decides which end
    // stays unpainted and which way a half step rounds.
    DrawLine(reference, tip.x(), tip.y(), barb1.x(), barb1.y());
    DrawLine(reference, tip.x(), tip.y(), barb2.x(), barb2.y());
    QCOMPARE(painted(image), painted(expected));
}

void TestCanvas::dimensionLineHeads_data()
{
    QTest::addColumn<QPoint>("a");
    QTest::addColumn<QPoint>("b");
    QTest::addColumn<bool>("bothEnds");
    QTest::addColumn<QList<QPoint>>("barbs"); // tip, barb 1, barb 2 per head

    // clang-format off
    QTest::newRow("horizontal, both ends")                       << QPoint(2, 15) << QPoint(27, 15) << true << QList<QPoint>{{2, 15}, {12, 12}, {12, 18}, {27, 15}, {17, 18}, {17, 12}};
    QTest::newRow("vertical leader, one head at the second point") << QPoint(15, 1) << QPoint(15, 26) << false << QList<QPoint>{{15, 26}, {12, 16}, {18, 16}};
    QTest::newRow("upward, one head")                            << QPoint(6, 28) << QPoint(6, 3) << false << QList<QPoint>{{6, 3}, {9, 13}, {3, 13}};
    // clang-format on
}

void TestCanvas::dimensionLineHeads()
{
    QFETCH(QPoint, a);
    QFETCH(QPoint, b);
    QFETCH(bool, bothEnds);
    QFETCH(QList<QPoint>, barbs);

    QImage image = blank(30, 30);
    Canvas canvas(image);
    // A width other than the expected 1, so that the check below proves that DrawDimensionLine
    // sets the width itself. The reference canvas draws with its initial pen.
    canvas.setPenWidth(3);
    DrawDimensionLine(canvas, a.x(), a.y(), b.x(), b.y(), bothEnds);
    QCOMPARE(canvas.penWidth(), 1);
    QCOMPARE(canvas.penPos(), barbs.last());

    QImage expected = blank(30, 30);
    Canvas reference(expected);
    DrawLine(reference, a.x(), a.y(), b.x(), b.y());
    // Steps from head to head: each takes three entries, the tip and its two barbs, so a list's
    // length must be a multiple of 3.
    for (int i = 0; i < barbs.size(); i += 3) {
        DrawLine(reference, barbs[i].x(), barbs[i].y(), barbs[i + 1].x(), barbs[i + 1].y());
        DrawLine(reference, barbs[i].x(), barbs[i].y(), barbs[i + 2].x(), barbs[i + 2].y());
    }
    QCOMPARE(painted(image), painted(expected));
}

void TestCanvas::zeroLengthDrawsNothing()
{
    QImage image = blank();
    Canvas canvas(image);
    canvas.moveTo(1, 1);
    DrawArrowHead(canvas, 10, 10, 10, 10);
    // From a point to itself there is no direction to open the head in, so the call leaves even
    // the pen where it was.
    QCOMPARE(canvas.penPos(), QPoint(1, 1));
    DrawDimensionLine(canvas, 7, 4, 7, 4, true);
    QCOMPARE(painted(image), QList<QPoint>{});

    // Far-away points must neither wrap round nor reach the bitmap.
    DrawArrowHead(canvas, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    DrawArrowHead(canvas, INT_MAX, 0, INT_MIN, 0);
    // A marker reaches 7 pixels back and 6 forward from its centre, so at INT_MAX and INT_MIN its
    // edges lie beyond the int range; wrapped round, they would land on the other side of it.
    DrawMarker(canvas, INT_MAX, INT_MIN);
    DrawMarker(canvas, INT_MIN, INT_MAX);
    QCOMPARE(painted(image), QList<QPoint>{});
}

// Starts a QCoreApplication instead of a GUI application: painting into a QImage needs no window
// and no display.
QTEST_GUILESS_MAIN(TestCanvas)
#include "tst_canvas.moc"
