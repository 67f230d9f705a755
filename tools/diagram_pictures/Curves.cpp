/*
 * Turns a few knots into lists of points: curves through the knots that stay between neighbouring
 * knot values, and Bézier cubics sampled at even parameter steps. For knot curves, slopes come
 * from the whole list first, then each point is evaluated on its own piece. At least two knots are
 * needed, with x strictly increasing, because the slopes divide by the x gaps.
 */
#include "Curves.h"

#include <algorithm>
#include <cmath>

namespace {

// Fritsch–Carlson slopes: zero where the data turn, limited elsewhere so the
// cubic pieces stay within their knots.
QList<double> monotoneSlopes(const QList<QPointF> &k)
{
    const qsizetype n = k.size();
    QList<double> secant(n - 1);
    for (qsizetype i = 0; i + 1 < n; ++i)
        secant[i] = (k[i + 1].y() - k[i].y()) / (k[i + 1].x() - k[i].x());
    QList<double> m(n, 0.0);
    m[0] = secant[0];
    m[n - 1] = secant[n - 2];
    for (qsizetype i = 1; i + 1 < n; ++i) {
        if (secant[i - 1] * secant[i] > 0) {
            const double h0 = k[i].x() - k[i - 1].x();
            const double h1 = k[i + 1].x() - k[i].x();
            const double w0 = 2 * h1 + h0;
            const double w1 = h1 + 2 * h0;
            // Weighted harmonic mean, which leans towards the flatter side: with equal gaps of 1,
            // secants 1 and 3 give 6 / (3 + 1) = 1.5, not 2.
            m[i] = (w0 + w1) / (w0 / secant[i - 1] + w1 / secant[i]);
        }
    }
    // A turning end knot would otherwise overshoot its flat neighbour.
    if (n > 2 && secant[0] * secant[1] <= 0)
        m[0] = 0;
    if (n > 2 && secant[n - 2] * secant[n - 3] <= 0)
        m[n - 1] = 0;
    return m;
}

double evaluate(const QList<QPointF> &k, const QList<double> &m, double x)
{
    qsizetype i = 0;
    while (i + 2 < k.size() && x > k[i + 1].x())
        ++i;
    const double h = k[i + 1].x() - k[i].x();
    // Clamping holds the curve at the end knot's y for x outside the knots.
    const double t = std::clamp((x - k[i].x()) / h, 0.0, 1.0);
    const double t2 = t * t;
    const double t3 = t2 * t;
    // Slopes are per unit of x but t runs from 0 to 1, hence the factor h.
    return (2 * t3 - 3 * t2 + 1) * k[i].y() + (t3 - 2 * t2 + t) * h * m[i] +
           (-2 * t3 + 3 * t2) * k[i + 1].y() + (t3 - t2) * h * m[i + 1];
}

} // namespace

QList<QPointF> monotoneCurve(const QList<QPointF> &knots, double step)
{
    const QList<double> m = monotoneSlopes(knots);
    const double x0 = knots.first().x();
    const double x1 = knots.last().x();
    // Rounding up keeps the spacing within step: a range of 10 with step 3 gives 4 pieces of 2.5.
    const int count = std::max(1, int(std::ceil((x1 - x0) / step)));
    QList<QPointF> points;
    points.reserve(count + 1);
    for (int i = 0; i <= count; ++i) {
        const double x = i == count ? x1 : x0 + (x1 - x0) * i / count;
        points.append(QPointF(x, evaluate(knots, m, x)));
    }
    return points;
}

double monotoneCurveAt(const QList<QPointF> &knots, double x)
{
    return evaluate(knots, monotoneSlopes(knots), x);
}

// Knots carry the row as x; swapping afterwards allows curves that double back in x.
QList<QPointF> monotoneCurveByRow(const QList<QPointF> &rowKnots, double step)
{
    QList<QPointF> points = monotoneCurve(rowKnots, step);
    for (QPointF &p : points)
        p = QPointF(p.y(), p.x());
    return points;
}

QList<QPointF> cubicCurve(QPointF p0, QPointF c1, QPointF c2, QPointF p3, int segments)
{
    QList<QPointF> points;
    for (int i = 0; i <= segments; ++i) {
        // Needs segments of at least 1; both end points are included.
        const double t = double(i) / segments;
        const double u = 1 - t;
        points.append(u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p3);
    }
    return points;
}

QList<QPointF> shifted(const QList<QPointF> &points, double dx, double dy)
{
    QList<QPointF> out = points;
    for (QPointF &p : out)
        p += QPointF(dx, dy);
    return out;
}
