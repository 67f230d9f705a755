#pragma once

#include <QList>
#include <QPointF>

// Smooth curves as dense polylines, in pixel coordinates (y downwards).

// A curve through the knots (sorted by x) that never overshoots them: a flat
// stretch of equal knots stays flat and every knot between a rise and a fall
// is an extremum. Sampled from knots.first().x() to knots.last().x().
QList<QPointF> monotoneCurve(const QList<QPointF> &knots, double step = 0.25);

// The value at x of the same curve.
double monotoneCurveAt(const QList<QPointF> &knots, double x);

// The same curve with x and y swapped: the knots give x by row (as (row, x)
// pairs) and the points come back as (x, row).
QList<QPointF> monotoneCurveByRow(const QList<QPointF> &rowKnots, double step = 0.25);

// A cubic Bézier curve from p0 to p3 that leaves towards c1 and arrives from c2.
QList<QPointF> cubicCurve(QPointF p0, QPointF c1, QPointF c2, QPointF p3, int segments = 32);

// Every point of the polyline shifted by (dx, dy).
QList<QPointF> shifted(const QList<QPointF> &points, double dx, double dy);
