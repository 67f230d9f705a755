/*
 * Checks the numbers behind the diagram without painting anything: the scale, the row of each
 * size, the column of each leader and the middles for the labels T and T_e. The tests build a
 * record with Example or Keys, pass it to ComputeDiagramLayout and compare the result through Rows
 * and Offsets. A size lies at 228 + (size - minimum) * scale, rounded with halves to even and held
 * to plus or minus 20000. Records that allow no scale must name their fault and leave the rows at
 * 228.
 */
#include "DiagramRecords.h"
#include "diagram/DiagramLayout.h"
#include "example/WorkedExample.h"

#include <QList>
#include <QTest>

#include <cmath>
#include <limits>
#include <utility>

// Both types travel through the data tables as QVariant, and QFETCH can only read them back if
// they are declared here.
Q_DECLARE_METATYPE(TAdjustmentData)
Q_DECLARE_METATYPE(ScaleFault)

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Changes single fields of the external worked example. Nothing is recalculated afterwards, so a
// row can hold sizes that the formulas would not give together.
template <typename Change> TAdjustmentData Example(Change change)
{
    TAdjustmentData d = WorkedExampleRecord(SurfaceKind::External);
    change(d);
    return d;
}

// Sets only the five key sizes and T_e. The measured diameters stay zero and so stay out of the
// scale, which lets a row choose the exact range.
TAdjustmentData Keys(double nm, double nb, double nalag, double pEtalona, double etalona, double te)
{
    TAdjustmentData d;
    d.D_nm = nm;
    d.D_nb = nb;
    d.D_nalag = nalag;
    d.D_pEtalona = pEtalona;
    d.D_Etalona = etalona;
    d.T_e = te;
    return d;
}

// Rows in the order D_nm, D_nb, D_nalag, D_pEtalona, D_Etalona, then Y_Te_min, Y_Te_max.
QList<int> Rows(const DiagramLayout &l)
{
    return {l.Y_D_nm, l.Y_D_nb, l.Y_D_nalag, l.Y_D_pEtalona, l.Y_D_Etalona, l.Y_Te_min, l.Y_Te_max};
}

// Distances of the leaders from X0, in the same order of sizes as in Rows. Each is 40 times the
// rank of the size, or 0 when it has no column.
QList<int> Offsets(const DiagramLayout &l)
{
    return {l.Dx_D_nm, l.Dx_D_nb, l.Dx_D_nalag, l.Dx_D_pEtalona, l.Dx_D_Etalona};
}

} // namespace

// Most tests come as a pair of slots, where the "_data" one fills the table. Qt Test matches them
// by name, so they have to be renamed together.
class TestDiagramLayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void positions_data();
    void positions();
    void tableOfSizes();
    void sortedSizes();
    void undefinedScale_data();
    void undefinedScale();
    void labelMiddles_data();
    void labelMiddles();
    void roundingAndSaturation_data();
    void roundingAndSaturation();
    void roundToPosition();
    void clearingKeepsScale();
};

// Each row gives the expected minimum, maximum and scale along with the positions, so a failure
// shows whether the scale or the placing went wrong.
void TestDiagramLayout::positions_data()
{
    QTest::addColumn<TAdjustmentData>("record");
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("minValue");
    QTest::addColumn<double>("maxValue");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QList<int>>("offsets");

    // In doubles 34.60 - 34.50 is not exactly 0.1, so this is not exactly 4000. The comparison of
    // scales allows for the difference.
    const double s4000 = 400 / (34.60 - 34.50);
    // clang-format off
    QTest::newRow("worked example, external")                    << WorkedExampleRecord(SurfaceKind::External) << 0 << 34.50 << 34.60 << 4000.0 << QList<int>{228, 628, 326, 428, 339, 313, 365} << QList<int>{40, 200, 80, 160, 120};
    // The internal scale is 300 / 0.1 = 3000. D_nalag now ranks third and D_pEtalona second, hence
    // the offsets 120 and 80.
    QTest::newRow("worked example, internal")                    << WorkedExampleRecord(SurfaceKind::Internal) << 1 << 34.50 << 34.60 << 3000.0 << QList<int>{228, 528, 455, 378, 465, 445, 484} << QList<int>{40, 200, 120, 80, 160};
    // One rule with the formulas and the window's formula: only internal is internal.
    QTest::newRow("no kind chosen is drawn as external")         << WorkedExampleRecord(SurfaceKind::External) << -1 << 34.50 << 34.60 << 4000.0 << QList<int>{228, 628, 326, 428, 339, 313, 365} << QList<int>{40, 200, 80, 160, 120};
    // The range doubles to 0.2, so the scale halves to 2000 and D_nm moves down to 228 + 200 =
    // 428. The offsets stay as they were, because measured diameters take no column.
    QTest::newRow("measured diameter below D_nm becomes the minimum") << Example([](TAdjustmentData &d) { d.Di_pEtalona[2] = 34.40; }) << 0 << 34.40 << 34.60 << 2000.0 << QList<int>{428, 628, 477, 528, 484, 471, 497} << QList<int>{40, 200, 80, 160, 120};
    // Other sizes of zero or less are left out of the scale, but D_nb is its starting value and
    // counts with any sign. The maximum is the measured 34.58, as no size is 34.60 any more.
    QTest::newRow("negative D_nb seeds and stays the minimum")   << Example([](TAdjustmentData &d) { d.D_nb = -1.0; }) << 0 << -1.0 << 34.58 << 400 / 35.58 << QList<int>{627, 228, 627, 628, 627, 627, 627} << QList<int>{80, 40, 120, 200, 160};
    QTest::newRow("zero D_nb seeds and stays the minimum")       << Example([](TAdjustmentData &d) { d.D_nb = 0.0; }) << 0 << 0.0 << 34.58 << 400 / 34.58 << QList<int>{627, 228, 627, 628, 627, 627, 627} << QList<int>{80, 40, 120, 200, 160};
    // In ascending order the three equal sizes fill ranks 2 to 4. All of them take the last one, 4
    // * 40 = 160.
    QTest::newRow("equal key sizes share the rightmost column")  << Example([](TAdjustmentData &d) { d.D_nalag = d.D_Etalona = 34.55; }) << 0 << 34.50 << 34.60 << s4000 << QList<int>{228, 628, 428, 428, 428, 402, 454} << QList<int>{40, 200, 160, 160, 160};
    QTest::newRow("D_nm above D_nb lies lower")                  << Example([](TAdjustmentData &d) { std::swap(d.D_nm, d.D_nb); }) << 0 << 34.50 << 34.60 << s4000 << QList<int>{628, 228, 326, 428, 339, 313, 365} << QList<int>{200, 40, 80, 160, 120};
    // T_e is 0.2 pixels here, so the edges at 339.2 and 339.4 round to the same row as D_Etalona.
    QTest::newRow("band under a pixel")                          << Example([](TAdjustmentData &d) { d.T_e = 0.00005; }) << 0 << 34.50 << 34.60 << s4000 << QList<int>{228, 628, 326, 428, 339, 339, 339} << QList<int>{40, 200, 80, 160, 120};
    // The scale shrinks to 400 / 1e300. The sizes near 34.5 all fall on row 228, yet keep separate
    // columns, because ranks come from the sizes and not from the rows.
    QTest::newRow("size near 1e300 becomes the maximum")         << Example([](TAdjustmentData &d) { d.D_Etalona = 1e300; }) << 0 << 34.50 << 1e300 << 4e-298 << QList<int>{228, 228, 228, 228, 628, 628, 628} << QList<int>{40, 160, 80, 120, 200};
    // A negative D_nalag does not enter the scale, which stays at 4000, so its row runs out of
    // range and is held at -20000. It still ranks as the smallest and takes the first column.
    QTest::newRow("sizes far outside saturate")                  << Example([](TAdjustmentData &d) { d.D_nalag = -1e300; d.T_e = 1e300; }) << 0 << 34.50 << 34.60 << s4000 << QList<int>{228, 628, -20000, 428, 339, -20000, 20000} << QList<int>{80, 200, 40, 160, 120};
    QTest::newRow("minus infinity saturates")                    << Example([](TAdjustmentData &d) { d.D_nalag = -Inf; }) << 0 << 34.50 << 34.60 << s4000 << QList<int>{228, 628, -20000, 428, 339, 313, 365} << QList<int>{80, 200, 40, 160, 120};
    // NaN equals nothing, so no rank is found and the offset stays 0. The other four sizes close
    // up to the columns 40 to 160.
    QTest::newRow("NaN key goes to the bottom without a column") << Example([](TAdjustmentData &d) { d.D_Etalona = NaN; }) << 0 << 34.50 << 34.60 << s4000 << QList<int>{228, 628, 326, 428, 20000, 20000, 20000} << QList<int>{40, 160, 80, 120, 0};
    // The limits are neighbouring doubles, 2^-52 apart, and still lie 400 rows from each other.
    // D_nm and D_pEtalona are equal and share the third rank, at 120.
    QTest::newRow("range of one ulp gives a huge scale")         << Keys(1.0, 1.0 + 0x1p-52, -5.0, 1.0, 1.0 + 0x1p-52, 1.0) << 0 << 1.0 << 1.0 + 0x1p-52 << 400 / 0x1p-52 << QList<int>{228, 628, -20000, 228, 628, -20000, 20000} << QList<int>{120, 200, 40, 120, 200};
    // clang-format on
}

void TestDiagramLayout::positions()
{
    QFETCH(TAdjustmentData, record);
    QFETCH(int, kind);
    QFETCH(double, minValue);
    QFETCH(double, maxValue);
    QFETCH(double, scale);
    QFETCH(QList<int>, rows);
    QFETCH(QList<int>, offsets);

    const DiagramLayout l = ComputeDiagramLayout(record, SurfaceKindFromIndex(kind));
    QVERIFY(l.ScaleDefined);
    QCOMPARE(l.X0, 264);
    QCOMPARE(l.Y0, 228);
    QCOMPARE(l.MinValue, minValue);
    QCOMPARE(l.MaxValue, maxValue);
    // The scale is compared by its relative error, since its value ranges from 4e-298 to above
    // 1e18 and no fixed difference would suit both.
    QVERIFY2(std::abs(l.Scale / scale - 1) < 1e-12, qPrintable(QString::number(l.Scale, 'g', 17)));
    QCOMPARE(l.DiagramValues[0], l.Scale);
    QCOMPARE(Rows(l), rows);
    QCOMPARE(Offsets(l), offsets);
}

// Pins the layout of DiagramValues: the scale at 0, the key sizes at 1 to 5, series 1 at 6 to 15
// and series 2 at 16 to 25.
void TestDiagramLayout::tableOfSizes()
{
    const TAdjustmentData d = WorkedExampleRecord(SurfaceKind::External);
    const DiagramLayout l = ComputeDiagramLayout(d, SurfaceKind::External);
    // D_nb comes before D_nm in the table, unlike in Rows and Keys.
    const double keys[] = {d.D_nb, d.D_nm, d.D_nalag, d.D_pEtalona, d.D_Etalona};
    for (int i = 1; i <= 5; ++i)
        QCOMPARE(l.DiagramValues[i], keys[i - 1]);
    for (int i = 1; i <= 10; ++i) {
        QCOMPARE(l.DiagramValues[5 + i], d.Di_pEtalona[i]);
        QCOMPARE(l.DiagramValues[15 + i], d.Di_Etalona[i]);
    }
    // YOf gives the row of any size on the finished scale: 228 + 0.03 * 4000 = 348.
    QCOMPARE(l.YOf(34.53), 348);
    QCOMPARE(l.YOf(34.58), 548);
}

void TestDiagramLayout::sortedSizes()
{
    const DiagramLayout l =
        ComputeDiagramLayout(WorkedExampleRecord(SurfaceKind::Internal), SurfaceKind::Internal);
    // Index 0 holds 0, so the index of a size is also its rank: D_nalag 34.575505 at index 3 has
    // its leader at 3 * 40 = 120.
    const std::array<double, 6> expected{0.0, 34.50, 34.55, 34.575505, 34.578838, 34.60};
    QCOMPARE(l.SortedSizes, expected);
}

// Covers the three reasons for having no scale: no positive size, a spread of zero or too small to
// divide by, and a spread that is not a finite number.
void TestDiagramLayout::undefinedScale_data()
{
    QTest::addColumn<TAdjustmentData>("record");
    QTest::addColumn<int>("kind");
    QTest::addColumn<ScaleFault>("fault");

    const ScaleFault coincide = ScaleFault::SizesCoincide;
    const ScaleFault tooLarge = ScaleFault::SpreadTooLarge;
    // clang-format off
    QTest::newRow("every size equal")            << Keys(34.5, 34.5, 34.5, 34.5, 34.5, 0.01) << 0 << coincide;
    QTest::newRow("every size equal, internal")  << Keys(34.5, 34.5, 34.5, 34.5, 34.5, 0.01) << 1 << coincide;
    // The negative sizes and the zero are left out, so D_nb is both minimum and maximum, and the
    // range is zero.
    QTest::newRow("D_nb the only positive size") << Keys(-3.0, 34.5, -1.0, -2.0, 0, 0.01) << 0 << coincide;
    QTest::newRow("only a negative D_nb")        << Keys(0, -1.0, 0, 0, 0, 0.01) << 0 << ScaleFault::NoPositiveSize;
    QTest::newRow("all zero")                    << TAdjustmentData{} << 0 << ScaleFault::NoPositiveSize;
    QTest::newRow("positive infinity")           << Example([](TAdjustmentData &d) { d.Di_Etalona[3] = Inf; }) << 0 << tooLarge;
    // Each size is finite, but their difference of 3.4e308 is more than a double can hold.
    QTest::newRow("range overflows")             << Example([](TAdjustmentData &d) { d.D_nb = -1.7e308; d.D_nm = 1.7e308; }) << 0 << tooLarge;
    // The range is the smallest positive double, and 400 divided by it overflows. The sizes do
    // differ, so the fault is not that they coincide.
    QTest::newRow("scale overflows")             << Keys(5e-324, 1e-323, 5e-324, 5e-324, 5e-324, 0) << 0 << ScaleFault::SpreadTooSmall;
    QTest::newRow("sizes 1e-310 apart")          << Keys(1e-310, 2e-310, 1e-310, 1.5e-310, 1e-310, 0) << 1 << ScaleFault::SpreadTooSmall;
    // Unlike a NaN in D_Etalona, this one spoils the scale: D_nb is its starting value, and no
    // comparison with NaN can replace it.
    QTest::newRow("NaN D_nb")                    << Example([](TAdjustmentData &d) { d.D_nb = NaN; }) << 0 << tooLarge;
    // clang-format on
}

void TestDiagramLayout::undefinedScale()
{
    QFETCH(TAdjustmentData, record);
    QFETCH(int, kind);
    QFETCH(ScaleFault, fault);
    const DiagramLayout l = ComputeDiagramLayout(record, SurfaceKindFromIndex(kind));
    QVERIFY(!l.ScaleDefined);
    QCOMPARE(l.Fault, fault);
    // All rows stay at Y0, so a caller that reads them without a scale gets a position inside the
    // picture.
    QCOMPARE(Rows(l), (QList<int>{228, 228, 228, 228, 228, 228, 228}));
}

void TestDiagramLayout::labelMiddles_data()
{
    QTest::addColumn<TAdjustmentData>("record");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("tMiddle");
    QTest::addColumn<int>("teMiddle");

    // clang-format off
    QTest::newRow("worked example, external")        << WorkedExampleRecord(SurfaceKind::External) << 0 << 428 << 339;
    // (445 + 484) / 2 = 464.5 goes to the even neighbour.
    QTest::newRow("worked example, internal")        << WorkedExampleRecord(SurfaceKind::Internal) << 1 << 378 << 464;
    // Band edges at rows -38691 and 39387: the middle of the rows held to
    // +-20000 would be 0, half the label outside the window.
    QTest::newRow("band far taller than the bitmap") << TallBandRecord() << 1 << -20000 << 348;
    // Doubles this large cannot hold single rows, so averaging the edges would lose the 339. The
    // label still has to stand at the row of D_Etalona.
    QTest::newRow("band edges beyond 2^53 rows")     << Example([](TAdjustmentData &d) { d.T_e = 1e300; }) << 0 << 428 << 339;
    // Half of T_e times 4000 is infinite, and the mean of plus and minus infinity is NaN. The
    // middle must be 339 all the same.
    QTest::newRow("band edges beyond a double")      << Example([](TAdjustmentData &d) { d.T_e = 1.7e308; }) << 0 << 428 << 339;
    // Sizes from 75 to 76 at 400 pixels per millimetre: a D_nm of 0 lies at
    // row -29772, and the middle of T at -14572 (not at -9686 between the
    // held rows).
    QTest::newRow("D_nm at zero, 30000 rows up")     << Keys(0.0, 76.0, 75.0, 75.5, 75.5, 0.1) << 0 << -14572 << 428;
    // The true middle of T lies far above the range, so it is held at -20000 like any other row.
    QTest::newRow("D_nm at -1e300")                  << Keys(-1e300, 76.0, 75.0, 75.5, 75.5, 0.1) << 0 << -20000 << 428;
    // clang-format on
}

// The labels T and T_e go to the middles of the true rows, not of the rows
// held to the limits.
void TestDiagramLayout::labelMiddles()
{
    QFETCH(TAdjustmentData, record);
    QFETCH(int, kind);
    QFETCH(int, tMiddle);
    QFETCH(int, teMiddle);
    const DiagramLayout l = ComputeDiagramLayout(record, SurfaceKindFromIndex(kind));
    QVERIFY(l.ScaleDefined);
    QCOMPARE(l.Y_T_middle, tMiddle);
    QCOMPARE(l.Y_Te_middle, teMiddle);
}

void TestDiagramLayout::roundingAndSaturation_data()
{
    QTest::addColumn<TAdjustmentData>("record");
    QTest::addColumn<QList<int>>("rows");

    // Range 400 gives a scale of exactly 1, so the halves stay halves.
    // clang-format off
    QTest::newRow("halves go to the even neighbour")       << Keys(100, 500, 198.5, 199.5, 102.5, 1.0) << QList<int>{228, 628, 326, 328, 230, 230, 231};
    // D_Etalona lies at 328.25 and the edges at 328 and 328.5. The half goes to the even 328, so
    // all three share a row.
    QTest::newRow("band edges round their halves to even") << Keys(100, 500, 300, 300, 200.25, 0.5) << QList<int>{228, 628, 428, 428, 328, 328, 328};
    // clang-format on
}

// The scale is checked for exact equality first, since a scale that is slightly off would turn the
// halves into other fractions.
void TestDiagramLayout::roundingAndSaturation()
{
    QFETCH(TAdjustmentData, record);
    QFETCH(QList<int>, rows);
    const DiagramLayout l = ComputeDiagramLayout(record, SurfaceKind::External);
    QCOMPARE(l.Scale, 1.0);
    QCOMPARE(Rows(l), rows);
}

// Tests the rounding on its own, including negative halves: -2.5 goes to -2. Values beyond the
// limit and infinities are held to it with their sign, and NaN goes to the positive limit.
void TestDiagramLayout::roundToPosition()
{
    QCOMPARE(RoundToPosition(2.5), 2);
    QCOMPARE(RoundToPosition(3.5), 4);
    QCOMPARE(RoundToPosition(-2.5), -2);
    QCOMPARE(RoundToPosition(1e300), DiagramLayout::PositionLimit);
    QCOMPARE(RoundToPosition(-Inf), -DiagramLayout::PositionLimit);
    QCOMPARE(RoundToPosition(NaN), DiagramLayout::PositionLimit);
}

// Clearing sets the 25 sizes to zero but must leave index 0 alone, because the scale is kept in
// the same table.
void TestDiagramLayout::clearingKeepsScale()
{
    DiagramLayout l =
        ComputeDiagramLayout(WorkedExampleRecord(SurfaceKind::External), SurfaceKind::External);
    // The scale is saved before the call, because clearing changes the table in place.
    const double scale = l.DiagramValues[0];
    ClearDiagramSizes(l.DiagramValues);
    QCOMPARE(l.DiagramValues[0], scale);
    for (int i = 1; i <= 25; ++i)
        QCOMPARE(l.DiagramValues[i], 0.0);
}

QTEST_GUILESS_MAIN(TestDiagramLayout)
#include "tst_diagram_layout.moc"
