#pragma once

#include <QByteArray>
#include <QImage>

// A complete, lossless copy of a bitmap in the bitmap file format: file
// header, information header, pixel rows top-down. An image of at most two
// colours (the clean sketch) is written at 1 bit per pixel with a colour
// table of two entries, a 32nd of its pixels' size; a 1-bit image's rows are
// copied as they are. Any other image is written at 32 bits per pixel, so
// that its rows are the image's own bytes.
QByteArray WriteBitmapFile(const QImage &image);

// Reads a file written by WriteBitmapFile back into an image of the file's
// depth: a 1-bit file gives a Format_Mono image, a 32-bit one Format_RGB32.
// The file's bytes become the image's pixels (no copy); anything else in the
// bitmap format is decoded the ordinary way, if it is not run-length encoded
// and holds all its rows. A null image when it cannot be read.
QImage ReadBitmapFile(QByteArray file);

// Writes the file's pixels over `into`, which must be a Format_RGB32 image of
// the file's size, without allocating another image (unless `into` shares
// its pixels with a copy). False, and `into` untouched, when the sizes differ
// or the file cannot be read.
bool RestoreBitmapFile(const QByteArray &file, QImage &into);
