#pragma once

#include <QImage>

// A copy of `image` in the 32-bit form the canvas draws on (Format_RGB32),
// pixel for pixel. A black-and-white picture (Format_Mono, as the clean
// sketch is kept) is expanded a byte, eight pixels, at a time: several times
// faster than Qt's general conversion, which each opening of the diagram
// would otherwise pay.
QImage ColourCopy(const QImage &image);
