#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QRect>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <utility>

// The committed pictures of the main window: their sizes and formats, and the
// pixels the window depends on (the gaps under the edits, the rows that line
// up with the labels, the parts the controls cut off).

namespace {

const QString Folder = QStringLiteral(VORNISK_SOURCE_DIR "/assets/main/");
const QRgb Background = qRgb(240, 240, 240);

QImage load(const QString &name)
{
    return QImage(Folder + name);
}

bool isBackground(QRgb p)
{
    return qAlpha(p) == 255 && (p & 0xFFFFFF) == (Background & 0xFFFFFF);
}

bool isBlack(QRgb p)
{
    return qAlpha(p) == 255 && (p & 0xFFFFFF) == 0;
}

// True when every pixel of `area` (clipped to the image) is the background.
bool clear(const QImage &image, const QRect &area)
{
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (!isBackground(image.pixel(x, y))) {
                return false;
            }
        }
    }
    return true;
}

int longestBlackRun(const QImage &image, int row)
{
    int best = 0;
    int run = 0;
    for (int x = 0; x < image.width(); ++x) {
        run = isBlack(image.pixel(x, row)) ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

// Bit depth and colour type from the PNG header: 24-bit RGB is (8, 2),
// 32-bit RGBA (8, 6).
std::pair<int, int> pngFormat(const QString &name)
{
    QFile file(Folder + name);
    if (!file.open(QIODevice::ReadOnly)) {
        return {-1, -1};
    }
    const QByteArray head = file.read(26);
    if (head.size() < 26 || !head.startsWith("\x89PNG\r\n\x1a\n") || head.mid(12, 4) != "IHDR") {
        return {-1, -1};
    }
    return {static_cast<uchar>(head.at(24)), static_cast<uchar>(head.at(25))};
}

enum Kind
{
    Formula,
    Symbol,
    Transparent
};

// The corners a picture leaves blank.
enum Corner
{
    BottomLeft = 1,
    BottomRight = 2,
    TopLeft = 4,
    TopRight = 8,
    AllCorners = BottomLeft | BottomRight | TopLeft | TopRight
};

// Rows on which column `x` holds any ink.
QList<int> inkedRows(const QImage &image, int x)
{
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        if (!isBackground(image.pixel(x, y))) {
            rows.append(y);
        }
    }
    return rows;
}

// Ink across row `y` from column `left` to `right`, in whole black pixels.
double inkAcross(const QImage &image, int y, int left, int right)
{
    double ink = 0;
    for (int x = left; x <= right; ++x) {
        ink += (qGray(Background) - qGray(image.pixel(x, y))) / double(qGray(Background));
    }
    return ink;
}

} // namespace

class TestMainPictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void picture_data();
    void picture();
    void formulaClearOfEdges_data();
    void formulaClearOfEdges();
    void rule_data();
    void rule();
    void dSymbols();
    void errorFrameLeavesTheEditsFree();
    void okGlyphs();
    void scalableIcon();
    void windowsIcon();
};

void TestMainPictures::picture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("freeCorners");

    // The D starts in the top left corner, the subscript reaches the bottom
    // right one.
    // clang-format off
    QTest::newRow("D'e symbol")         << "sym_d_prime_e.png" << QSize(15, 16) << int(Symbol) << int(BottomLeft | TopRight);
    QTest::newRow("De symbol")          << "sym_d_e.png" << QSize(15, 16) << int(Symbol) << int(BottomLeft | TopRight);
    // Its bar runs across the whole top row, the D's stem down the first column.
    QTest::newRow("D-bar symbol")       << "sym_d_bar.png" << QSize(9, 16) << int(Symbol) << int(BottomRight);
    QTest::newRow("mean")               << "formula_mean.png" << QSize(67, 39) << int(Formula) << int(AllCorners);
    QTest::newRow("adjustment error")   << "formula_adjust_error.png" << QSize(186, 27) << int(Formula) << int(AllCorners);
    QTest::newRow("standard deviation") << "formula_std_dev.png" << QSize(155, 62) << int(Formula) << int(AllCorners);
    QTest::newRow("error frame")        << "formula_error_frame.png" << QSize(197, 27) << int(Formula) << int(AllCorners);
    QTest::newRow("icon")               << "icon.png" << QSize(48, 48) << int(Transparent) << int(AllCorners);
    QTest::newRow("OK glyph")           << "glyph_ok.png" << QSize(18, 18) << int(Transparent) << int(AllCorners);
    QTest::newRow("OK glyph, disabled") << "glyph_ok_disabled.png" << QSize(18, 18) << int(Transparent) << int(AllCorners);
    // clang-format on
}

void TestMainPictures::picture()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(int, kind);
    QFETCH(int, freeCorners);

    const QImage image = load(name);
    QVERIFY2(!image.isNull(), qPrintable(Folder + name));
    QCOMPARE(image.size(), size);
    const bool transparent = kind == Transparent;
    QCOMPARE(pngFormat(name), std::make_pair(8, transparent ? 6 : 2));
    QCOMPARE(image.hasAlphaChannel(), transparent);

    const std::pair<Corner, QPoint> corners[] = {
        {BottomLeft, {0, size.height() - 1}},
        {BottomRight, {size.width() - 1, size.height() - 1}},
        {TopLeft, {0, 0}},
        {TopRight, {size.width() - 1, 0}}};
    for (const auto &[which, corner] : corners) {
        if (!(freeCorners & which)) {
            continue;
        }
        const QRgb p = image.pixel(corner);
        QVERIFY2(transparent ? qAlpha(p) == 0 : isBackground(p),
                 qPrintable(QStringLiteral("corner %1,%2").arg(corner.x()).arg(corner.y())));
    }

    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (transparent) {
                ink += qAlpha(p) == 255 ? 1 : 0;
                continue;
            }
            // Black ink smoothed over the grey: nothing but grey levels.
            QVERIFY2(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) && qRed(p) <= 240,
                     qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
            // Smoothed text has few solid pixels: count those at least half inked.
            ink += qRed(p) <= 120 ? 1 : 0;
        }
    }
    QVERIFY2(ink >= 10, "blank picture");
}

void TestMainPictures::formulaClearOfEdges_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("mean") << "formula_mean.png";
    QTest::newRow("adjustment error") << "formula_adjust_error.png";
    QTest::newRow("standard deviation") << "formula_std_dev.png";
}

void TestMainPictures::formulaClearOfEdges()
{
    // Nothing is clipped; for the adjustment error this also keeps the row
    // its control cuts off (row 26) empty.
    QFETCH(QString, name);
    const QImage image = load(name);
    const int w = image.width();
    const int h = image.height();
    QVERIFY(clear(image, QRect(0, 0, w, 1)));
    QVERIFY(clear(image, QRect(0, h - 1, w, 1)));
    QVERIFY(clear(image, QRect(0, 0, 1, h)));
    QVERIFY(clear(image, QRect(w - 1, 0, 1, h)));
}

void TestMainPictures::rule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("minimum");

    // Fraction bars lie level with the "=" of the result label beside them.
    QTest::newRow("mean: fraction bar") << "formula_mean.png" << 18 << 12;
    QTest::newRow("standard deviation: fraction bar") << "formula_std_dev.png" << 46 << 60;
    QTest::newRow("standard deviation: root bar") << "formula_std_dev.png" << 2 << 60;
    QTest::newRow("adjustment error: root bar") << "formula_adjust_error.png" << 1 << 80;
    QTest::newRow("error frame: root bar") << "formula_error_frame.png" << 1 << 100;
    QTest::newRow("D-bar: bar on the top row") << "sym_d_bar.png" << 0 << 9;
}

void TestMainPictures::rule()
{
    QFETCH(QString, name);
    QFETCH(int, row);
    QFETCH(int, minimum);
    QVERIFY2(longestBlackRun(load(name), row) >= minimum,
             qPrintable(QStringLiteral("longest run %1").arg(longestBlackRun(load(name), row))));
}

void TestMainPictures::dSymbols()
{
    // The D is the 16 px labels' own: its stem down column 0, 12 rows high,
    // on rows 0-11 beside the subscript, and on rows 4-15 under the bar,
    // where a 16 px label's capitals stand.
    QList<int> upper;
    for (int y = 0; y < 12; ++y) {
        upper.append(y);
    }
    QList<int> lower{0};
    for (int y = 4; y < 16; ++y) {
        lower.append(y);
    }
    const QImage primed = load(QStringLiteral("sym_d_prime_e.png"));
    const QImage plain = load(QStringLiteral("sym_d_e.png"));
    const QImage barred = load(QStringLiteral("sym_d_bar.png"));
    QCOMPARE(inkedRows(primed, 0), upper);
    QCOMPARE(inkedRows(plain, 0), upper);
    QCOMPARE(inkedRows(barred, 0), lower);
    QVERIFY(clear(barred, QRect(0, 1, 9, 3)));

    // The stem weighs what the labels' stems weigh, about a pixel and a half
    // smoothed over two columns, not two solid black columns; the column
    // after it is blank inside the D.
    const std::pair<const QImage *, int> middles[] = {{&primed, 5}, {&plain, 5}, {&barred, 9}};
    for (const auto &[image, row] : middles) {
        const double stem = inkAcross(*image, row, 0, 2);
        QVERIFY2(stem > 1.25 && stem < 1.75, qPrintable(QString::number(stem)));
        QVERIFY(!isBlack(image->pixel(0, row)) && !isBlack(image->pixel(1, row)));
        QVERIFY(isBackground(image->pixel(2, row)));
    }

    // Subscript e at the lower right of both; the prime, upper right, only in one.
    const QRect subscript(10, 12, 5, 4);
    const QRect prime(10, 0, 5, 6);
    QVERIFY(!clear(primed, subscript));
    QVERIFY(!clear(plain, subscript));
    QVERIFY(!clear(primed, prime));
    QVERIFY(clear(plain, prime));
}

void TestMainPictures::errorFrameLeavesTheEditsFree()
{
    // The window places Edit28, Edit29 and Edit30 over the frame at these
    // rectangles (picture pixels); whatever lies under them would be hidden.
    const QImage frame = load(QStringLiteral("formula_error_frame.png"));
    const QRect edits[] = {QRect(53, 6, 30, 21), QRect(97, 6, 35, 21), QRect(154, 6, 35, 21)};
    for (const QRect &edit : edits) {
        QVERIFY2(clear(frame, edit), qPrintable(QStringLiteral("edit at x %1").arg(edit.left())));
    }
    // "ε_налаг =" ends before the first edit, with a column to spare.
    QVERIFY(!clear(frame, QRect(0, 0, 52, 27)));
    QVERIFY(clear(frame, QRect(52, 0, 31, 27)));
    // The root's check between the first two edits, its bar above the rest.
    QVERIFY(!clear(frame, QRect(83, 6, 14, 21)));
    for (int x = 97; x < frame.width(); ++x) {
        bool covered = false;
        for (int y = 0; y < 6; ++y) {
            covered = covered || isBlack(frame.pixel(x, y));
        }
        QVERIFY2(covered, qPrintable(QStringLiteral("no bar over column %1").arg(x)));
    }
    // The squares sit high beside the edits, the plus between them.
    QVERIFY(!clear(frame, QRect(132, 2, 9, 9)));
    QVERIFY(clear(frame, QRect(132, 11, 9, 16)));
    QVERIFY(!clear(frame, QRect(189, 2, 8, 9)));
    QVERIFY(clear(frame, QRect(189, 11, 8, 16)));
    QVERIFY(!clear(frame, QRect(141, 6, 13, 21)));
}

void TestMainPictures::okGlyphs()
{
    const QImage enabled = load(QStringLiteral("glyph_ok.png"));
    const QImage disabled = load(QStringLiteral("glyph_ok_disabled.png"));
    int green = 0;
    int grey = 0;
    int white = 0;
    for (int y = 0; y < 18; ++y) {
        for (int x = 0; x < 18; ++x) {
            const QRgb e = enabled.pixel(x, y);
            if (qAlpha(e) != 0) {
                QCOMPARE(qAlpha(e), 255);
                QVERIFY(qGreen(e) > qRed(e) && qGreen(e) > qBlue(e));
                ++green;
            }
            // The greyed form: a grey copy with a white one showing below
            // right, and no colour left.
            const QRgb d = disabled.pixel(x, y);
            if (qAlpha(d) != 0) {
                QCOMPARE(qAlpha(d), 255);
                QVERIFY(qRed(d) == qGreen(d) && qGreen(d) == qBlue(d));
                (qRed(d) == 255 ? white : grey) += 1;
            }
        }
    }
    QVERIFY(green >= 20);
    QCOMPARE(grey, green);
    QVERIFY(white >= 5);
}

void TestMainPictures::scalableIcon()
{
    // Every painted pixel of the bitmap icon is black, smoothed only through
    // its alpha; the SVG is a 48 × 48 drawing with one filled path.
    const QImage icon = load(QStringLiteral("icon.png"));
    int opaque = 0;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const QRgb p = icon.pixel(x, y);
            if (qAlpha(p) != 0) {
                QCOMPARE(p & 0xFFFFFF, 0u);
            }
            opaque += qAlpha(p) == 255 ? 1 : 0;
        }
    }
    QVERIFY(opaque > 48 * 48 / 8 && opaque < 48 * 48 / 2);

    QFile file(Folder + QStringLiteral("icon.svg"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QVERIFY(xml.readNextStartElement());
    QCOMPARE(xml.name(), QStringLiteral("svg"));
    QCOMPARE(xml.attributes().value(QStringLiteral("viewBox")), QStringLiteral("0 0 48 48"));
    int paths = 0;
    while (xml.readNextStartElement()) {
        if (xml.name() == QStringLiteral("path")) {
            QVERIFY(xml.attributes().value(QStringLiteral("d")).startsWith(u'M'));
            ++paths;
        }
        xml.skipCurrentElement();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(paths, 1);
}

// The Windows icon holds the sizes Windows asks for, each a PNG of that size,
// and its 48 px image is the bitmap icon itself: an .ico left behind when the
// icon is drawn anew fails here.
void TestMainPictures::windowsIcon()
{
    QFile file(Folder + QStringLiteral("icon.ico"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray ico = file.readAll();
    QDataStream in(ico);
    in.setByteOrder(QDataStream::LittleEndian);
    quint16 reserved = 1, type = 0, count = 0;
    in >> reserved >> type >> count;
    QCOMPARE(reserved, quint16(0));
    QCOMPARE(type, quint16(1));
    QList<int> sizes;
    for (int i = 0; i < count; ++i) {
        quint8 width = 0, height = 0, colours = 0, zero = 0;
        quint16 planes = 0, bits = 0;
        quint32 bytes = 0, offset = 0;
        in >> width >> height >> colours >> zero >> planes >> bits >> bytes >> offset;
        const int side = width == 0 ? 256 : width;
        QCOMPARE(height, width);
        QCOMPARE(bits, quint16(32));
        QVERIFY2(qint64(offset) + bytes <= ico.size(), "entry beyond the end of the file");
        const QImage image = QImage::fromData(ico.mid(offset, bytes), "PNG");
        QCOMPARE(image.size(), QSize(side, side));
        if (side == 48)
            QCOMPARE(image.convertToFormat(QImage::Format_ARGB32),
                     load(QStringLiteral("icon.png")).convertToFormat(QImage::Format_ARGB32));
        sizes << side;
    }
    for (const int needed : {16, 24, 32, 48, 256})
        QVERIFY2(sizes.contains(needed), qPrintable(QStringLiteral("no %1 px image").arg(needed)));
}

QTEST_GUILESS_MAIN(TestMainPictures)
#include "tst_main_pictures.moc"
