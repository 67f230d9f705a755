#include "LabelPictures.h"

#include <QStringList>

namespace {

// Glyphs as pixel rows, '#' ink. The capitals use 2-pixel strokes, the
// subscripts 1-pixel strokes; at 1:1 anything finer blurs into a blot.
const QStringList CapitalD = {
    "#######..", "########.", "##....###", "##.....##", "##.....##", "##.....##",
    "##.....##", "##.....##", "##.....##", "##....###", "########.", "#######..",
};
const QStringList CapitalT = {
    "#########", "#########", "...###...", "...###...", "...###...", "...###...",
    "...###...", "...###...", "...###...", "...###...", "...###...", "...###...",
};
const QStringList Prime = {".#", ".#", "#."};
const QStringList SmallEn = {"#...#", "#...#", "#####", "#...#", "#...#", "#...#"};
const QStringList SmallEm = {"#.....#", "##...##", "#.#.#.#", "#..#..#", "#.....#", "#.....#"};
const QStringList SmallBe = {".####", "#....", "####.", "#...#", "#...#", ".###."};
const QStringList SmallA = {".###.", "....#", ".####", "#...#", "#...#", ".####"};
const QStringList SmallEl = {"..###", ".#..#", ".#..#", ".#..#", ".#..#", "#...#"};
const QStringList SmallGhe = {"####", "#...", "#...", "#...", "#...", "#..."};
const QStringList SmallIe = {".###.", "#...#", "#####", "#....", "#...#", ".###."};

const QRgb Ink = qRgb(0, 0, 0);
// The T is drawn in two near-blacks, the crossbar a shade lighter.
const QRgb CrossbarInk = qRgb(27, 27, 27);
const QRgb StemInk = qRgb(14, 14, 14);

// A label as it reads upright: width along the text, height across it.
class UprightLabel
{
public:
    UprightLabel(int width, int height) : m_image(width, height, QImage::Format_RGB888)
    {
        m_image.fill(Qt::white);
    }

    void put(const QStringList &glyph, int left, int top, QRgb colour = Ink)
    {
        for (int row = 0; row < glyph.size(); ++row)
            for (int col = 0; col < glyph[row].size(); ++col)
                if (glyph[row][col] == u'#')
                    m_image.setPixel(left + col, top + row, colour);
    }

    void putT(int left, int top)
    {
        put(CapitalT.mid(0, 2), left, top, CrossbarInk);
        put(CapitalT.mid(2), left, top + 2, StemInk);
    }

    // Turned 90° counter-clockwise: the start of the text at the bottom,
    // its baseline along the right edge.
    QImage turned() const
    {
        QImage out(m_image.height(), m_image.width(), QImage::Format_RGB888);
        for (int v = 0; v < m_image.height(); ++v)
            for (int u = 0; u < m_image.width(); ++u)
                out.setPixel(v, m_image.width() - 1 - u, m_image.pixel(u, v));
        return out;
    }

private:
    QImage m_image;
};

// The capital stands on rows 0..11; subscripts take the bottom 6 rows.
constexpr int SubscriptTop = 10;

UprightLabel labelD(int width, const QList<const QStringList *> &subscript)
{
    UprightLabel label(width, 16);
    label.put(CapitalD, 0, 0);
    int left = 10;
    for (const QStringList *glyph : subscript) {
        label.put(*glyph, left, SubscriptTop);
        left += int(glyph->first().size()) + 1;
    }
    return label;
}

} // namespace

QList<LabelPicture> drawLabels()
{
    QList<LabelPicture> labels;
    labels.append({"label_d_nm.png", labelD(23, {&SmallEn, &SmallEm}).turned()});
    labels.append({"label_d_nb.png", labelD(21, {&SmallEn, &SmallBe}).turned()});
    labels.append({"label_d_nalag.png",
                   labelD(38, {&SmallEn, &SmallA, &SmallEl, &SmallA, &SmallGhe}).turned()});

    UprightLabel primeE = labelD(15, {&SmallIe});
    primeE.put(Prime, 10, 0);
    labels.append({"label_d_prime_e.png", primeE.turned()});

    labels.append({"label_d_e.png", labelD(15, {&SmallIe}).turned()});

    UprightLabel t(9, 12);
    t.putT(0, 0);
    labels.append({"label_t.png", t.turned()});

    UprightLabel te(16, 15);
    te.putT(0, 0);
    te.put(SmallIe, 11, 9);
    labels.append({"label_t_e.png", te.turned()});
    return labels;
}
