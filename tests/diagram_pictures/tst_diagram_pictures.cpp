// The committed pictures of the diagram window. The drawing seeds its fills,
// starts its lines and places the cutters at fixed pixels of these pictures,
// so the facts it relies on are checked here pixel by pixel.
#include "WhiteRegions.h"

#include <QFile>
#include <QImage>
#include <QSet>
#include <QTest>

#include <optional>

namespace {

const QRgb Black = qRgb(0, 0, 0);
const QRgb White = qRgb(255, 255, 255);
const QRgb Body = qRgb(89, 89, 89);
const QRgb Plate = qRgb(195, 195, 195);
const QRgb Crossbar = qRgb(27, 27, 27);
const QRgb Stem = qRgb(14, 14, 14);
const QRgb Blue = qRgb(0, 0, 255);
const QRgb Green = qRgb(0, 128, 0);

// Other columns are counted from here: X0 - 75 is 189, a fill seed, and X0 + 2 is 266, the first
// column to the right of the end face.
constexpr int X0 = 264;

// VORNISK_SOURCE_DIR has to be a string literal, because it is joined to the text after it by
// literal concatenation. The pictures are thus read from the source tree, wherever the test runs.
QString assetPath(const QString &name)
{
    return QStringLiteral(VORNISK_SOURCE_DIR "/assets/diagram/") + name;
}

// Converting to 32 bits lets setPixel take a colour; on a picture with a colour table it would
// take an index. A picture that fails to load stays null through the conversion, so callers can
// test isNull.
QImage loadAsset(const QString &name)
{
    return QImage(assetPath(name)).convertToFormat(QImage::Format_RGB32);
}

// Forces alpha to opaque so that the result can be compared with the qRgb constants, which are
// opaque too. The position must lie inside the image.
QRgb rgb(const QImage &image, int x, int y)
{
    return image.pixel(x, y) | 0xff000000u;
}

// The first column from the left on row y in [from, to] that holds black, if any.
std::optional<int> firstBlack(const QImage &image, int y, int from, int to)
{
    for (int x = from; x <= to; ++x)
        if (rgb(image, x, y) == Black)
            return x;
    return std::nullopt;
}

// Whether image holds colour anywhere in the rectangle.
bool holds(const QImage &image, const QRect &rect, QRgb colour)
{
    // An integer QRect's bottom and right are its last row and column, hence <= in both loops. The
    // rectangle must lie inside the image, as nothing is clipped here.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (rgb(image, x, y) == colour)
                return true;
    return false;
}

// Starts from a null rectangle, which a union ignores, and grows it by one pixel at a time. It
// stays null when the colour does not occur.
QRect boundsOf(const QImage &image, QRgb colour)
{
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (rgb(image, x, y) == colour)
                r |= QRect(x, y, 1, 1);
    return r;
}

} // namespace

// QtTest runs initTestCase once before the other slots, and the sketch and its regions are shared
// by them from then on, so no test may change them. A slot with a _data twin runs once for each
// row of that table. Tests of the cutters, labels and legend load their own pictures.
class TestDiagramPictures : public QObject
{
    Q_OBJECT

private:
    QImage m_sketch;
    // Optional because WhiteRegions can only be built from a picture, and the sketch is not loaded
    // until initTestCase.
    std::optional<WhiteRegions> m_regions;
    // The -1 is also what at() returns for a pixel that is not white, so a probe that lands on a
    // line looks the same as one never made. sketchRegions rejects both.
    int m_upper = -1;
    int m_lower = -1;
    int m_outside = -1;

    // Looks up the regions of the untouched sketch, even when a test has drawn on a copy.
    bool inLower(int x, int y) const { return m_regions->at(x, y) == m_lower; }

private Q_SLOTS:
    void initTestCase()
    {
        m_sketch = loadAsset(QStringLiteral("sketch.png"));
        // A failure in initTestCase makes QtTest skip the remaining tests, which would otherwise
        // use m_regions while it is empty.
        QVERIFY(!m_sketch.isNull());
        m_regions.emplace(m_sketch);
        // Regions are numbered in scan order, so they are identified by a pixel known to lie in
        // each instead of by a fixed number.
        m_upper = m_regions->at(189, 50);
        m_lower = m_regions->at(189, 300);
        m_outside = m_regions->at(0, 0);
    }

    void pictureFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("bitDepth");
        QTest::addColumn<int>("colourType");
        // The large pictures have a colour table (type 3), so that they are
        // decoded at 1 or 8 bits per pixel; the small ones are RGB (type 2).
        QTest::newRow("sketch") << "sketch.png" << QSize(1200, 650) << 1 << 3;
        QTest::newRow("external cutter") << "cutter_external.png" << QSize(589, 714) << 8 << 3;
        QTest::newRow("internal cutter") << "cutter_internal.png" << QSize(489, 432) << 8 << 3;
        QTest::newRow("D nm") << "label_d_nm.png" << QSize(16, 23) << 8 << 2;
        QTest::newRow("D nb") << "label_d_nb.png" << QSize(16, 21) << 8 << 2;
        QTest::newRow("D nalag") << "label_d_nalag.png" << QSize(16, 38) << 8 << 2;
        QTest::newRow("D prime e") << "label_d_prime_e.png" << QSize(16, 15) << 8 << 2;
        QTest::newRow("D e") << "label_d_e.png" << QSize(16, 15) << 8 << 2;
        QTest::newRow("T") << "label_t.png" << QSize(12, 9) << 8 << 2;
        QTest::newRow("T e") << "label_t_e.png" << QSize(15, 16) << 8 << 2;
        QTest::newRow("legend") << "legend.png" << QSize(250, 48) << 8 << 2;
    }

    // Read from the PNG header itself. None has an alpha channel: the
    // see-through colour of the cutters is chosen when the window loads them.
    void pictureFiles()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(int, bitDepth);
        QFETCH(int, colourType);
        QFile file(assetPath(name));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        // 26 bytes reach just past the colour type: 8 of signature, 4 of chunk length, 4 of chunk
        // name, 4 each of width and height, then one byte of bit depth and one of colour type.
        const QByteArray head = file.read(26);
        QCOMPARE(head.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
        QCOMPARE(head.mid(12, 4), QByteArray("IHDR"));
        // PNG stores numbers with the high byte first. A width of 1200 is the bytes 0, 0, 4, 176,
        // and 4 * 256 + 176 gives it back. The uchar casts keep bytes above 127 from turning
        // negative.
        const auto u32 = [&](int at) {
            return (uchar(head[at]) << 24) | (uchar(head[at + 1]) << 16) |
                   (uchar(head[at + 2]) << 8) | uchar(head[at + 3]);
        };
        QCOMPARE(QSize(int(u32(16)), int(u32(20))), size);
        QCOMPARE(int(uchar(head[24])), bitDepth);
        QCOMPARE(int(uchar(head[25])), colourType);

        // What the window gets from Qt's decoder.
        const QImage decoded(assetPath(name));
        // Decoded without loadAsset, whose conversion to RGB32 would hide both the alpha channel
        // and the original format.
        QVERIFY(!decoded.hasAlphaChannel());
        if (colourType == 3)
            QCOMPARE(decoded.format(),
                     bitDepth == 1 ? QImage::Format_Mono : QImage::Format_Indexed8);
    }

    // With only two colours, a pixel that is not white must be black. The other tests of the
    // sketch lean on this when they take a region of -1 for a line.
    void sketchIsBlackOnWhite()
    {
        for (int y = 0; y < m_sketch.height(); ++y)
            for (int x = 0; x < m_sketch.width(); ++x) {
                const QRgb c = rgb(m_sketch, x, y);
                if (c != Black && c != White)
                    QFAIL(qPrintable(
                        QStringLiteral("colour %1 at (%2, %3)").arg(c, 8, 16).arg(x).arg(y)));
            }
    }

    // Two closed blocks and one outside: every white pixel is in one of them.
    void sketchRegions()
    {
        QCOMPARE(m_regions->count(), 3);
        // Being distinct is not enough, as one of the three could still be -1. Together with the
        // count of 3, these two checks give every region exactly one name.
        QVERIFY(m_upper >= 0 && m_lower >= 0 && m_outside >= 0);
        QVERIFY(m_upper != m_lower && m_upper != m_outside && m_lower != m_outside);

        // Containment rather than equality: the white may end short of these corners, but it must
        // not leak beyond them.
        QVERIFY(QRect(QPoint(116, 23), QPoint(262, 111)).contains(m_regions->bounds(m_upper)));
        QVERIFY(QRect(QPoint(104, 139), QPoint(262, 626)).contains(m_regions->bounds(m_lower)));
        const QString sizes = QStringLiteral("upper %1, lower %2")
                                  .arg(m_regions->size(m_upper))
                                  .arg(m_regions->size(m_lower));
        // The tolerance is one percent in integer division: 10894 / 100 is 108, so the size may be
        // off by at most 107 pixels. For the lower block the limit is 720.
        QVERIFY2(qAbs(m_regions->size(m_upper) - 10894) < 10894 / 100, qPrintable(sizes));
        QVERIFY2(qAbs(m_regions->size(m_lower) - 72113) < 72113 / 100, qPrintable(sizes));

        // The gap between the blocks is outside, across the whole width.
        for (int y = 115; y <= 135; ++y)
            for (int x = 0; x < m_sketch.width(); ++x)
                QCOMPARE(m_regions->at(x, y), m_outside);
        // (189, 50) lies above the centre line.
        QVERIFY(m_regions->at(189, 68) == m_upper && m_regions->at(189, 71) == m_upper);
    }

    // The gaps matter to the fills as well: they join the white above and below the line, so the
    // upper block stays a single region.
    void centreLine_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("dash");
        // First and last column of each dash or dot, both inclusive and in order from the left,
        // since each gap is worked out from the pair before it.
        const int dashes[][2] = {{103, 138}, {146, 147}, {155, 181}, {189, 190},
                                 {198, 224}, {232, 233}, {241, 278}};
        // Stays -1 until the first dash has been added, so no gap is made to its left. After
        // 103..138 it is 138, and the next pair, 146..147, gives the gap 139..145.
        int previousEnd = -1;
        for (const auto &d : dashes) {
            // clang-format off
            if (previousEnd >= 0)
                QTest::addRow("gap %d-%d", previousEnd + 1, d[0] - 1) << previousEnd + 1 << d[0] - 1 << false;
            QTest::addRow("dash %d-%d", d[0], d[1])              << d[0] << d[1] << true;
            // clang-format on
            previousEnd = d[1];
        }
    }

    // Rows 69..70: dashes and dots with 7-pixel gaps.
    void centreLine()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, dash);
        // Checks the table itself: 145 - 139 + 1 is 7. Dashes and dots differ in length, so they
        // have no such check.
        if (!dash)
            QCOMPARE(to - from + 1, 7);
        for (int y = 69; y <= 70; ++y)
            for (int x = from; x <= to; ++x) {
                // Comparing for equality works both ways: a white pixel in a dash fails, and so
                // does a black one in a gap.
                const bool black = rgb(m_sketch, x, y) == Black;
                QVERIFY2(black == dash, qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
            }
    }

    void emptyColumns_data()
    {
        QTest::addColumn<QRect>("area");
        // The last row of a picture 650 rows high. The rectangles are given by two inclusive
        // corners, so one from x 27 to x 27 is a single column wide.
        const int bottom = 649;
        // clang-format off
        QTest::newRow("left of the sketch")                << QRect(QPoint(0, 0), QPoint(100, bottom));
        QTest::newRow("right of the sketch")               << QRect(QPoint(279, 0), QPoint(1199, bottom));
        // This and the next two areas lie inside the two wide ones above. Their own rows make a
        // failure name the drawn line that is affected.
        QTest::newRow("dimension T at x 27")               << QRect(QPoint(27, 0), QPoint(27, bottom));
        QTest::newRow("dimension Te at x 67")              << QRect(QPoint(67, 0), QPoint(67, bottom));
        QTest::newRow("leaders at x 304..464")             << QRect(QPoint(304, 0), QPoint(464, bottom));
        QTest::newRow("gap between the blocks")            << QRect(QPoint(0, 115), QPoint(1199, 135));
        QTest::newRow("above the sketch")                  << QRect(QPoint(0, 0), QPoint(1199, 18));
        QTest::newRow("below the sketch")                  << QRect(QPoint(0, 630), QPoint(1199, bottom));
        // The centre line alone stands out of the upper block, 2 pixels thick.
        QTest::newRow("above the centre line's left end")  << QRect(QPoint(101, 68), QPoint(116, 68));
        QTest::newRow("below the centre line's left end")  << QRect(QPoint(101, 71), QPoint(116, 71));
        QTest::newRow("left of the centre line")           << QRect(QPoint(101, 69), QPoint(102, 70));
        // Begins at X0 + 2, just past the end face. The centre line itself runs on to column 278,
        // which is why the area to the right of the sketch starts at 279.
        QTest::newRow("above the centre line's right end") << QRect(QPoint(266, 68), QPoint(1199, 68));
        QTest::newRow("below the centre line's right end") << QRect(QPoint(266, 71), QPoint(1199, 71));
        // clang-format on
    }

    void emptyColumns()
    {
        QFETCH(QRect, area);
        QVERIFY(!holds(m_sketch, area, Black));
    }

    // The end face is columns 263..265 (X0 its middle) down to the bottom
    // edge, and every row from Y0 (228) to 626 runs inside the lower block
    // up to it.
    void endFace()
    {
        for (int y = 155; y <= 629; ++y) {
            for (int x = X0 - 1; x <= X0 + 1; ++x)
                QVERIFY2(rgb(m_sketch, x, y) == Black, qPrintable(QString::number(y)));
            // White of the outside region directly beside the stroke also shows that the stroke is
            // no thicker than three columns.
            QCOMPARE(m_regions->at(X0 + 2, y), m_outside);
        }
        // Stops at 626 because rows 627..629 are the bottom edge. X0 - 2 is column 262, the last
        // one before the stroke.
        for (int y = 228; y <= 626; ++y)
            QVERIFY2(inLower(X0 - 2, y), qPrintable(QString::number(y)));
        // The same three columns close the upper block on its right.
        for (int y = 41; y <= 103; ++y)
            for (int x = X0 - 1; x <= X0 + 1; ++x)
                QCOMPARE(rgb(m_sketch, x, y), Black);
    }

    // Fill seeds of the diagram: columns 164, 189 and 190 on rows 149..626;
    // a seed on rows 627..629 falls on the bottom edge.
    void seedColumns()
    {
        for (int x : {X0 - 100, X0 - 75, X0 - 74}) {
            for (int y = 149; y <= 626; ++y)
                QVERIFY2(inLower(x, y), qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
            // A fill from one of these rows would paint nothing, since its seed is black.
            for (int y = 627; y <= 629; ++y)
                QCOMPARE(rgb(m_sketch, x, y), Black);
        }
        QCOMPARE(m_regions->at(189, 50), m_upper);
    }

    // The first column moves right from row to row, 122, 124, 128, as the corner rounds off.
    void bottomEdge_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("first");
        QTest::newRow("row 627") << 627 << 122;
        QTest::newRow("row 628, where the largest size falls") << 628 << 124;
        QTest::newRow("row 629") << 629 << 128;
    }

    // Rows 627..629 from the rounded corner to column 265, unbroken.
    void bottomEdge()
    {
        QFETCH(int, row);
        QFETCH(int, first);
        // Searching from column 0 also shows that nothing black lies left of the corner. A row
        // without any black gives an empty optional, which compares unequal and fails.
        QCOMPARE(firstBlack(m_sketch, row, 0, 300), std::optional<int>(first));
        for (int x = first; x <= X0 + 1; ++x)
            QVERIFY2(rgb(m_sketch, x, row) == Black, qPrintable(QString::number(x)));
        QCOMPARE(rgb(m_sketch, X0 + 2, row), White);
    }

    void leftEdges_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("middle");
        // Pairs of row and expected middle column.
        const int lower[][2] = {
            {170, 119}, {190, 112}, {210, 106}, {230, 103}, {250, 102}, {270, 102},
            {290, 103}, {310, 106}, {330, 112}, {350, 119}, {370, 122}, {390, 124},
            {410, 124}, {430, 123}, {450, 121}, {470, 116}, {490, 108}, {510, 104},
            {530, 103}, {550, 102}, {570, 103}, {590, 105}, {610, 109}, {620, 114},
        };
        for (const auto &p : lower)
            QTest::addRow("lower block, row %d", p[0]) << p[0] << p[1];
        const int upper[][2] = {{60, 118}, {75, 121}, {90, 123}};
        for (const auto &p : upper)
            QTest::addRow("upper block, row %d", p[0]) << p[0] << p[1];
    }

    // The middle of the leftmost stroke on the row, to a pixel.
    void leftEdges()
    {
        QFETCH(int, row);
        QFETCH(int, middle);
        // The limit of 200 keeps the search well short of the end face, so a missing left edge
        // yields nothing instead of the wrong stroke.
        const std::optional<int> first = firstBlack(m_sketch, row, 0, 200);
        QVERIFY(first);
        int last = *first;
        // Walks to the end of the run of black; it relies on white following the stroke within the
        // row.
        while (rgb(m_sketch, last + 1, row) == Black)
            ++last;
        // Dividing by 2.0 keeps the half pixel: a stroke on 118..121 has its middle at 119.5,
        // which is still within one pixel of 119.
        QVERIFY2(qAbs((*first + last) / 2.0 - middle) <= 1.0,
                 qPrintable(QStringLiteral("stroke %1..%2").arg(*first).arg(last)));
        // Fits the blank columns 0..100 that emptyColumns checks, and holds for both blocks.
        QVERIFY(*first >= 101 && last <= 127);
    }

    void topEdge_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("top");
        QTest::newRow("left crest") << 135 << 21;
        QTest::newRow("trough start") << 175 << 30;
        QTest::newRow("trough middle") << 185 << 30;
        QTest::newRow("trough end") << 195 << 30;
        QTest::newRow("right crest") << 240 << 20;
    }

    // The break line of the upper block, and of the lower block 116 rows
    // lower: its topmost black row at a column.
    void topEdge()
    {
        QFETCH(int, x);
        QFETCH(int, top);
        // Shift 0 tests the upper block and 116 the lower one: the left crest is expected on row
        // 21 and then on row 137.
        for (int shift : {0, 116}) {
            int y = shift;
            // The second search starts on row 116, in the blank gap between the blocks, so it
            // cannot meet the upper block first. If no black turns up within 60 rows, y ends at
            // shift + 60 and the comparison below fails.
            while (y < shift + 60 && rgb(m_sketch, x, y) != Black)
                ++y;
            QCOMPARE(y, top + shift);
            QCOMPARE(rgb(m_sketch, x, y + 2), Black); // 3 pixels thick
            QCOMPARE(rgb(m_sketch, x, y + 3), White);
        }
    }

    // topEdge samples five columns; this compares all 133 from 126 to 258, matching rows 10..45
    // with rows 126..161.
    void topEdgesMatch()
    {
        for (int y = 10; y <= 45; ++y)
            for (int x = 126; x <= 258; ++x)
                QVERIFY2(rgb(m_sketch, x, y) == rgb(m_sketch, x, y + 116),
                         qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
    }

    void linesPartLowerBlock_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("startX");
        for (int start : {22, 62})
            for (int row : {149, 150, 228, 258, 404, 548, 625, 626})
                QTest::addRow("row %d from x %d", row, start) << row << start;
    }

    // A line from x 22 or 62 to the end face starts outside, crosses the left
    // edge and parts the lower block: a fill just below it stays below it and
    // one just above stays above. The line's end point is not painted.
    void linesPartLowerBlock()
    {
        QFETCH(int, row);
        QFETCH(int, startX);
        QCOMPARE(m_regions->at(startX, row), m_outside);
        const int edge = *firstBlack(m_sketch, row, startX, X0);
        // An edge further right would mean that the left outline is open on this row and the
        // search ran on across the block.
        QVERIFY(edge < 130);
        // Three pixels on, the block's interior has normally begun; where the outline slants, its
        // run on one row can be longer, so black is accepted as well. Outside white is not.
        QVERIFY(inLower(edge + 3, row) || rgb(m_sketch, edge + 3, row) == Black);

        // The copy shares its pixels with m_sketch until the first setPixel detaches it, so the
        // shared sketch stays unchanged.
        QImage drawn = m_sketch;
        // The last painted column is 263, already part of the end face, so the line closes the
        // block without touching column X0.
        for (int x = startX; x < X0; ++x)
            drawn.setPixel(x, row, Black);

        // From row 626 the seed below would be on row 627, in the black bottom edge, and the fill
        // would be empty.
        if (row < 626) {
            const QList<QPoint> below = WhiteRegions::fill(drawn, QPoint(189, row + 1));
            QVERIFY(!below.isEmpty());
            // A leak past the line would show as a pixel on the wrong side, a leak through the
            // outline as one outside the lower block.
            for (const QPoint &p : below)
                QVERIFY(p.y() > row && inLower(p.x(), p.y()));
            // The fill has to reach the block's last white row, not just a pocket under the line.
            QVERIFY(below.contains(QPoint(164, 626)));
        }
        // From row 149 the seed above would be on row 148, outside the rows that seedColumns
        // checks.
        if (row > 149) {
            const QList<QPoint> above = WhiteRegions::fill(drawn, QPoint(189, row - 1));
            QVERIFY(!above.isEmpty());
            for (const QPoint &p : above)
                QVERIFY(p.y() < row && inLower(p.x(), p.y()));
        }
    }

    void cutters_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("external") << "cutter_external.png";
        QTest::newRow("internal") << "cutter_internal.png";
    }

    // Four colours; white, the see-through colour, only round the cutter:
    // every white pixel reaches the border and no grey touches white.
    void cutters()
    {
        QFETCH(QString, name);
        const QImage image = loadAsset(name);
        QVERIFY(!image.isNull());
        QCOMPARE(rgb(image, 0, image.height() - 1), White);
        const QSet<QRgb> allowed = {Black, Body, Plate, White};
        int whites = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = rgb(image, x, y);
                QVERIFY2(allowed.contains(c), qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
                whites += c == White;
                // Looks at the four direct neighbours, the same steps the flood takes. A grey
                // pixel beside white would mean a hole in the black outline.
                if (c == Body || c == Plate)
                    for (QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                        const QPoint q = QPoint(x, y) + d;
                        // Pixels on the border have neighbours outside the image, which must not
                        // be read.
                        if (image.rect().contains(q))
                            QVERIFY(rgb(image, q.x(), q.y()) != White);
                    }
            }
        const WhiteRegions regions(image);
        // A set, so that a region touching the border at many pixels has its size added only once
        // below.
        QSet<int> atBorder;
        for (int x = 0; x < image.width(); ++x)
            atBorder << regions.at(x, 0) << regions.at(x, image.height() - 1);
        for (int y = 0; y < image.height(); ++y)
            atBorder << regions.at(0, y) << regions.at(image.width() - 1, y);
        // Black and grey border pixels contribute -1, which size() would use as an index.
        atBorder.remove(-1);
        int reached = 0;
        for (int region : atBorder)
            reached += regions.size(region);
        // White enclosed by the cutter is in whites but not in reached, so even one such pixel
        // makes the two differ.
        QCOMPARE(reached, whites);
        // The set of allowed colours only permits the greys; these two checks make sure that both
        // occur.
        QVERIFY(holds(image, image.rect(), Body));
        QVERIFY(holds(image, image.rect(), Plate));
    }

    void cutterPixels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<QRgb>("colour");
        const QString ext = QStringLiteral("cutter_external.png");
        QTest::newRow("external tip") << ext << QPoint(410, 0) << Black;
        QTest::newRow("external left corner") << ext << QPoint(0, 410) << Black;
        QTest::newRow("external right corner") << ext << QPoint(588, 178) << Black;
        QTest::newRow("external bottom corner") << ext << QPoint(178, 588) << Black;
        QTest::newRow("external plate") << ext << QPoint(200, 245) << Plate;
        QTest::newRow("external plate near the tip") << ext << QPoint(425, 25) << Plate;
        QTest::newRow("external head") << ext << QPoint(300, 300) << Body;
        QTest::newRow("external parting line") << ext << QPoint(382, 382) << Black;
        QTest::newRow("external shank") << ext << QPoint(380, 650) << Body;
        QTest::newRow("external shank left side") << ext << QPoint(178, 640) << Black;
        QTest::newRow("external shank right side") << ext << QPoint(587, 400) << Black;
        QTest::newRow("external break line low point") << ext << QPoint(290, 712) << Black;
        // This row and the next two cross the break line in column 500: body at 640, black at 648,
        // white at 652.
        QTest::newRow("external break line high point") << ext << QPoint(500, 648) << Black;
        QTest::newRow("external above the break line") << ext << QPoint(500, 640) << Body;
        QTest::newRow("external below the break line") << ext << QPoint(500, 652) << White;
        QTest::newRow("external left of the shank") << ext << QPoint(170, 640) << White;

        const QString in = QStringLiteral("cutter_internal.png");
        QTest::newRow("internal tip left") << in << QPoint(191, 431) << Black;
        QTest::newRow("internal tip right") << in << QPoint(194, 431) << Black;
        QTest::newRow("internal left corner") << in << QPoint(0, 107) << Black;
        QTest::newRow("internal top corner") << in << QPoint(181, 0) << Black;
        QTest::newRow("internal right corner") << in << QPoint(370, 323) << Black;
        QTest::newRow("internal top edge") << in << QPoint(300, 2) << Black;
        QTest::newRow("internal below the top edge") << in << QPoint(400, 4) << Body;
        QTest::newRow("internal lower edge") << in << QPoint(420, 323) << Black;
        QTest::newRow("internal below the lower edge") << in << QPoint(420, 326) << White;
        QTest::newRow("internal plate") << in << QPoint(156, 330) << Plate;
        QTest::newRow("internal head") << in << QPoint(250, 200) << Body;
        QTest::newRow("internal shank") << in << QPoint(420, 200) << Body;
        // Row 90 is likewise sampled on both sides of the line: body at 434, black at 439, white
        // at 445.
        QTest::newRow("internal break line in") << in << QPoint(439, 90) << Black;
        QTest::newRow("internal break line out") << in << QPoint(487, 260) << Black;
        QTest::newRow("internal left of the break line") << in << QPoint(434, 90) << Body;
        QTest::newRow("internal right of the break line") << in << QPoint(445, 90) << White;
        QTest::newRow("internal below the plate") << in << QPoint(100, 380) << White;
    }

    void cutterPixels()
    {
        QFETCH(QString, name);
        QFETCH(QPoint, pixel);
        QFETCH(QRgb, colour);
        const QImage image = loadAsset(name);
        // Compared as hexadecimal text so that a failure prints a readable colour, such as
        // ff595959 for Body, instead of a decimal number.
        QCOMPARE(QString::number(rgb(image, pixel.x(), pixel.y()), 16),
                 QString::number(colour, 16));
    }

    // The diagram places each cutter by its tip: the external one's topmost
    // pixel, the internal one's bottommost run.
    void cutterTips()
    {
        const QImage ext = loadAsset(QStringLiteral("cutter_external.png"));
        // Each column compares two truth values, so the test fails if the tip is missing and also
        // if anything else touches the top row.
        for (int x = 0; x < ext.width(); ++x)
            QCOMPARE(rgb(ext, x, 0) != White, x == 410);
        const QImage in = loadAsset(QStringLiteral("cutter_internal.png"));
        const int last = in.height() - 1;
        for (int x = 0; x < in.width(); ++x)
            QCOMPARE(rgb(in, x, last) != White, x >= 191 && x <= 194);
    }

    void labels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("letterT");
        QTest::addColumn<bool>("subscript");
        QTest::addColumn<bool>("prime");
        QTest::newRow("D nm") << "label_d_nm.png" << false << true << false;
        QTest::newRow("D nb") << "label_d_nb.png" << false << true << false;
        QTest::newRow("D nalag") << "label_d_nalag.png" << false << true << false;
        QTest::newRow("D prime e") << "label_d_prime_e.png" << false << true << true;
        QTest::newRow("D e") << "label_d_e.png" << false << true << false;
        QTest::newRow("T") << "label_t.png" << true << false << false;
        QTest::newRow("T e") << "label_t_e.png" << true << true << false;
    }

    // Turned to read upwards: the capital, 12 pixels high, fills columns
    // 0..11 of the bottom rows; the subscript lies above it against the right
    // edge, the text's lower side.
    void labels()
    {
        QFETCH(QString, name);
        QFETCH(bool, letterT);
        QFETCH(bool, subscript);
        QFETCH(bool, prime);
        const QImage image = loadAsset(name);
        const int w = image.width();
        const int h = image.height();

        QRect capital;
        QRect subscriptInk;
        // The text's upper side faces left, so above the capital ink in columns 0..5 counts as the
        // prime and ink from column 6 on as the subscript.
        QRect primeInk;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QRgb c = rgb(image, x, y);
                if (c == White)
                    continue;
                // Turned on its side, the capital takes nine rows. In the T label, 9 rows high,
                // that is the whole picture; in the T e label, 16 rows high, it begins at row 7.
                const bool inCapital = y >= h - 9;
                if (letterT && inCapital) {
                    // The crossbar is the text's top, now the left columns.
                    QCOMPARE(QString::number(c, 16), QString::number(x < 2 ? Crossbar : Stem, 16));
                } else {
                    QCOMPARE(QString::number(c, 16), QString::number(Black, 16));
                }
                (inCapital ? capital : x < 6 ? primeInk : subscriptInk) |= QRect(x, y, 1, 1);
            }
        QCOMPARE(capital.left(), 0);
        QCOMPARE(capital.right(), 11);
        QCOMPARE(capital.bottom(), h - 1);
        // A null rectangle means that no ink was found, so the flag is checked both ways: a
        // missing subscript fails, and so does an unexpected one.
        QCOMPARE(!subscriptInk.isNull(), subscript);
        if (subscript) {
            QCOMPARE(subscriptInk.right(), w - 1);
            // The subscript is six columns wide: 10..15 in a label 16 wide, 9..14 in the one that
            // is 15 wide.
            QCOMPARE(subscriptInk.left(), w - 6);
            QVERIFY(subscriptInk.bottom() < h - 9);
        }
        QCOMPARE(!primeInk.isNull(), prime);
    }

    void legendDots_data()
    {
        QTest::addColumn<QRgb>("colour");
        QTest::addColumn<QRect>("bounds");
        // Each dot is 14 pixels across, and the second sits 32 rows below the first, ending on the
        // legend's last row.
        QTest::newRow("series 1, blue") << Blue << QRect(QPoint(0, 2), QPoint(13, 15));
        QTest::newRow("series 2, green") << Green << QRect(QPoint(0, 34), QPoint(13, 47));
    }

    void legendDots()
    {
        QFETCH(QRgb, colour);
        QFETCH(QRect, bounds);
        const QImage legend = loadAsset(QStringLiteral("legend.png"));
        // The bounds cover every pixel of this colour in the legend, so a stray one elsewhere
        // would widen them and fail.
        QCOMPARE(boundsOf(legend, colour), bounds);
        // A round dot: its corners are white, its middle row and column full.
        QCOMPARE(rgb(legend, bounds.left(), bounds.top()), White);
        for (int i = 0; i < 14; ++i) {
            // With 14 pixels there is no single middle one; offset 7 is the second of the two
            // nearest the centre.
            QCOMPARE(rgb(legend, bounds.left() + i, bounds.top() + 7), colour);
            QCOMPARE(rgb(legend, bounds.left() + 7, bounds.top() + i), colour);
        }
    }

    // Grey-level text from x 18 to at most x 249, one line beside each dot.
    void legendText()
    {
        const QImage legend = loadAsset(QStringLiteral("legend.png"));
        QRect upper;
        QRect lower;
        for (int y = 0; y < legend.height(); ++y)
            for (int x = 0; x < legend.width(); ++x) {
                const QRgb c = rgb(legend, x, y);
                if (c == White || c == Blue || c == Green)
                    continue;
                // Grey means three equal channels. Coloured fringes on the letters would fail
                // here, and so would blended pixels round the dots.
                QVERIFY(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c));
                (y < 24 ? upper : lower) |= QRect(x, y, 1, 1);
            }
        for (const QRect &line : {upper, lower}) {
            QVERIFY(!line.isNull());
            // The start may vary by up to two pixels with the shape of the first letter's edge.
            QVERIFY(line.left() >= 18 && line.left() <= 20);
            QVERIFY(line.right() <= 249);
            QVERIFY(line.right() > 200);
        }
        QVERIFY(upper.bottom() < 24 && lower.top() >= 24);
    }
};

// Needs no display: the tests only read and compare images, and QImage works without a GUI
// application object. The moc output is included below because the Q_OBJECT class is defined in
// this source file.
QTEST_GUILESS_MAIN(TestDiagramPictures)
#include "tst_diagram_pictures.moc"
