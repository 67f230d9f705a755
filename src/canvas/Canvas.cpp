#include "canvas/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace {

using i64 = std::int64_t;
__extension__ typedef __int128 i128; // products of two 33-bit extents

// Format_RGB32 keeps 0xff in the unused byte; colours are compared without it.
constexpr QRgb kOpaque = 0xff000000u;
constexpr QRgb kRgbMask = 0x00ffffffu;

bool hatchPixel(i64 x, i64 y)
{
    // Forward diagonal: lines through (0, 0), (1, 1), ... every 8 pixels,
    // anchored at the bitmap's origin.
    return ((x - y) & 7) == 0;
}

// A thin line as its steps along the major axis (the one with the larger
// extent; x on a tie). Step k, 0 <= k < n, lies at major0 + k * sMajor, and
// its minor coordinate is minor0 + sMinor * floor(k * m / n + 1/2): the exact
// line rounded to the nearest pixel, a half going away from the start. So
// horizontal, vertical and 45-degree lines are exact, and the pixel of step k
// depends on k alone, which lets a clipped line keep exactly its pixels.
struct ThinLine
{
    bool xMajor = true;
    i64 major0 = 0;
    i64 minor0 = 0;
    int sMajor = 1;
    int sMinor = 1;
    i64 n = 0;
    i64 m = 0;

    i64 offset(i64 k) const { return i64((2 * i128(k) * m + n) / (2 * i128(n))); }
};

// The steps [ka, kb] whose pixel lies in the rectangle (in major/minor
// terms). The minor offset never decreases with k, so both ends are found by
// bisection instead of walking the off-image part of a long line.
bool clipSteps(const ThinLine &l, i64 majLo, i64 majHi, i64 minLo, i64 minHi, i64 &ka, i64 &kb)
{
    i64 lo = l.sMajor > 0 ? majLo - l.major0 : l.major0 - majHi;
    i64 hi = l.sMajor > 0 ? majHi - l.major0 : l.major0 - majLo;
    lo = std::max<i64>(lo, 0);
    hi = std::min<i64>(hi, l.n - 1);
    if (lo > hi)
        return false;
    const i64 offLo = l.sMinor > 0 ? minLo - l.minor0 : l.minor0 - minHi;
    const i64 offHi = l.sMinor > 0 ? minHi - l.minor0 : l.minor0 - minLo;
    if (l.offset(hi) < offLo || l.offset(lo) > offHi)
        return false;
    i64 a = lo;
    i64 b = hi;
    while (a < b) {
        const i64 mid = a + (b - a) / 2;
        if (l.offset(mid) >= offLo)
            b = mid;
        else
            a = mid + 1;
    }
    ka = a;
    b = hi;
    while (a < b) {
        const i64 mid = a + (b - a + 1) / 2;
        if (l.offset(mid) <= offHi)
            a = mid;
        else
            b = mid - 1;
    }
    kb = a;
    return ka <= kb;
}

// The largest u <= limit with the parity of `parity`, or -1 when there is none.
// Works on doubled coordinates, where pixel centres are odd or even numbers.
i64 largestWithParity(double limit, i64 parity)
{
    if (!(limit >= 0))
        return -1;
    i64 u = i64(std::floor(limit));
    if (((u - parity) & 1) != 0)
        --u;
    return u;
}

} // namespace

Canvas::Canvas(QImage &image) : m_image(image)
{
    if (!m_image.isNull() && m_image.format() != QImage::Format_RGB32)
        m_image.convertTo(QImage::Format_RGB32);
}

void Canvas::moveTo(int x, int y)
{
    m_pos = QPoint(x, y);
}

void Canvas::lineTo(int x, int y)
{
    const QPoint from = m_pos;
    m_pos = QPoint(x, y);
    if (m_image.isNull())
        return;

    const i64 dx = i64(x) - from.x();
    const i64 dy = i64(y) - from.y();
    ThinLine l;
    l.xMajor = std::abs(dx) >= std::abs(dy);
    const i64 dMajor = l.xMajor ? dx : dy;
    const i64 dMinor = l.xMajor ? dy : dx;
    l.major0 = l.xMajor ? from.x() : from.y();
    l.minor0 = l.xMajor ? from.y() : from.x();
    l.sMajor = dMajor < 0 ? -1 : 1;
    l.sMinor = dMinor < 0 ? -1 : 1;
    l.n = std::abs(dMajor); // the end point itself is step n: never painted
    l.m = std::abs(dMinor);
    if (l.n == 0)
        return;

    // A wide pen stamps a w x w square on each pixel of the thin line; a pixel
    // just off the image still matters when its stamp reaches in.
    const int w = m_penWidth;
    const int sLo = -((w - 1) / 2);
    const int sHi = sLo + w - 1;
    const i64 width = m_image.width();
    const i64 height = m_image.height();
    const i64 xLo = -sHi, xHi = width - 1 - sLo;
    const i64 yLo = -sHi, yHi = height - 1 - sLo;
    i64 ka = 0;
    i64 kb = -1;
    const bool visible = l.xMajor ? clipSteps(l, xLo, xHi, yLo, yHi, ka, kb)
                                  : clipSteps(l, yLo, yHi, xLo, xHi, ka, kb);
    if (!visible)
        return;

    QRgb *bits = reinterpret_cast<QRgb *>(m_image.bits());
    const qsizetype stride = m_image.bytesPerLine() / qsizetype(sizeof(QRgb));
    const QRgb color = m_penColor | kOpaque;

    // Bresenham from step ka on: offset(k) = floor((2km + n) / 2n).
    const i128 num = 2 * i128(ka) * l.m + l.n;
    i64 off = i64(num / (2 * i128(l.n)));
    i64 rem = i64(num % (2 * i128(l.n)));
    for (i64 k = ka; k <= kb; ++k) {
        const i64 major = l.major0 + l.sMajor * k;
        const i64 minor = l.minor0 + l.sMinor * off;
        const i64 px = l.xMajor ? major : minor;
        const i64 py = l.xMajor ? minor : major;
        const i64 x0 = std::max<i64>(px + sLo, 0), x1 = std::min<i64>(px + sHi, width - 1);
        const i64 y0 = std::max<i64>(py + sLo, 0), y1 = std::min<i64>(py + sHi, height - 1);
        for (i64 sy = y0; sy <= y1; ++sy) {
            QRgb *row = bits + sy * stride;
            for (i64 sx = x0; sx <= x1; ++sx)
                row[sx] = color;
        }
        rem += 2 * l.m;
        if (rem >= 2 * l.n) {
            rem -= 2 * l.n;
            ++off;
        }
    }
}

void Canvas::ellipse(int x1, int y1, int x2, int y2)
{
    if (m_image.isNull())
        return;
    const i64 left = std::min(x1, x2), right = std::max(x1, x2);
    const i64 top = std::min(y1, y2), bottom = std::max(y1, y2);

    // Doubled coordinates, so that every centre and radius is an integer: the
    // rectangle covers pixels left..right-1, the pen's centre line passes
    // through the centres of the outermost pixels, and a pen of width w
    // spreads w/2 to either side of it. The outline is the ring between the
    // outer and the inner ellipse; the brush fills the inner one. Testing the
    // pixel centres on both sides of the exact centre keeps the shape
    // symmetric.
    const i64 cx2 = left + right, cy2 = top + bottom;
    const i64 w = m_penWidth;
    const i64 outerA = (right - left) - 1 + w, outerB = (bottom - top) - 1 + w;
    const i64 innerA = (right - left) - 1 - w, innerB = (bottom - top) - 1 - w;
    if (outerA <= 0 || outerB <= 0)
        return;
    const bool filled = m_brushStyle != BrushStyle::Clear && innerA > 0 && innerB > 0;
    const bool hatch = m_brushStyle == BrushStyle::FDiagonal;

    // Doubled offset u = 2i + 1 - cx2 of pixel i from the centre; likewise v.
    const i64 uParity = (1 - cx2) & 1, vParity = (1 - cy2) & 1;
    const i64 vOuter = largestWithParity(double(outerB), vParity);
    if (vOuter < 0)
        return;

    const i64 width = m_image.width(), height = m_image.height();
    const i64 rowFirst = std::max<i64>((cy2 - vOuter - 1) / 2, 0);
    const i64 rowLast = std::min<i64>((cy2 + vOuter - 1) / 2, height - 1);
    if (rowFirst > rowLast)
        return;

    QRgb *bits = reinterpret_cast<QRgb *>(m_image.bits());
    const qsizetype stride = m_image.bytesPerLine() / qsizetype(sizeof(QRgb));
    const QRgb pen = m_penColor | kOpaque;
    const QRgb brush = m_brushColor | kOpaque;

    auto halfSpan = [](i64 a, i64 b, i64 v) {
        // |u| limit on row v of the ellipse with doubled semi-axes a, b.
        const double rest = double(b) * double(b) - double(v) * double(v);
        return rest < 0 ? -1.0 : double(a) / double(b) * std::sqrt(rest);
    };
    auto paint = [&](QRgb *row, i64 y, i64 uFrom, i64 uTo, QRgb color, bool pattern) {
        const i64 from = std::max<i64>((cx2 + uFrom - 1) / 2, 0);
        const i64 to = std::min<i64>((cx2 + uTo - 1) / 2, width - 1);
        for (i64 x = from; x <= to; ++x) {
            if (!pattern || hatchPixel(x, y))
                row[x] = color;
        }
    };

    for (i64 y = rowFirst; y <= rowLast; ++y) {
        const i64 v = 2 * y + 1 - cy2;
        const i64 uOut = largestWithParity(halfSpan(outerA, outerB, v), uParity);
        if (uOut < 0)
            continue;
        const i64 uIn =
            innerA > 0 && innerB > 0 ? largestWithParity(halfSpan(innerA, innerB, v), uParity) : -1;
        QRgb *row = bits + y * stride;
        if (uIn < 0) {
            paint(row, y, -uOut, uOut, pen, false);
            continue;
        }
        paint(row, y, -uOut, -uIn - 2, pen, false);
        paint(row, y, uIn + 2, uOut, pen, false);
        if (filled)
            paint(row, y, -uIn, uIn, brush, hatch);
    }
}

namespace {

// The pixels a fill has taken, one bit each, for fills whose painting may
// leave the surface colour in place.
class VisitedPixels
{
public:
    VisitedPixels(int width, int height)
        : m_words((std::size_t(width) + 63) / 64), m_bits(m_words * std::size_t(height), 0)
    {}

    bool Has(int x, int y) const { return (m_bits[Word(x, y)] >> (unsigned(x) & 63u)) & 1u; }

    // Marks the pixels l..r of row y.
    void Mark(int l, int r, int y)
    {
        while (l <= r) {
            const int end = std::min(r, (l | 63));
            const unsigned first = unsigned(l) & 63u;
            const unsigned count = unsigned(end - l) + 1u;
            const std::uint64_t bits =
                count == 64 ? ~std::uint64_t(0) : ((std::uint64_t(1) << count) - 1u) << first;
            m_bits[Word(l, y)] |= bits;
            l = end + 1;
        }
    }

private:
    std::size_t Word(int x, int y) const
    {
        return std::size_t(y) * m_words + (std::size_t(x) >> 6);
    }

    std::size_t m_words;
    std::vector<std::uint64_t> m_bits;
};

// The fill of floodFillSurface over a seed pixel that has the surface colour;
// Track: the painting may leave that colour, so taken pixels are remembered
// apart; Hatch: only the pixels of the diagonals are painted.
template <bool Track, bool Hatch>
void FillRegion(QRgb *bits, qsizetype stride, int width, int height, int x, int y, QRgb want,
                QRgb brush)
{
    std::optional<VisitedPixels> visited;
    if constexpr (Track)
        visited.emplace(width, height);
    auto open = [&](const QRgb *row, int px, int py) {
        if constexpr (Track)
            return (row[px] & kRgbMask) == want && !visited->Has(px, py);
        else
            return (row[px] & kRgbMask) == want;
    };
    auto rowAt = [&](int py) { return bits + py * stride; };

    // A seed is a run [x, xe] of open pixels of row y, found from the span
    // [pl, pr] of row y - dy. That span is filled already, so only what
    // sticks out beyond it needs a look back at row y - dy.
    struct Seed
    {
        int x;
        int xe;
        int y;
        int dy;
        int pl;
        int pr;
    };
    std::vector<Seed> stack;
    stack.reserve(256);
    auto pushRuns = [&](int ny, int from, int to, int dy, int l, int r) {
        if (ny < 0 || ny >= height)
            return;
        const QRgb *next = rowAt(ny);
        int i = from;
        while (i <= to) {
            if (!open(next, i, ny)) {
                ++i;
                continue;
            }
            const int start = i;
            while (i <= to && open(next, i, ny))
                ++i;
            stack.push_back({start, i - 1, ny, dy, l, r});
        }
    };

    stack.push_back({x, x, y, 1, 1, 0}); // no parent: look both ways
    while (!stack.empty()) {
        const Seed s = stack.back();
        stack.pop_back();
        QRgb *row = rowAt(s.y);
        // A fill takes whole runs: if the run's first pixel was taken since
        // it was found, so was the rest of it.
        if (!open(row, s.x, s.y))
            continue;
        int l = s.x;
        while (l > 0 && open(row, l - 1, s.y))
            --l;
        int r = s.xe;
        while (r < width - 1 && open(row, r + 1, s.y))
            ++r;
        if constexpr (Track)
            visited->Mark(l, r, s.y);
        if constexpr (Hatch) {
            // Only the pixels on the diagonals: x - y a multiple of 8.
            for (int i = l + int((i64(s.y) - l) & 7); i <= r; i += 8)
                row[i] = brush;
        } else {
            std::fill(row + l, row + r + 1, brush);
        }
        pushRuns(s.y + s.dy, l, r, s.dy, l, r);
        if (s.pl > s.pr) {
            pushRuns(s.y - s.dy, l, r, -s.dy, l, r);
        } else {
            pushRuns(s.y - s.dy, l, s.pl - 1, -s.dy, l, r);
            pushRuns(s.y - s.dy, s.pr + 1, r, -s.dy, l, r);
        }
    }
}

} // namespace

void Canvas::floodFillSurface(int x, int y, QRgb surface)
{
    if (m_brushStyle == BrushStyle::Clear || m_image.isNull())
        return;
    const int width = m_image.width();
    const int height = m_image.height();
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    QRgb *bits = reinterpret_cast<QRgb *>(m_image.bits());
    const qsizetype stride = m_image.bytesPerLine() / qsizetype(sizeof(QRgb));
    const QRgb want = surface & kRgbMask;
    if ((bits[y * stride + x] & kRgbMask) != want)
        return;

    const QRgb brush = m_brushColor | kOpaque;
    // Painted pixels may keep the surface colour (the gaps of the hatch, or a
    // brush of that very colour), so then the region is tracked apart from the
    // colours: a pixel joins once, while it is unvisited. A solid brush of
    // another colour marks its pixels by painting them.
    if (m_brushStyle == BrushStyle::FDiagonal)
        FillRegion<true, true>(bits, stride, width, height, x, y, want, brush);
    else if ((brush & kRgbMask) == want)
        FillRegion<true, false>(bits, stride, width, height, x, y, want, brush);
    else
        FillRegion<false, false>(bits, stride, width, height, x, y, want, brush);
}

QRgb Canvas::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_image.width() || y >= m_image.height())
        return 0;
    return reinterpret_cast<const QRgb *>(m_image.constScanLine(y))[x];
}

int Canvas::roundPixel(double v)
{
    if (std::isnan(v))
        return 0;
    double r = std::floor(v);
    const double frac = v - r;
    if (frac > 0.5 || (frac == 0.5 && std::fmod(r, 2.0) != 0.0))
        r += 1.0;
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    return int(std::clamp(r, lo, hi));
}
