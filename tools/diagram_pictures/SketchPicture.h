#pragma once

#include <QImage>

// The workpiece in longitudinal section, 1200 × 650, black lines on white:
// the dash-dot axis, the upper block round it and, below a break, the lower
// block whose right edge is the end face (column 264) and whose bottom edge
// (row 628) is the outline farthest from the axis. The diagram seeds its
// fills and starts its lines at fixed pixels of it, so every outline sits
// at a fixed place and every outline is closed.
QImage drawSketch();
