#pragma once

#include "calc/TAdjustmentData.h"
#include "diagram/DiagramLayout.h"

#include <QRgb>

#include <optional>

class Canvas;

namespace DiagramColor {
inline constexpr QRgb Black = 0xff000000;
inline constexpr QRgb White = 0xffffffff;
inline constexpr QRgb MidGrey = 0xff7f7f7f;   // tolerance field
inline constexpr QRgb LightGrey = 0xffc3c3c3; // section fills
inline constexpr QRgb Red = 0xffff0000;       // D_nalag
inline constexpr QRgb Blue = 0xff0000ff;      // series 1
inline constexpr QRgb Green = 0xff008000;     // series 2
} // namespace DiagramColor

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
    PicturePlace Img_D_nm;
    PicturePlace Img_D_nb;
    PicturePlace Img_D_nalag;
    PicturePlace Img_D_pEtalona;
    PicturePlace Img_D_Etalona;
    PicturePlace Img_T;
    PicturePlace Img_T_e;
    PicturePlace Img_riz_zovn;
    PicturePlace Img_riz_vnutr;
};

// Fixed columns of the two cutter pictures; only their Top follows D_nalag.
inline constexpr int CutterExternalLeft = 472;
inline constexpr int CutterInternalLeft = 548;
inline constexpr int CutterInternalHeight = 432;

// Draws the tolerance field, the etalon's band, the key sizes with their
// leaders, the markers and the section fills on the canvas over the clean
// sketch, and says where the label and cutter pictures go. surfaceKind 0 is
// external, any other value internal. Without a defined scale nothing is drawn
// and nothing is placed.
std::optional<DiagramPlacements> DrawDiagram(Canvas &canvas, const DiagramLayout &layout,
                                             const TAdjustmentData &data, int surfaceKind);
