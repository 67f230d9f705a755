#pragma once

#include <QImage>

// The two cutters in four exact colours: black outline, dark-grey body,
// light-grey cutting plate, white round them (white is see-through when the
// window shows them, so none may lie inside an outline).

// 589 × 714: the head turned 45° with its tip, the topmost pixel, at (410, 0);
// the shank below it ends in a wavy break line.
QImage drawExternalCutter();

// 489 × 432: a boring cutter whose tip is the bottom row, columns 191..194;
// the shank runs off to the right and ends in a wavy break line.
QImage drawInternalCutter();
