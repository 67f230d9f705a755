#pragma once

#include <QImage>

// The legend, 250 × 48: a blue dot for the diameters turned with the
// preliminary etalon, a green one for those turned with the corrected etalon,
// each followed by its explanation. Only the text is anti-aliased; the dots
// keep their exact colours, which are those of the diagram's markers.
QImage drawLegend();
