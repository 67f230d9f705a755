#include "widgets/SharpPixmap.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// The cost of showing each line (a column, or a row) of the picture once more:
// for every pixel of the line, one over the length of the run of like pixels
// across the line it lies in. Doubling a 1-pixel stroke costs 1 per pixel,
// widening a plain stretch of 40 pixels by one costs 1/40.
std::vector<double> LineCosts(const QImage &picture, bool columns)
{
    const int bytes = picture.depth() / 8;
    const int lines = columns ? picture.width() : picture.height();
    const int across = columns ? picture.height() : picture.width();
    std::vector<double> costs(static_cast<std::size_t>(lines), 0.0);
    const auto pixel = [&](int line, int other) {
        const int x = columns ? line : other;
        const int y = columns ? other : line;
        return picture.constScanLine(y) + static_cast<std::ptrdiff_t>(x) * bytes;
    };
    for (int other = 0; other < across; ++other) {
        int start = 0;
        for (int line = 1; line <= lines; ++line) {
            if (line < lines && std::memcmp(pixel(line, other), pixel(start, other), bytes) == 0)
                continue;
            for (int i = start; i < line; ++i)
                costs[static_cast<std::size_t>(i)] += 1.0 / (line - start);
            start = line;
        }
    }
    return costs;
}

// Which picture line each of `shown` device lines shows: every picture line
// `base` or `base + 1` times, the extra ones where they cost least, each
// line's first device line within one of its even place.
std::vector<int> LineMap(const std::vector<double> &costs, int shown)
{
    const int lines = static_cast<int>(costs.size());
    const int base = shown / lines;
    const int extras = shown - base * lines;
    // After k lines, the extras given so far may lie one either side of k's even share.
    const auto lowest = [&](int k) { return std::max(0, (k * extras) / lines - 1); };
    const auto highest = [&](int k) {
        return std::min({k, extras, (k * extras + lines - 1) / lines + 1});
    };
    constexpr double kNever = std::numeric_limits<double>::infinity();
    constexpr int kStates = 4;
    std::vector<std::array<double, kStates>> best(static_cast<std::size_t>(lines) + 1);
    std::vector<std::array<bool, kStates>> extra(static_cast<std::size_t>(lines) + 1);
    best[0].fill(kNever);
    best[0][0] = 0.0;
    for (int k = 0; k < lines; ++k) {
        auto &next = best[static_cast<std::size_t>(k) + 1];
        next.fill(kNever);
        for (int given = lowest(k); given <= highest(k); ++given) {
            const double so =
                best[static_cast<std::size_t>(k)][static_cast<std::size_t>(given - lowest(k))];
            if (so == kNever)
                continue;
            for (const bool more : {false, true}) {
                const int after = given + (more ? 1 : 0);
                if (after < lowest(k + 1) || after > highest(k + 1))
                    continue;
                const double cost = so + (more ? costs[static_cast<std::size_t>(k)] : 0.0);
                const auto slot = static_cast<std::size_t>(after - lowest(k + 1));
                if (cost < next[slot]) {
                    next[slot] = cost;
                    extra[static_cast<std::size_t>(k) + 1][slot] = more;
                }
            }
        }
    }
    std::vector<int> repeats(static_cast<std::size_t>(lines), base);
    int given = extras;
    for (int k = lines; k > 0; --k) {
        const bool more =
            extra[static_cast<std::size_t>(k)][static_cast<std::size_t>(given - lowest(k))];
        if (more) {
            ++repeats[static_cast<std::size_t>(k) - 1];
            --given;
        }
    }
    std::vector<int> map;
    map.reserve(static_cast<std::size_t>(shown));
    for (int k = 0; k < lines; ++k)
        map.insert(map.end(), static_cast<std::size_t>(repeats[static_cast<std::size_t>(k)]), k);
    return map;
}

} // namespace

QImage SharpScaled(const QImage &picture, qreal ratio)
{
    const QSize shown(qRound(picture.width() * ratio), qRound(picture.height() * ratio));
    if (picture.isNull() || shown == picture.size())
        return picture;
    if (std::abs(ratio - std::round(ratio)) < 1e-9)
        return picture.scaled(shown, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (picture.depth() < 8) // whole bytes per pixel; the colour table stays
        return SharpScaled(picture.convertToFormat(QImage::Format_Indexed8), ratio);
    const std::vector<int> columns = LineMap(LineCosts(picture, true), shown.width());
    const std::vector<int> rows = LineMap(LineCosts(picture, false), shown.height());
    QImage scaled(shown, picture.format());
    scaled.setColorTable(picture.colorTable());
    const int bytes = picture.depth() / 8;
    for (int y = 0; y < shown.height(); ++y) {
        const uchar *from = picture.constScanLine(rows[static_cast<std::size_t>(y)]);
        uchar *to = scaled.scanLine(y);
        for (int x = 0; x < shown.width(); ++x)
            std::memcpy(to + static_cast<std::ptrdiff_t>(x) * bytes,
                        from + static_cast<std::ptrdiff_t>(columns[static_cast<std::size_t>(x)]) *
                                   bytes,
                        bytes);
    }
    return scaled;
}

namespace {

// A label's own picture, shown scaled for the device pixel ratio the label
// paints at. The windows are built before they show, when the ratio is the
// densest screen's; a window that opens on, or moves to, a screen of another
// scale would otherwise show a picture scaled for another screen, smoothed
// once more by the toolkit.
class SharpPicture : public QObject
{
public:
    static constexpr char kName[] = "SharpPicture";

    explicit SharpPicture(QLabel *label) : QObject(label), m_label(label)
    {
        setObjectName(QLatin1String(kName));
        label->installEventFilter(this);
    }

    void Show(const QPixmap &picture)
    {
        m_picture = picture;
        Rescale();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched == m_label &&
            m_label->devicePixelRatioF() != m_shownAt)
            Rescale();
        return false;
    }

private:
    void Rescale()
    {
        const qreal ratio = m_label->devicePixelRatioF();
        m_shownAt = ratio;
        if (m_picture.isNull() || ratio == m_picture.devicePixelRatio()) {
            m_label->setPixmap(m_picture);
            return;
        }
        QImage shown = m_picture.toImage();
        shown.setDevicePixelRatio(1.0);
        QImage scaled = SharpScaled(shown, ratio / m_picture.devicePixelRatio());
        scaled.setDevicePixelRatio(ratio);
        // The enlarged picture keeps its format: an 8-bit one with a colour table
        // would otherwise come back as 32-bit ARGB, four times the size.
        m_label->setPixmap(QPixmap::fromImage(std::move(scaled), Qt::NoFormatConversion));
    }

    QLabel *m_label;
    QPixmap m_picture;
    qreal m_shownAt = 0.0;
};

} // namespace

void SetSharpPixmap(QLabel *label, const QPixmap &picture)
{
    auto *shown = static_cast<SharpPicture *>(label->findChild<QObject *>(
        QLatin1String(SharpPicture::kName), Qt::FindDirectChildrenOnly));
    if (shown == nullptr)
        shown = new SharpPicture(label);
    shown->Show(picture);
}

void SharpenPixmaps(QWidget *root)
{
    for (QLabel *label : root->findChildren<QLabel *>()) {
        const QPixmap picture = label->pixmap();
        // A label that keeps its picture already shows it scaled.
        if (!picture.isNull() && label->findChild<QObject *>(QLatin1String(SharpPicture::kName),
                                                             Qt::FindDirectChildrenOnly) == nullptr)
            SetSharpPixmap(label, picture);
    }
}
