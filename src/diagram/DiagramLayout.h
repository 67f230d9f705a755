#pragma once

#include "calc/SurfaceKind.h"
#include "calc/TAdjustmentData.h"

#include <array>
#include <optional>

// Slot 0 holds Scale; slots 1..25 hold D_nb, D_nm, D_nalag, D_pEtalona,
// D_Etalona, Di_pEtalona[1..10] and Di_Etalona[1..10], in this order.
using DiagramValuesTable = std::array<double, 26>;

// Where a picture of the diagram window goes: client coordinates of the
// window, whose bitmap pixel (x, y) is shown at client (x + 8, y).
struct PicturePlace
{
    int Left = 0;
    int Top = 0;
    bool Visible = true;
};

struct DiagramPlacements
{
    PicturePlace Img_D_nm{296, 112};
    PicturePlace Img_D_nb{328, 112};
    PicturePlace Img_D_nalag{360, 96};
    PicturePlace Img_D_pEtalona{392, 120};
    PicturePlace Img_D_Etalona{424, 120};
    PicturePlace Img_T{32, 384};
    PicturePlace Img_T_e{56, 448};
    PicturePlace Img_riz_zovn{472, 392, false};
    PicturePlace Img_riz_vnutr{548, -48, false};
};

// Fixed columns of the two cutter pictures; only their Top follows D_nalag.
inline constexpr int CutterExternalLeft = 472;
inline constexpr int CutterInternalLeft = 548;
inline constexpr int CutterInternalHeight = 432;

// Why a layout has no scale, if it has none.
enum class ScaleFault
{
    None,
    SizesCoincide,  // every positive size is equal
    NoPositiveSize, // nothing but a D_nb of zero or less
    SpreadTooSmall, // so close that pixels per millimetre exceed a double
    SpreadTooLarge, // so far apart that their difference exceeds a double
};

// Where every size of the record goes on the diagram. Positions are pixels of
// the background bitmap, x to the right, y downwards; sizes are millimetres.
struct DiagramLayout
{
    static constexpr int X0 = 264; // middle column of the workpiece's end face
    static constexpr int Y0 = 228; // row of the smallest positive size

    // Rounded positions are held in this range: far outside the bitmap, so the
    // canvas clips them, yet small enough that no difference of two of them
    // overflows when squared as an int.
    static constexpr int PositionLimit = 20000;

    DiagramValuesTable DiagramValues{};
    double Scale = 0.0; // pixels per millimetre
    double MinValue = 0.0;
    double MaxValue = 0.0;
    // False when no finite, positive scale exists (Fault says why). Nothing
    // may then be drawn, and the positions below hold Y0.
    bool ScaleDefined = false;
    ScaleFault Fault = ScaleFault::None;

    int Y_D_nm = Y0;
    int Y_D_nb = Y0;
    int Y_D_nalag = Y0;
    int Y_D_pEtalona = Y0;
    int Y_D_Etalona = Y0;
    int Y_Te_min = Y0;
    int Y_Te_max = Y0;
    // Middles of the tolerance field and of the band, where the labels T and
    // T_e stand: taken from the rows before they are held to the limits, so a
    // band far taller than the bitmap has its label at its own middle, not
    // half way between the limits.
    int Y_T_middle = Y0;
    int Y_Te_middle = Y0;

    std::array<double, 6> SortedSizes{}; // 1..5, ascending; index 0 unused

    // Column of each key size's leader, counted from X0: 40, 80, ..., 200.
    // A key that equals no sorted size (a NaN) keeps 0.
    int Dx_D_nm = 0;
    int Dx_D_nb = 0;
    int Dx_D_nalag = 0;
    int Dx_D_pEtalona = 0;
    int Dx_D_Etalona = 0;

    bool Internal = false; // the side the cutter comes from (IsInternal of the kind)
    // Where the D_nalag extension line ends: at the tip of the cutter picture.
    int NalagLineEnd = X0 + 610;
    // Rows of the markers of the measured diameters, by row of each series;
    // none for a size of 0 or less (a row not in use holds 0).
    std::array<std::optional<int>, 11> Y_Di_pEtalona{};
    std::array<std::optional<int>, 11> Y_Di_Etalona{};
    // The label and cutter pictures. Without a defined scale they keep the
    // places they were designed at, and both cutters stay hidden.
    DiagramPlacements Pictures;

    // Row of size v: Round((v - MinValue) * Scale) + Y0, halves to even,
    // saturated to +-PositionLimit (NaN goes to the bottom).
    int YOf(double v) const;
};

// Gathers the record's sizes and works out the scale, the positions, the
// columns of the key sizes and the places of the pictures. An internal
// surface spreads the sizes over 300 pixels, any other kind over 400.
DiagramLayout ComputeDiagramLayout(const TAdjustmentData &data, SurfaceKind kind);

// What closing the diagram does to the table: the sizes go, the scale stays.
void ClearDiagramSizes(DiagramValuesTable &values);

// Round half to even, then saturate to +-DiagramLayout::PositionLimit.
int RoundToPosition(double v);
