/*
 * Draws finished calculations onto a clean sketch and checks the picture by single pixels, by the
 * places of its labels and against stored images. Qt Test runs a slot once for each row that its
 * "_data" partner adds, and the drawing tests get their picture from Draw, which computes the
 * layout before painting it. Expected rows follow one rule: the smallest size in the scale lies at
 * row 228, and the largest 400 rows lower for an external surface or 300 for an internal one. Draw
 * starts from a new sketch on each call, so no row depends on another.
 */
#include "DiagramRecords.h"
#include "TestImages.h"
#include "canvas/Canvas.h"
#include "diagram/DiagramDrawing.h"
#include "diagram/DiagramLayout.h"
#include "example/WorkedExample.h"

#include <QDir>
#include <QImage>
#include <QTest>

#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

// QFETCH and addColumn carry the record inside a QVariant, which needs this declaration at global
// scope, after the full type is known.
Q_DECLARE_METATYPE(TAdjustmentData)

namespace {

// The expected colours are the drawing code's own constants, so a probe checks which colour lands
// where, not what its value is.
constexpr QRgb Black = DiagramColor::Black;
constexpr QRgb White = DiagramColor::White;
constexpr QRgb MidGrey = DiagramColor::MidGrey;
constexpr QRgb LightGrey = DiagramColor::LightGrey;
constexpr QRgb Red = DiagramColor::Red;
constexpr QRgb Blue = DiagramColor::Blue;
constexpr QRgb Green = DiagramColor::Green;

// The result of one drawing. An empty place means that the layout had no scale, so there are no
// placements to check.
struct Drawn
{
    QImage image;
    std::optional<DiagramPlacements> place;
};

// Runs the same steps for every test: clean sketch, layout, painting. The kind is an index, with 0
// for external and 1 for internal, and goes through SurfaceKindFromIndex.
Drawn Draw(const TAdjustmentData &record, int kind)
{
    Drawn d{CleanSketch(), std::nullopt};
    Canvas canvas(d.image);
    const DiagramLayout layout = ComputeDiagramLayout(record, SurfaceKindFromIndex(kind));
    DrawDiagram(canvas, layout);
    // Without a scale the placements are left out, so a test has to check has_value() before it
    // reads them.
    if (layout.ScaleDefined)
        d.place = layout.Pictures;
    return d;
}

// Builds the worked example for one kind and lets the caller change a few fields, so a row shows
// only what differs. The derived sizes are not recalculated after the change.
template <typename Change> TAdjustmentData Example(int kind, Change change)
{
    TAdjustmentData d = WorkedExampleRecord(SurfaceKindFromIndex(kind));
    change(d);
    return d;
}

// Gives colours as text, so that a failed comparison prints something readable. The mask drops the
// alpha byte and the padding keeps six digits: opaque black 0xff000000 becomes #000000.
QString Hex(QRgb c)
{
    return QStringLiteral("#%1").arg(c & 0xffffff, 6, 16, QLatin1Char('0'));
}

} // namespace

// Qt Test finds the tests through the private slots, so a new test has to be declared here. The
// "_data" suffix is what ties a table to its test.
class TestDiagramDrawing : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void probes_data();
    void probes();
    void placements_data();
    void placements();
    void golden_data();
    void golden();
    void undefinedScaleDrawsNothing();
    void extremeSizesDoNotCrash_data();
    void extremeSizesDoNotCrash();
};

// Qt Test calls this first and skips the other tests if it fails. The pixel coordinates below only
// make sense on a sketch of 1200 by 650.
void TestDiagramDrawing::initTestCase()
{
    const QImage sketch = CleanSketch();
    QVERIFY2(!sketch.isNull(), "the sketch picture is missing");
    QCOMPARE(sketch.size(), QSize(1200, 650));
}

// Each row names one pixel and its colour. Probes often come in pairs, one on the last painted
// pixel and one just past it, so that a shift by one pixel shows.
void TestDiagramDrawing::probes_data()
{
    QTest::addColumn<TAdjustmentData>("record");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QRgb>("colour");

    const TAdjustmentData ext = WorkedExampleRecord(SurfaceKind::External);
    // The typed parameters turn {22, 228} into a QPoint and keep each value in the exact type of
    // its column, which QTest's << operator requires.
    const auto row = [](const char *name, const TAdjustmentData &r, int kind, QPoint at, QRgb c) {
        QTest::newRow(name) << r << kind << at << c;
    };
    // The limits span 0.1 mm over 400 rows, so a millimetre is 4000 pixels: D_nm 34.50 lies at row
    // 228 and D_nb 34.60 at 628.
    row("external: D_nm limit line from x 22", ext, 0, {22, 228}, Black);
    row("external: D_nm limit line to the end face", ext, 0, {263, 228}, Black);
    row("external: D_nb limit line on the bottom edge", ext, 0, {40, 628}, Black);
    row("external: dimension T", ext, 0, {27, 400}, Black);
    row("external: dimension T_e", ext, 0, {67, 340}, Black);
    row("external: nothing beside T_e's ends", ext, 0, {67, 400}, White);
    row("external: light grey just above D_nm", ext, 0, {189, 227}, LightGrey);
    row("external: light grey at the top of the lower block", ext, 0, {200, 160}, LightGrey);
    row("external: light grey in the upper block", ext, 0, {189, 50}, LightGrey);
    row("external: light grey below the centre line", ext, 0, {189, 90}, LightGrey);
    row("external: field mid grey from row 229", ext, 0, {189, 229}, MidGrey);
    row("external: field above the band", ext, 0, {150, 300}, MidGrey);
    row("external: field below the band", ext, 0, {150, 600}, MidGrey);
    row("external: field at its last row", ext, 0, {189, 626}, MidGrey);
    // D_Etalona 34.527828 lies at 228 + 111.3 = 339.3. Half of T_e is 0.0065 mm or 26 rows, which
    // puts the edges at 313 and 365.
    row("external: band edge at 313", ext, 0, {120, 313}, Black);
    row("external: band edge at 365", ext, 0, {120, 365}, Black);
    row("external: band edge line from x 62", ext, 0, {62, 313}, Black);
    // Here 180 - 340 = -160, a multiple of 8. One pixel to the right it is -159, so that probe
    // must show the background.
    row("external: hatch line where x - y is a multiple of 8", ext, 0, {180, 340}, Black);
    row("external: hatch line in the band's first row", ext, 0, {186, 314}, Black);
    row("external: hatch gap keeps the grey", ext, 0, {181, 340}, MidGrey);
    row("external: hatch gap in the band's last row", ext, 0, {190, 364}, MidGrey);
    // 180 - 372 = -192 is a multiple of 8 too, so a hatch that leaked past the lower edge would
    // blacken this pixel.
    row("external: no hatch below the band", ext, 0, {180, 372}, MidGrey);
    // Leaders stand at x 264 plus 40 for each rank of the size in ascending order. D_nm is the
    // smallest and gets 304, D_nb is the largest and gets 464.
    row("external: D_nm leader at x 304", ext, 0, {304, 100}, Black);
    row("external: D_nm leader ends at its line", ext, 0, {304, 240}, White);
    row("external: D_nalag leader at x 344", ext, 0, {344, 320}, Black);
    row("external: D_nalag leader ends at 326", ext, 0, {344, 335}, White);
    row("external: D_Etalona leader at x 384", ext, 0, {384, 335}, Black);
    row("external: D_pEtalona leader at x 424", ext, 0, {424, 420}, Black);
    row("external: D_nb leader at x 464", ext, 0, {464, 620}, Black);
    row("external: leaders start at row 50", ext, 0, {464, 50}, Black);
    row("external: nothing above the leaders", ext, 0, {464, 49}, White);
    // The line runs from the leader at 304 to 309, but its end point is left out, so 308 is the
    // last black pixel.
    row("external: D_nm extension ends 5 past its leader", ext, 0, {308, 228}, Black);
    row("external: D_nm extension's end point unpainted", ext, 0, {309, 228}, White);
    row("external: D_nalag extension reaches the cutter's tip", ext, 0, {873, 326}, Black);
    row("external: D_nalag extension's end point unpainted", ext, 0, {874, 326}, White);
    row("external: red D_nalag marker", ext, 0, {264, 326}, Red);
    row("external: black D_pEtalona marker", ext, 0, {264, 428}, Black);
    row("external: black D_Etalona marker", ext, 0, {264, 339}, Black);
    row("external: marker covers the end face", ext, 0, {268, 326}, Red);
    // Measured diameters have their own columns, x 244 for series 1 and x 224 for series 2. The
    // size 34.53 lies 0.03 * 4000 = 120 rows below 228, at 348.
    row("external: blue series 1 at 34.55", ext, 0, {244, 428}, Blue);
    row("external: blue series 1 at 34.53", ext, 0, {244, 348}, Blue);
    row("external: green series 2 at 34.52", ext, 0, {224, 308}, Green);
    row("external: green series 2 at 34.58", ext, 0, {224, 548}, Green);
    row("external: nothing below the bottom edge", ext, 0, {200, 635}, White);
    row("external: outside right of the sketch", ext, 0, {600, 450}, White);
    row("external: gap between the blocks", ext, 0, {200, 125}, White);

    const TAdjustmentData in = WorkedExampleRecord(SurfaceKind::Internal);
    row("internal: D_nm limit line", in, 1, {40, 228}, Black);
    // An internal surface gets 300 rows for the same 0.1 mm, or 3000 pixels per millimetre, so
    // D_nb lies at 528. The light grey is now below D_nb instead of above D_nm.
    row("internal: D_nb limit line at 528", in, 1, {40, 528}, Black);
    row("internal: section above D_nm stays white", in, 1, {189, 227}, White);
    row("internal: upper block stays white", in, 1, {189, 50}, White);
    row("internal: field from row 229", in, 1, {189, 229}, MidGrey);
    row("internal: field to row 527", in, 1, {189, 527}, MidGrey);
    row("internal: light grey from row 529", in, 1, {189, 529}, LightGrey);
    row("internal: light grey down to the bottom edge", in, 1, {189, 626}, LightGrey);
    // D_Etalona 34.578838 lies at 464.5 and half of T_e is 19.5 rows, which gives edges at 445 and
    // 484.
    row("internal: band edge at 445", in, 1, {120, 445}, Black);
    row("internal: band edge at 484", in, 1, {120, 484}, Black);
    row("internal: hatch line", in, 1, {180, 460}, Black);
    row("internal: hatch gap", in, 1, {181, 460}, MidGrey);
    row("internal: D_nm leader at x 304", in, 1, {304, 200}, Black);
    // The order of the sizes differs from the external example: D_pEtalona is now the second
    // smallest and takes x 344, and D_nalag moves to 384.
    row("internal: D_pEtalona leader at x 344", in, 1, {344, 370}, Black);
    row("internal: D_pEtalona leader ends at 378", in, 1, {344, 400}, White);
    row("internal: D_nalag leader at x 384", in, 1, {384, 450}, Black);
    row("internal: D_Etalona leader at x 424", in, 1, {424, 460}, Black);
    row("internal: D_nb leader at x 464", in, 1, {464, 520}, Black);
    row("internal: D_nalag extension reaches the cutter's tip", in, 1, {733, 455}, Black);
    row("internal: D_nalag extension's end point unpainted", in, 1, {734, 455}, White);
    row("internal: red D_nalag marker", in, 1, {264, 455}, Red);
    row("internal: black D_pEtalona marker", in, 1, {264, 378}, Black);
    row("internal: black D_Etalona marker", in, 1, {264, 465}, Black);
    row("internal: green series 2 at 34.58", in, 1, {224, 468}, Green);

    // D_nb below zero: the minimum, at row 228; a size of zero or less gets no marker.
    const TAdjustmentData negative = Example(0, [](TAdjustmentData &d) {
        // The scale now runs from -1 to 34.58, about 11.24 pixels per millimetre. That puts 0 at
        // row 239 and -0.5 at row 234, the rows probed below.
        d.D_nb = -1.0;
        d.Di_pEtalona[2] = 0.0;
        d.Di_Etalona[1] = -0.5;
    });
    row("negative D_nb: its line at 228", negative, 0, {40, 228}, Black);
    row("negative D_nb: measured 0 gets no marker", negative, 0, {244, 239}, LightGrey);
    row("negative D_nb: measured -0.5 gets no marker", negative, 0, {224, 234}, LightGrey);

    // D_nm at 628 on the bottom edge: the field seed falls on the outline.
    const TAdjustmentData swapped =
        Example(0, [](TAdjustmentData &d) { std::swap(d.D_nm, d.D_nb); });
    // The band edges at 313 and 365 split the space between the limits. Rows 229, 340 and 600
    // probe its three parts, and only the uppermost is filled, with light grey.
    row("D_nm above D_nb: no mid grey anywhere", swapped, 0, {189, 229}, LightGrey);
    row("D_nm above D_nb: unhatched band stays white", swapped, 0, {181, 340}, White);
    row("D_nm above D_nb: white above D_nb", swapped, 0, {189, 227}, White);
    row("D_nm above D_nb: its seed on the bottom edge fills nothing", swapped, 0, {189, 600},
        White);

    const TAdjustmentData equal =
        Example(0, [](TAdjustmentData &d) { d.D_nalag = d.D_pEtalona = d.D_Etalona = 34.55; });
    // Three sizes share the fourth rank, so their one leader stands at 264 + 160 = 424, and the
    // columns at 344 and 384 have to stay empty.
    row("equal key sizes: shared leader", equal, 0, {424, 100}, Black);
    row("equal key sizes: column 80 empty", equal, 0, {344, 100}, White);
    row("equal key sizes: column 120 empty", equal, 0, {384, 100}, White);
    row("equal key sizes: band hatched round 428", equal, 0, {180, 420}, Black);

    // D_Etalona above the field while the band reaches into it: the hatch seed
    // is not grey, so nothing is hatched.
    const TAdjustmentData outside = Example(0, [](TAdjustmentData &d) {
        // The scale starts at 34.48 with 3333 pixels per millimetre. D_Etalona lies at row 261,
        // above the field that begins at D_nm in row 295, while the band reaches from 195 to 328.
        d.D_Etalona = 34.49;
        d.Di_pEtalona[2] = 34.48;
        d.T_e = 0.04;
    });
    // 180 - 300 = -120 is a multiple of 8, so this pixel would be black if the band were hatched.
    row("band reaching into the field: not hatched", outside, 0, {180, 300}, MidGrey);
    row("band reaching into the field: its lower edge", outside, 0, {180, 328}, Black);
}

// Draws the record anew for each probe and reads one pixel. The check for placements comes first,
// so a missing scale is reported as such and not as a wrong colour.
void TestDiagramDrawing::probes()
{
    QFETCH(TAdjustmentData, record);
    QFETCH(int, kind);
    QFETCH(QPoint, at);
    QFETCH(QRgb, colour);
    const Drawn d = Draw(record, kind);
    QVERIFY(d.place.has_value());
    QCOMPARE(Hex(d.image.pixel(at)), Hex(colour));
}

// A label's place follows from its line: the key size labels start 12 pixels left of their leader,
// T sits 5 rows above the middle of its span and T_e 8 rows above the middle of the band.
void TestDiagramDrawing::placements_data()
{
    QTest::addColumn<TAdjustmentData>("record");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<int>>("tops");  // T, T_e, D_nm, D_nb, D_nalag, D_pEtalona, D_Etalona
    QTest::addColumn<QList<int>>("lefts"); // the same order
    QTest::addColumn<int>("externalTop");
    QTest::addColumn<int>("internalTop");

    // These five tops do not depend on the record, since the labels stand beside the upper part of
    // the leaders. Only the tops of T and T_e change from row to row.
    const QList<int> keyTops{108, 110, 93, 116, 116};
    // clang-format off
    QTest::newRow("worked example, external")           << WorkedExampleRecord(SurfaceKind::External) << 0 << QList<int>{423, 331} + keyTops << QList<int>{14, 55, 292, 452, 332, 412, 372} << 326 << 326 - 432;
    // T is at (228 + 528) / 2 - 5 = 373 and T_e at 464 - 8 = 456. The cutter pictures follow
    // D_nalag at row 455: the external top equals it, the internal one is 432 less.
    QTest::newRow("worked example, internal")           << WorkedExampleRecord(SurfaceKind::Internal) << 1 << QList<int>{373, 456} + keyTops << QList<int>{14, 55, 292, 452, 372, 332, 412} << 455 << 23;
    QTest::newRow("equal key sizes stack their labels") << Example(0, [](TAdjustmentData &d) { d.D_nalag = d.D_pEtalona = d.D_Etalona = 34.55; }) << 0 << QList<int>{423, 420} + keyTops << QList<int>{14, 55, 292, 452, 412, 412, 412} << 428 << 428 - 432;
    // The band's edges lie far above and below the window; its label stays
    // beside the middle of the band, by D_Etalona at row 348.
    QTest::newRow("band far taller than the bitmap")    << TallBandRecord() << 1 << QList<int>{-20005, 340} + keyTops << QList<int>{14, 55, 292, 452, 452, 332, 372} << 528 << 96;
    // clang-format on
}

// Gathers the seven labels in the order of the table's lists, so that one comparison covers them
// all. The order of this array and of the lists must stay the same.
void TestDiagramDrawing::placements()
{
    QFETCH(TAdjustmentData, record);
    QFETCH(int, kind);
    QFETCH(QList<int>, tops);
    QFETCH(QList<int>, lefts);
    QFETCH(int, externalTop);
    QFETCH(int, internalTop);

    const Drawn d = Draw(record, kind);
    QVERIFY(d.place.has_value());
    const DiagramPlacements &p = *d.place;
    const PicturePlace labels[] = {p.Img_T,       p.Img_T_e,        p.Img_D_nm,     p.Img_D_nb,
                                   p.Img_D_nalag, p.Img_D_pEtalona, p.Img_D_Etalona};
    QList<int> actualTops, actualLefts;
    for (const PicturePlace &l : labels) {
        actualTops << l.Top;
        actualLefts << l.Left;
        QVERIFY(l.Visible);
    }
    QCOMPARE(actualTops, tops);
    QCOMPARE(actualLefts, lefts);
    QCOMPARE(p.Img_riz_zovn.Left, 472);
    QCOMPARE(p.Img_riz_zovn.Top, externalTop);
    // Both cutter pictures get a place whatever the kind, but only the one that fits the surface
    // is visible.
    QCOMPARE(p.Img_riz_zovn.Visible, kind == 0);
    QCOMPARE(p.Img_riz_vnutr.Left, 548);
    QCOMPARE(p.Img_riz_vnutr.Top, internalTop);
    QCOMPARE(p.Img_riz_vnutr.Visible, kind != 0);
}

// The stored pictures cover the worked example once per kind. They catch changes that fall between
// the probed pixels.
void TestDiagramDrawing::golden_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("file");
    QTest::newRow("external") << 0 << QStringLiteral("external.png");
    QTest::newRow("internal") << 1 << QStringLiteral("internal.png");
}

// Compares the whole picture with the stored one. ImageMismatch gives an empty text when they
// agree, and otherwise its text becomes the failure message.
void TestDiagramDrawing::golden()
{
    QFETCH(int, kind);
    QFETCH(QString, file);
    const Drawn d = Draw(WorkedExampleRecord(SurfaceKindFromIndex(kind)), kind);
    const QImage golden(QStringLiteral(VORNISK_SOURCE_DIR "/tests/diagram/golden/") + file);
    const QString why = ImageMismatch(d.image, golden, file);
    QVERIFY2(why.isEmpty(), qPrintable(why));
}

// With every size at 34.5 the range is zero and no scale exists. The picture must then equal the
// clean sketch exactly, even though T_e is not zero.
void TestDiagramDrawing::undefinedScaleDrawsNothing()
{
    TAdjustmentData same;
    same.D_nm = same.D_nb = same.D_nalag = same.D_pEtalona = same.D_Etalona = 34.5;
    // The other measured diameters stay zero. Only positive ones count for the scale, so they do
    // not widen the range.
    same.Di_pEtalona[1] = same.Di_Etalona[1] = 34.5;
    same.T_e = 0.01;
    const Drawn d = Draw(same, 0);
    QVERIFY(!d.place.has_value());
    QVERIFY(d.image == CleanSketch());
}

// These records push sizes to the ends of what a double holds, yet each still has a scale. They
// test that the line positions stay bounded.
void TestDiagramDrawing::extremeSizesDoNotCrash_data()
{
    QTest::addColumn<TAdjustmentData>("record");
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const auto change = [](auto f) { return Example(0, f); };
    // clang-format off
    QTest::newRow("sizes near 1e300 on both sides")              << change([](TAdjustmentData &d) { d.D_nalag = -1e300; d.D_Etalona = 1e300; d.T_e = 1e300; d.Di_pEtalona[4] = -1e300; });
    QTest::newRow("a huge maximum squeezes the rest to row 228") << change([](TAdjustmentData &d) { d.Di_Etalona[2] = 1.7e308; });
    // Neither value of the key sizes enters the scale: minus infinity is not positive and NaN
    // fails every comparison. Their rows are then held to the position limit.
    QTest::newRow("minus infinity and NaN")                      << change([](TAdjustmentData &d) { d.D_nalag = -inf; d.D_Etalona = nan; d.T_e = inf; d.Di_Etalona[5] = -inf; });
    QTest::newRow("range of one ulp")                            << change([](TAdjustmentData &d) { d = TAdjustmentData{}; d.D_nm = 1.0; d.D_nb = d.D_Etalona = 1.0 + 0x1p-52; d.D_nalag = 34.0; d.D_pEtalona = -34.0; d.T_e = 1.0; });
    // clang-format on
}

// Draws each record as both kinds, because the two have different scales and fill different areas.
void TestDiagramDrawing::extremeSizesDoNotCrash()
{
    QFETCH(TAdjustmentData, record);
    for (int kind : {0, 1}) {
        const Drawn d = Draw(record, kind);
        QVERIFY(d.place.has_value());
        const int limit = DiagramLayout::PositionLimit;
        QVERIFY(std::abs(d.place->Img_riz_zovn.Top) <= limit);
        // The label's top is 8 less than the middle of the band, so with the middle held at -20000
        // it may reach -20008.
        QVERIFY(std::abs(d.place->Img_T_e.Top) <= limit + 8);
        // The sketch keeps its outline wherever the lines went.
        QCOMPARE(Hex(d.image.pixel(264, 200)), Hex(Black));
    }
}

// The tests paint into a QImage only, which needs no window system, so a QCoreApplication is
// enough.
QTEST_GUILESS_MAIN(TestDiagramDrawing)
#include "tst_diagram_drawing.moc"
