#include "diagram/DiagramLayout.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {

// v holds a whole number already (or is infinite or NaN).
int SaturateWhole(double v)
{
    constexpr double limit = DiagramLayout::PositionLimit;
    if (std::isnan(v) || v > limit)
        return DiagramLayout::PositionLimit;
    if (v < -limit)
        return -DiagramLayout::PositionLimit;
    return static_cast<int>(v);
}

// The row of a distance from MinValue in pixels, not yet held to the limits:
// a whole number, possibly far beyond an int, or infinite.
double TrueRow(double pixels)
{
    return std::nearbyint(pixels) + DiagramLayout::Y0;
}

// Round((a + b) / 2) of two true rows, halves to even. Beyond 2^53 a double
// no longer holds every whole number, and rows that large have lost the
// pixels their middle depends on: the centre, formed directly, stands in.
int MiddleRow(double a, double b, double centre)
{
    constexpr double wholeNumbersExact = 0x1p53;
    if (std::fabs(a) < wholeNumbersExact && std::fabs(b) < wholeNumbersExact)
        return SaturateWhole(std::nearbyint((a + b) / 2));
    return SaturateWhole(centre);
}

ScaleFault FaultOf(const DiagramLayout &l)
{
    if (std::isfinite(l.Scale) && l.Scale > 0.0)
        return ScaleFault::None;
    if (l.MaxValue == l.MinValue)
        return l.MinValue > 0.0 ? ScaleFault::SizesCoincide : ScaleFault::NoPositiveSize;
    if (std::isinf(l.Scale))
        return ScaleFault::SpreadTooSmall;
    return ScaleFault::SpreadTooLarge;
}

} // namespace

int RoundToPosition(double v)
{
    // nearbyint in the default rounding mode takes a half to the even neighbour.
    return SaturateWhole(std::nearbyint(v));
}

int DiagramLayout::YOf(double v) const
{
    return SaturateWhole(std::nearbyint((v - MinValue) * Scale) + Y0);
}

namespace {

// Every label's lower edge sits on row 131 whatever its height: k lifts it.
PicturePlace KeyLabel(int dx, int k)
{
    return PicturePlace{DiagramLayout::X0 + dx - 12, DiagramLayout::Y0 - k, true};
}

void PlacePictures(DiagramLayout &layout)
{
    DiagramPlacements &place = layout.Pictures;
    place.Img_T = {14, layout.Y_T_middle - 5, true};
    place.Img_T_e = {55, layout.Y_Te_middle - 8, true};
    place.Img_D_nm = KeyLabel(layout.Dx_D_nm, 120);
    place.Img_D_nb = KeyLabel(layout.Dx_D_nb, 118);
    place.Img_D_nalag = KeyLabel(layout.Dx_D_nalag, 135);
    place.Img_D_pEtalona = KeyLabel(layout.Dx_D_pEtalona, 112);
    place.Img_D_Etalona = KeyLabel(layout.Dx_D_Etalona, 112);
    // Both cutters follow D_nalag; only the one for this surface is shown.
    // The external tip is the picture's top row, the internal one its bottom row.
    place.Img_riz_zovn = {CutterExternalLeft, layout.Y_D_nalag, !layout.Internal};
    place.Img_riz_vnutr = {CutterInternalLeft, layout.Y_D_nalag - CutterInternalHeight,
                           layout.Internal};
}

} // namespace

DiagramLayout ComputeDiagramLayout(const TAdjustmentData &data, SurfaceKind kind)
{
    DiagramLayout layout;
    layout.Internal = IsInternal(kind);
    layout.NalagLineEnd = DiagramLayout::X0 + (layout.Internal ? 470 : 610);
    DiagramValuesTable &values = layout.DiagramValues;

    values[1] = data.D_nb;
    values[2] = data.D_nm;
    values[3] = data.D_nalag;
    values[4] = data.D_pEtalona;
    values[5] = data.D_Etalona;
    for (int i = 1; i <= 10; ++i) {
        values[5 + i] = data.Di_pEtalona[i];
        values[15 + i] = data.Di_Etalona[i];
    }

    // Both searches start from D_nb whatever its sign; only positive sizes
    // compete, so the zeros of unused measurement rows are passed over.
    layout.MinValue = values[1];
    layout.MaxValue = values[1];
    for (int i = 1; i <= 25; ++i) {
        if (values[i] > 0 && layout.MinValue > values[i])
            layout.MinValue = values[i];
        if (values[i] > 0 && layout.MaxValue < values[i])
            layout.MaxValue = values[i];
    }

    const double span = layout.Internal ? 300.0 : 400.0;
    const double range = layout.MaxValue - layout.MinValue;
    // No division by a zero range: the scale is then simply infinite.
    layout.Scale = range == 0.0 ? std::numeric_limits<double>::infinity() : span / range;
    values[0] = layout.Scale;
    layout.Fault = FaultOf(layout);
    layout.ScaleDefined = layout.Fault == ScaleFault::None;

    if (layout.ScaleDefined) {
        layout.Y_D_nm = layout.YOf(data.D_nm);
        layout.Y_D_nb = layout.YOf(data.D_nb);
        layout.Y_D_nalag = layout.YOf(data.D_nalag);
        layout.Y_D_pEtalona = layout.YOf(data.D_pEtalona);
        layout.Y_D_Etalona = layout.YOf(data.D_Etalona);
        // The distance from MinValue is formed first and half the band taken
        // off or added afterwards; the order shows in the last bit.
        const double scale = layout.Scale;
        const double fromMin = data.D_Etalona - layout.MinValue;
        const double teMin = TrueRow((fromMin - data.T_e / 2) * scale);
        const double teMax = TrueRow((fromMin + data.T_e / 2) * scale);
        layout.Y_Te_min = SaturateWhole(teMin);
        layout.Y_Te_max = SaturateWhole(teMax);
        layout.Y_Te_middle = MiddleRow(teMin, teMax, TrueRow(fromMin * scale));
        const double nmFromMin = data.D_nm - layout.MinValue;
        const double nbFromMin = data.D_nb - layout.MinValue;
        layout.Y_T_middle = MiddleRow(TrueRow(nmFromMin * scale), TrueRow(nbFromMin * scale),
                                      TrueRow((nmFromMin * 0.5 + nbFromMin * 0.5) * scale));
    }

    // Columns: a bubble sort that leaves equal neighbours alone, then each key
    // takes 40 times the highest place its value holds, so equal keys share
    // the rightmost column of their group.
    std::array<double, 6> &sorted = layout.SortedSizes;
    for (int i = 1; i <= 5; ++i)
        sorted[i] = values[i];
    for (int pass = 1; pass <= 4; ++pass) {
        for (int j = 1; j <= 5 - pass; ++j) {
            if (sorted[j] > sorted[j + 1])
                std::swap(sorted[j], sorted[j + 1]);
        }
    }
    for (int i = 1; i <= 5; ++i) {
        const int dx = 40 * i;
        if (data.D_nm == sorted[i])
            layout.Dx_D_nm = dx;
        if (data.D_nb == sorted[i])
            layout.Dx_D_nb = dx;
        if (data.D_nalag == sorted[i])
            layout.Dx_D_nalag = dx;
        if (data.D_pEtalona == sorted[i])
            layout.Dx_D_pEtalona = dx;
        if (data.D_Etalona == sorted[i])
            layout.Dx_D_Etalona = dx;
    }
    if (!layout.ScaleDefined)
        return layout;
    for (int i = 1; i <= 10; ++i) {
        if (data.Di_pEtalona[i] > 0)
            layout.Y_Di_pEtalona[i] = layout.YOf(data.Di_pEtalona[i]);
        if (data.Di_Etalona[i] > 0)
            layout.Y_Di_Etalona[i] = layout.YOf(data.Di_Etalona[i]);
    }
    PlacePictures(layout);
    return layout;
}

void ClearDiagramSizes(DiagramValuesTable &values)
{
    for (int i = 1; i <= 25; ++i)
        values[i] = 0.0;
}
