/*
 * Numbers the white areas of a picture by scanning it row by row and flooding from each white
 * pixel that no earlier flood has reached. The same flood, run once from a given seed, lists the
 * pixels a fill would paint.
 */
#include "WhiteRegions.h"

namespace {

const QRgb White = qRgb(255, 255, 255);

// The range test comes before the pixel read, so flood can ask about neighbours beyond the border.
// The mask leaves alpha out of the comparison.
bool isWhite(const QImage &image, int x, int y)
{
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
           (image.pixel(x, y) & 0xffffff) == (White & 0xffffff);
}

// The seed is visited untested, so callers must check that it is white.
template <typename Visit>
void flood(const QImage &image, QPoint seed, std::vector<char> &seen, Visit visit)
{
    const int w = image.width();
    QList<QPoint> stack = {seed};
    seen[std::size_t(seed.y()) * w + seed.x()] = 1;
    while (!stack.isEmpty()) {
        const QPoint p = stack.takeLast();
        visit(p);
        const QPoint next[] = {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1),
                               p - QPoint(0, 1)};
        for (const QPoint &q : next) {
            if (!isWhite(image, q.x(), q.y()))
                continue;
            char &s = seen[std::size_t(q.y()) * w + q.x()];
            if (!s) {
                // Marking on push, not on pop, keeps a pixel with several white neighbours from
                // being stacked twice.
                s = 1;
                stack.append(q);
            }
        }
    }
}

} // namespace

WhiteRegions::WhiteRegions(const QImage &image)
    : m_width(image.width()), m_labels(std::size_t(image.width()) * image.height(), -1)
{
    std::vector<char> seen(m_labels.size(), 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (!isWhite(image, x, y) || seen[std::size_t(y) * m_width + x])
                continue;
            // Taken before the push_back, so the number equals the index of the new entry.
            const int region = count();
            m_sizes.push_back(0);
            m_bounds.push_back(QRect());
            flood(image, QPoint(x, y), seen, [&](QPoint p) {
                m_labels[std::size_t(p.y()) * m_width + p.x()] = region;
                ++m_sizes.back();
                m_bounds.back() |= QRect(p, QSize(1, 1));
            });
        }
}

QList<QPoint> WhiteRegions::fill(const QImage &image, QPoint seed)
{
    QList<QPoint> area;
    if (!isWhite(image, seed.x(), seed.y()))
        return area;
    std::vector<char> seen(std::size_t(image.width()) * image.height(), 0);
    flood(image, seed, seen, [&](QPoint p) { area.append(p); });
    return area;
}
