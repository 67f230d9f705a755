#pragma once

#include "calc/Calculation.h"
#include "diagram/DiagramLayout.h"

#include <QString>

// What the diagram shows, in a few words for a screen reader: the surface
// kind, the five key sizes and how many measured points of each series are
// drawn, with the calculation's decimal separator. Without a scale nothing was
// drawn, and it says why, as the window does.
QString DiagramSummary(const Calculation &calculation, ScaleFault fault);
