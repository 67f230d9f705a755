#include "widgets/SharpPixmap.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <cmath>

namespace {

constexpr QRgb kInk = 0xff000000;
constexpr QRgb kPaper = 0xfff0f0f0;

// 1-pixel strokes on a plain ground, as the formulas and labels are drawn:
// vertical ones every `gap` columns, one horizontal line.
QImage Strokes(QSize size, int gap, int lineRow)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(kPaper);
    for (int x = 1; x < size.width(); x += gap)
        for (int y = 0; y < size.height(); ++y)
            picture.setPixel(x, y, kInk);
    for (int x = 0; x < size.width(); ++x)
        picture.setPixel(x, lineRow, kInk);
    return picture;
}

// The widths of the runs of ink along one row (or one column).
QList<int> InkRuns(const QImage &image, int at, bool row)
{
    QList<int> runs;
    const int length = row ? image.width() : image.height();
    int run = 0;
    for (int i = 0; i <= length; ++i) {
        const bool ink = i < length && (row ? image.pixel(i, at) : image.pixel(at, i)) == kInk;
        if (ink) {
            ++run;
        } else if (run > 0) {
            runs << run;
            run = 0;
        }
    }
    return runs;
}

// The image with each run of equal neighbouring columns, then rows, taken as one.
QImage Collapsed(const QImage &image)
{
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        bool same = !columns.isEmpty();
        for (int y = 0; same && y < image.height(); ++y)
            same = image.pixel(x, y) == image.pixel(columns.last(), y);
        if (!same)
            columns << x;
    }
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        bool same = !rows.isEmpty();
        for (int x = 0; same && x < image.width(); ++x)
            same = image.pixel(x, y) == image.pixel(x, rows.last());
        if (!same)
            rows << y;
    }
    QImage collapsed(int(columns.size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < rows.size(); ++y)
        for (int x = 0; x < columns.size(); ++x)
            collapsed.setPixel(x, y, image.pixel(columns[x], rows[y]));
    return collapsed;
}

} // namespace

class TestSharpScaling : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void wholeRatioMakesSquareBlocks();
    void thinStrokesKeepOneWidth_data();
    void thinStrokesKeepOneWidth();
    void everyPixelShowsWholeAndInOrder_data();
    void everyPixelShowsWholeAndInOrder();
    void pictureKeepsItsColourTable();
    void labelFollowsItsScreen();
};

void TestSharpScaling::wholeRatioMakesSquareBlocks()
{
    const QImage picture = Strokes(QSize(30, 11), 3, 4);
    QCOMPARE(SharpScaled(picture, 1.0), picture);
    QCOMPARE(SharpScaled(picture, 2.0),
             picture.scaled(60, 22, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

void TestSharpScaling::thinStrokesKeepOneWidth_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("gap");
    QTest::newRow("125 %, strokes 4 apart") << 1.25 << 4;
    QTest::newRow("150 %, strokes 4 apart") << 1.5 << 4;
    QTest::newRow("150 %, strokes 3 apart") << 1.5 << 3;
    QTest::newRow("175 %, strokes 5 apart") << 1.75 << 5;
}

// Where the ground between the strokes leaves room, the rows and columns
// shown twice are ground: every stroke stays one device pixel wide, and each
// stands within a device pixel of its evenly scaled place.
void TestSharpScaling::thinStrokesKeepOneWidth()
{
    QFETCH(qreal, ratio);
    QFETCH(int, gap);
    const QImage picture = Strokes(QSize(41, 13), gap, 6);
    const QImage shown = SharpScaled(picture, ratio);
    QCOMPARE(shown.size(), QSize(qRound(41 * ratio), qRound(13 * ratio)));
    int lineRows = 0;
    for (int y = 0; y < shown.height(); ++y) {
        const QList<int> runs = InkRuns(shown, y, true);
        if (runs.size() == 1 && runs.first() == shown.width()) {
            ++lineRows;
            continue;
        }
        QCOMPARE(runs.size(), (41 + gap - 2) / gap);
        for (int width : runs)
            QCOMPARE(width, 1);
        // Every stroke near its even place.
        int stroke = 0;
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) != kInk)
                continue;
            const double even = (1 + stroke * gap) * ratio;
            QVERIFY2(
                std::abs(x - even) <= 1.5,
                qPrintable(
                    QStringLiteral("stroke %1 at %2, evenly at %3").arg(stroke).arg(x).arg(even)));
            ++stroke;
        }
    }
    QCOMPARE(lineRows, 1);
}

void TestSharpScaling::everyPixelShowsWholeAndInOrder_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("125 %") << 1.25;
    QTest::newRow("150 %") << 1.5;
}

// No ground to spare (a checkerboard): still each picture pixel is shown as
// whole device pixels, in order, and none is left out.
void TestSharpScaling::everyPixelShowsWholeAndInOrder()
{
    QFETCH(qreal, ratio);
    QImage picture(17, 9, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, (x + y) % 2 == 0 ? kInk : kPaper);
    const QImage shown = SharpScaled(picture, ratio);
    QCOMPARE(shown.size(), QSize(qRound(17 * ratio), qRound(9 * ratio)));
    QCOMPARE(Collapsed(shown), picture);
    for (int x = 0; x < shown.width(); ++x)
        for (const int run : InkRuns(shown, x, false))
            QVERIFY(run <= 2);
}

// An 8-bit picture with a colour table (the cutters) stays one; a 1-bit one
// (the clean sketch) becomes one with its two colours.
void TestSharpScaling::pictureKeepsItsColourTable()
{
    QImage indexed = Strokes(QSize(20, 10), 4, 3).convertToFormat(QImage::Format_Indexed8);
    const QImage shown = SharpScaled(indexed, 1.25);
    QCOMPARE(shown.format(), QImage::Format_Indexed8);
    QCOMPARE(shown.colorTable(), indexed.colorTable());
    const QImage mono = Strokes(QSize(20, 10), 4, 3).convertToFormat(QImage::Format_Mono);
    const QImage fromMono = SharpScaled(mono, 1.5);
    QCOMPARE(fromMono.depth(), 8);
    QCOMPARE(Collapsed(fromMono.convertToFormat(QImage::Format_RGB32)),
             Collapsed(mono.convertToFormat(QImage::Format_RGB32)));
}

// A label's picture is scaled for the screen it shows on, not for the densest
// one, and again when its window moves to a screen of another scale.
void TestSharpScaling::labelFollowsItsScreen()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    QCOMPARE(screens.size(), 2);
    QScreen *dense = screens[0];
    QScreen *plain = screens[1];
    QCOMPARE(dense->devicePixelRatio(), 1.5);
    QCOMPARE(plain->devicePixelRatio(), 1.0);
    const QImage picture = Strokes(QSize(21, 13), 4, 6);

    QLabel label;
    // Given its picture before it shows, as the windows are built.
    SetSharpPixmap(&label, QPixmap::fromImage(picture));
    label.setScreen(plain);
    label.move(plain->geometry().topLeft() + QPoint(100, 100));
    label.resize(picture.size());
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    QCOMPARE(label.devicePixelRatioF(), 1.0);
    QCOMPARE(label.grab().toImage().convertToFormat(QImage::Format_RGB32), picture);

    label.setScreen(dense);
    label.move(dense->geometry().topLeft() + QPoint(100, 100));
    QTRY_COMPARE(label.devicePixelRatioF(), 1.5);
    const QImage shown = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), QSize(32, 20));
    QCOMPARE(Collapsed(shown), Collapsed(picture));

    label.setScreen(plain);
    label.move(plain->geometry().topLeft() + QPoint(100, 100));
    QTRY_COMPARE(label.devicePixelRatioF(), 1.0);
    QCOMPARE(label.grab().toImage().convertToFormat(QImage::Format_RGB32), picture);
}

QTEST_MAIN(TestSharpScaling)
#include "tst_sharp_scaling.moc"
