#include "diagram/DiagramDrawing.h"

#include "Graphic.h"
#include "canvas/Canvas.h"

namespace {

constexpr int X0 = DiagramLayout::X0;
constexpr int Y0 = DiagramLayout::Y0;

// Extension line, leader and label of one key size. k lifts the label so that
// every label's lower edge sits on row 131 whatever its height.
PicturePlace DrawKeySize(Canvas &canvas, int y, int dx, int extensionEnd, int k)
{
    DrawSolidLine(canvas, X0, y, extensionEnd, y);
    DrawDimensionLine(canvas, X0 + dx, 50, X0 + dx, y, false);
    return PicturePlace{X0 + dx - 12, Y0 - k, true};
}

void SetPenAndBrush(Canvas &canvas, QRgb color)
{
    canvas.setPenColor(color);
    canvas.setBrushColor(color);
}

} // namespace

std::optional<DiagramPlacements> DrawDiagram(Canvas &canvas, const DiagramLayout &layout,
                                             const TAdjustmentData &data, int surfaceKind)
{
    if (!layout.ScaleDefined)
        return std::nullopt;

    const bool external = surfaceKind == SurfaceExternal;
    DiagramPlacements place;

    canvas.setPenColor(DiagramColor::Black);

    // Limit lines from left of the sketch across the lower block to the end face.
    DrawSolidLine(canvas, X0 - 242, layout.Y_D_nm, X0, layout.Y_D_nm);
    DrawSolidLine(canvas, X0 - 242, layout.Y_D_nb, X0, layout.Y_D_nb);
    DrawDimensionLine(canvas, X0 - 237, layout.Y_D_nm, X0 - 237, layout.Y_D_nb, true);

    // The seed sits one pixel below the D_nm line, inside the lower block, so
    // only the piece between the two limit lines turns grey.
    canvas.setBrushStyle(Canvas::BrushStyle::Solid);
    canvas.setBrushColor(DiagramColor::MidGrey);
    canvas.floodFillSurface(X0 - 75, layout.Y_D_nm + 1, DiagramColor::White);

    place.Img_T = {14, layout.Y_T_middle - 5, true};

    DrawSolidLine(canvas, X0 - 202, layout.Y_Te_min, X0, layout.Y_Te_min);
    DrawSolidLine(canvas, X0 - 202, layout.Y_Te_max, X0, layout.Y_Te_max);
    DrawDimensionLine(canvas, X0 - 197, layout.Y_Te_min, X0 - 197, layout.Y_Te_max, true);

    // Hatches the band only where D_Etalona lies in the grey field.
    canvas.setBrushStyle(Canvas::BrushStyle::FDiagonal);
    canvas.setBrushColor(DiagramColor::Black);
    canvas.floodFillSurface(X0 - 74, layout.Y_D_Etalona, DiagramColor::MidGrey);

    place.Img_T_e = {55, layout.Y_Te_middle - 8, true};

    // The D_nalag extension line runs on to the tip of the cutter picture.
    const int nalagEnd = X0 + (external ? 610 : 470);
    place.Img_D_nm =
        DrawKeySize(canvas, layout.Y_D_nm, layout.Dx_D_nm, X0 + layout.Dx_D_nm + 5, 120);
    place.Img_D_nb =
        DrawKeySize(canvas, layout.Y_D_nb, layout.Dx_D_nb, X0 + layout.Dx_D_nb + 5, 118);
    place.Img_D_nalag = DrawKeySize(canvas, layout.Y_D_nalag, layout.Dx_D_nalag, nalagEnd, 135);
    place.Img_D_pEtalona = DrawKeySize(canvas, layout.Y_D_pEtalona, layout.Dx_D_pEtalona,
                                       X0 + layout.Dx_D_pEtalona + 5, 112);
    place.Img_D_Etalona = DrawKeySize(canvas, layout.Y_D_Etalona, layout.Dx_D_Etalona,
                                      X0 + layout.Dx_D_Etalona + 5, 112);

    canvas.setBrushStyle(Canvas::BrushStyle::Solid);
    SetPenAndBrush(canvas, DiagramColor::Red);
    DrawMarker(canvas, X0, layout.Y_D_nalag);
    SetPenAndBrush(canvas, DiagramColor::Black);
    DrawMarker(canvas, X0, layout.Y_D_pEtalona);
    DrawMarker(canvas, X0, layout.Y_D_Etalona);
    SetPenAndBrush(canvas, DiagramColor::Blue);
    for (int i = 1; i <= 10; ++i) {
        if (data.Di_pEtalona[i] > 0)
            DrawMarker(canvas, X0 - 20, layout.YOf(data.Di_pEtalona[i]));
    }
    SetPenAndBrush(canvas, DiagramColor::Green);
    for (int i = 1; i <= 10; ++i) {
        if (data.Di_Etalona[i] > 0)
            DrawMarker(canvas, X0 - 40, layout.YOf(data.Di_Etalona[i]));
    }

    // Both cutters follow D_nalag; only the one for this surface is shown.
    // The external tip is the picture's top row, the internal one its bottom row.
    place.Img_riz_zovn = {CutterExternalLeft, layout.Y_D_nalag, external};
    place.Img_riz_vnutr = {CutterInternalLeft, layout.Y_D_nalag - CutterInternalHeight, !external};

    canvas.setBrushStyle(Canvas::BrushStyle::Solid);
    canvas.setBrushColor(DiagramColor::LightGrey);
    if (external) {
        canvas.floodFillSurface(X0 - 75, layout.Y_D_nm - 1, DiagramColor::White);
        canvas.floodFillSurface(X0 - 75, 50, DiagramColor::White);
        // When D_nb is the largest size its line lies on the bottom edge and
        // this seed falls on the outline: nothing is filled.
        canvas.floodFillSurface(X0 - 75, layout.Y_D_nb + 1, DiagramColor::White);
    } else {
        // Just above the bottom edge: the piece below the lowest line drawn.
        canvas.floodFillSurface(X0 - 100, Y0 + 395, DiagramColor::White);
    }
    return place;
}
