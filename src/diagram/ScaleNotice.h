#pragma once

#include "diagram/DiagramLayout.h"

#include <QString>

// The line the diagram window shows instead of a drawing when the layout has
// no scale: what happened, in a few words. Empty when there is a scale.
QString ScaleNotice(ScaleFault fault);
