#include "diagram/DiagramDrawing.h"

#include "canvas/Canvas.h"
#include "diagram/Graphic.h"

namespace {

constexpr int X0 = DiagramLayout::X0;
constexpr int Y0 = DiagramLayout::Y0;

// Extension line and leader of one key size.
void DrawKeySize(Canvas &canvas, int y, int dx, int extensionEnd)
{
    DrawSolidLine(canvas, X0, y, extensionEnd, y);
    DrawDimensionLine(canvas, X0 + dx, 50, X0 + dx, y, false);
}

void SetPenAndBrush(Canvas &canvas, QRgb color)
{
    canvas.setPenColor(color);
    canvas.setBrushColor(color);
}

} // namespace

void DrawDiagram(Canvas &canvas, const DiagramLayout &layout)
{
    if (!layout.ScaleDefined)
        return;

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

    DrawSolidLine(canvas, X0 - 202, layout.Y_Te_min, X0, layout.Y_Te_min);
    DrawSolidLine(canvas, X0 - 202, layout.Y_Te_max, X0, layout.Y_Te_max);
    DrawDimensionLine(canvas, X0 - 197, layout.Y_Te_min, X0 - 197, layout.Y_Te_max, true);

    // Hatches the band only where D_Etalona lies in the grey field.
    canvas.setBrushStyle(Canvas::BrushStyle::FDiagonal);
    canvas.setBrushColor(DiagramColor::Black);
    canvas.floodFillSurface(X0 - 74, layout.Y_D_Etalona, DiagramColor::MidGrey);

    DrawKeySize(canvas, layout.Y_D_nm, layout.Dx_D_nm, X0 + layout.Dx_D_nm + 5);
    DrawKeySize(canvas, layout.Y_D_nb, layout.Dx_D_nb, X0 + layout.Dx_D_nb + 5);
    // The D_nalag extension line runs on to the tip of the cutter picture.
    DrawKeySize(canvas, layout.Y_D_nalag, layout.Dx_D_nalag, layout.NalagLineEnd);
    DrawKeySize(canvas, layout.Y_D_pEtalona, layout.Dx_D_pEtalona, X0 + layout.Dx_D_pEtalona + 5);
    DrawKeySize(canvas, layout.Y_D_Etalona, layout.Dx_D_Etalona, X0 + layout.Dx_D_Etalona + 5);

    canvas.setBrushStyle(Canvas::BrushStyle::Solid);
    SetPenAndBrush(canvas, DiagramColor::Red);
    DrawMarker(canvas, X0, layout.Y_D_nalag);
    SetPenAndBrush(canvas, DiagramColor::Black);
    DrawMarker(canvas, X0, layout.Y_D_pEtalona);
    DrawMarker(canvas, X0, layout.Y_D_Etalona);
    SetPenAndBrush(canvas, DiagramColor::Blue);
    for (const std::optional<int> &y : layout.Y_Di_pEtalona) {
        if (y)
            DrawMarker(canvas, X0 - 20, *y);
    }
    SetPenAndBrush(canvas, DiagramColor::Green);
    for (const std::optional<int> &y : layout.Y_Di_Etalona) {
        if (y)
            DrawMarker(canvas, X0 - 40, *y);
    }

    canvas.setBrushStyle(Canvas::BrushStyle::Solid);
    canvas.setBrushColor(DiagramColor::LightGrey);
    if (!layout.Internal) {
        canvas.floodFillSurface(X0 - 75, layout.Y_D_nm - 1, DiagramColor::White);
        canvas.floodFillSurface(X0 - 75, 50, DiagramColor::White);
        // When D_nb is the largest size its line lies on the bottom edge and
        // this seed falls on the outline: nothing is filled.
        canvas.floodFillSurface(X0 - 75, layout.Y_D_nb + 1, DiagramColor::White);
    } else {
        // Just above the bottom edge: the piece below the lowest line drawn.
        canvas.floodFillSurface(X0 - 100, Y0 + 395, DiagramColor::White);
    }
}
