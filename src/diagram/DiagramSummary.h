#pragma once

#include "calc/Calculation.h"

#include <QString>

// What the diagram shows, in a few words for a screen reader: the surface
// kind, the five key sizes and how many measured points of each series are
// drawn, with the calculation's decimal separator. `drawn` is false when no
// scale could be found and nothing was drawn.
QString DiagramSummary(const Calculation &calculation, bool drawn);
