#pragma once

#include "export/SheetContent.h"

#include <QByteArray>
#include <QImage>
#include <QString>

class QPainter;

// The setup sheet, one A4 portrait page: title, identification, date and
// time, surface kind; the inputs; the nine results; the diagram; a footer
// with the program's name and version. Every text is real text in `face`.
//
// The diagram gets 150 dots per inch of paper for each of its pixels and is
// enlarged by whole pixels to the device's resolution (at 300 dpi each pixel
// becomes 2 × 2), so its one-pixel lines stay sharp on paper and on screen.

// Paints the sheet on the painter's device, whose whole page is `page` (device pixels).
void PaintSetupSheet(QPainter &painter, const QRect &page, const SheetContent &sheet,
                     const QImage &diagram, const QString &face);

// The sheet as a PDF document at 300 dpi.
QByteArray SetupSheetPdf(const SheetContent &sheet, const QImage &diagram, const QString &face);

// The diagram enlarged by the whole factor that the page asks for at `dpi`.
QImage SheetDiagramImage(const QImage &diagram, int dpi);
