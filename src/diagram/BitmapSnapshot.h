#pragma once

#include <QByteArray>
#include <QImage>

// A complete, lossless copy of a bitmap in the bitmap file format: file
// header, information header, pixel rows. Written as 32 bits per pixel, rows
// top-down, so that the rows are the image's own bytes and both directions
// cost one copy of the pixels at most.
QByteArray WriteBitmapFile(const QImage &image);

// Reads a file written by WriteBitmapFile back into an image. The image keeps
// the file's bytes as its pixels (no copy); anything else in the bitmap
// format is decoded the ordinary way. A null image when it cannot be read.
QImage ReadBitmapFile(QByteArray file);
