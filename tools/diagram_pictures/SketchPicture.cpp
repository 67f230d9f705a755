#include "SketchPicture.h"

#include "Curves.h"
#include "PixelMask.h"

namespace {

constexpr int Width = 1200;
constexpr int Height = 650;
constexpr double Pen = 1.5;    // half the outline width
constexpr int EndFace = 264;   // middle column of both right edges
constexpr int BottomRow = 628; // middle row of the lower block's bottom edge
// The upper block's bottom edge and the lower block's top edge repeat the
// upper block's top edge this many rows lower.
constexpr int BottomShift = 82;
constexpr int LowerShift = 116;

// The break line, middle of the stroke: two crests with a flat trough
// between them. The trough stays on row 31 so that the lower block's copy
// leaves row 149 free at the columns where the diagram seeds its fills.
const QList<QPointF> BreakKnots = {
    {115, 34}, {125, 25.5}, {135, 22},   {145, 23}, {155, 26}, {165, 29.5}, {175, 31},
    {195, 31}, {205, 29},   {220, 23.5}, {240, 21}, {250, 24}, {257, 32},
};
// Where the right edges start, below the bend from the break line.
constexpr double RightEdgeTop = 39;

// Columns 126..258 of the two top edges must match pixel for pixel, so the
// part they share is drawn once and stamped twice. A pen of radius 1.5 never
// reaches column 126 from a point left of 124.5, so each block's own left
// end stops at 124.4 and its own right part keeps right of column 259.5.
constexpr double SharedFrom = 124.4;

QList<QPointF> sharedTopEdge()
{
    QList<QPointF> edge;
    for (const QPointF &p : monotoneCurve(BreakKnots))
        if (p.x() >= SharedFrom)
            edge.append(p);
    edge.prepend(QPointF(SharedFrom, monotoneCurveAt(BreakKnots, SharedFrom)));
    // Bend down into the vertical right edge, leaving along the break line.
    const QPointF end = BreakKnots.last();
    const double slope = (end.y() - BreakKnots[BreakKnots.size() - 2].y()) /
                         (end.x() - BreakKnots[BreakKnots.size() - 2].x());
    edge.append(cubicCurve(end, end + QPointF(2.5, 2.5 * slope), QPointF(EndFace, RightEdgeTop - 3),
                           QPointF(EndFace, RightEdgeTop)));
    return edge;
}

void drawCentreLine(PixelMask &mask)
{
    // Dashes and dots on rows 69..70, 7-pixel gaps between them.
    const int runs[][2] = {{103, 138}, {146, 147}, {155, 181}, {189, 190},
                           {198, 224}, {232, 233}, {241, 278}};
    for (const auto &run : runs)
        mask.fillRect(run[0], 69, run[1], 70);
}

void drawUpperBlock(PixelMask &mask)
{
    // Left end of the top edge, down to the left edge.
    QList<QPointF> leftEnd;
    for (const QPointF &p : monotoneCurve(BreakKnots))
        if (p.x() <= SharedFrom)
            leftEnd.append(p);
    leftEnd.append(QPointF(SharedFrom, monotoneCurveAt(BreakKnots, SharedFrom)));
    mask.stroke(leftEnd, Pen);

    QList<QPointF> leftEdge = {QPointF(115, 34)};
    leftEdge.append(monotoneCurveByRow({{40, 114}, {60, 118}, {75, 121}, {90, 123}, {106, 124}}));
    mask.stroke(leftEdge, Pen);

    mask.stroke({QPointF(EndFace, RightEdgeTop), QPointF(EndFace, 102)}, Pen);

    // The bottom edge repeats the break line up to its right crest, then
    // bends up into the right edge so that it stays clear of the gap.
    QList<QPointF> bottom = {QPointF(124, 106)};
    for (const QPointF &p : monotoneCurve(BreakKnots))
        if (p.x() >= 125 && p.x() <= 240)
            bottom.append(p + QPointF(0, BottomShift));
    bottom.append(cubicCurve(QPointF(240, 21 + BottomShift), QPointF(254, 21 + BottomShift),
                             QPointF(EndFace, 104.5), QPointF(EndFace, 102)));
    mask.stroke(bottom, Pen);
}

void drawLowerBlock(PixelMask &mask)
{
    const double joinRow = monotoneCurveAt(BreakKnots, SharedFrom) + LowerShift;
    // Middle of the stroke by row: it bulges out twice and in once.
    // clang-format off
    QList<QPointF> leftEdge = monotoneCurveByRow({
        {joinRow, SharedFrom},
        {150, 122}, {170, 119}, {190, 112}, {210, 106}, {230, 103}, {250, 102}, {270, 102},
        {290, 103}, {310, 106}, {330, 112}, {350, 119}, {370, 122}, {390, 124}, {410, 124},
        {430, 123}, {450, 121}, {470, 116}, {490, 108}, {510, 104}, {530, 103}, {550, 102},
        {570, 103}, {590, 105}, {610, 109}, {620, 114}, {626, 123},
    });
    // clang-format on
    // Rounded corner into the bottom edge.
    leftEdge.append({QPointF(125.5, 627), QPointF(129, BottomRow), QPointF(EndFace, BottomRow),
                     QPointF(EndFace, RightEdgeTop + LowerShift)});
    mask.stroke(leftEdge, Pen);
}

} // namespace

QImage drawSketch()
{
    PixelMask lines(Width, Height);
    drawCentreLine(lines);

    PixelMask topEdge(Width, Height);
    topEdge.stroke(sharedTopEdge(), Pen);
    lines.add(topEdge);
    lines.add(topEdge, 0, LowerShift);

    drawUpperBlock(lines);
    drawLowerBlock(lines);

    QImage image(Width, Height, QImage::Format_RGB888);
    image.fill(Qt::white);
    lines.paint(image, qRgb(0, 0, 0));
    return image;
}
