#pragma once

#include "diagram/DiagramLayout.h"

#include <QRgb>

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

// Draws the tolerance field, the etalon's band, the key sizes with their
// leaders, the markers and the section fills on the canvas over the clean
// sketch, everything where the layout puts it. Without a defined scale
// nothing is drawn.
void DrawDiagram(Canvas &canvas, const DiagramLayout &layout);
