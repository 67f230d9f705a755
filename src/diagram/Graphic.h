#pragma once

class Canvas;

// The drawing primitives of the diagram. They draw with the colours the
// caller has set; the pen width, pen style and brush style some of them set
// stay set for whatever is drawn next. Coordinates are pixels of the bitmap,
// x to the right, y downwards.

// Line from (x1, y1) to (x2, y2) with the current pen, the end point not
// painted; the current position ends at (x2, y2).
void DrawLine(Canvas &canvas, int x1, int y1, int x2, int y2);
// Pen solid and 1 pixel wide, then DrawLine.
void DrawSolidLine(Canvas &canvas, int x1, int y1, int x2, int y2);
// Pen solid and 3 pixels wide, a circle inscribed in the square from
// (x - 6, y - 6) to (x + 6, y + 6) filled with the current brush; then the
// brush style is solid.
void DrawMarker(Canvas &canvas, int x, int y);
// The two 10-pixel strokes of an open arrowhead with its point at the tip,
// opening towards the second point, its barbs 3 pixels either side of the
// line. Nothing when the two points coincide. The current position ends at
// the second barb.
void DrawArrowHead(Canvas &canvas, int tipX, int tipY, int towardX, int towardY);
// Pen 1 pixel wide, the line from (x1, y1) to (x2, y2), an arrowhead at
// (x1, y1) when bothEnds is set, and always one at (x2, y2).
void DrawDimensionLine(Canvas &canvas, int x1, int y1, int x2, int y2, bool bothEnds);
