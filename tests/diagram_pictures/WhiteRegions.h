#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>

#include <vector>

// The 4-connected regions of white pixels of a picture, as a flood fill of
// the surface colour sees them.
class WhiteRegions
{
public:
    explicit WhiteRegions(const QImage &image);

    int count() const { return int(m_sizes.size()); }
    // The region of pixel (x, y), or -1 for a pixel that is not white.
    int at(int x, int y) const { return m_labels[std::size_t(y) * m_width + x]; }
    int size(int region) const { return m_sizes[std::size_t(region)]; }
    QRect bounds(int region) const { return m_bounds[std::size_t(region)]; }

    // The pixels of image that a flood fill from seed would paint: the
    // 4-connected white area round it (empty when the seed is not white).
    static QList<QPoint> fill(const QImage &image, QPoint seed);

private:
    int m_width;
    std::vector<int> m_labels;
    std::vector<int> m_sizes;
    std::vector<QRect> m_bounds;
};
