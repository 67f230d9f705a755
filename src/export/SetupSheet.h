#pragma once

#include "export/SheetContent.h"

#include <QByteArray>
#include <QImage>
#include <QString>

class QPainter;

// The diagram as the sheet shows it: the picture the diagram window shows,
// and its vertical scale (pixels of the picture per millimetre of diameter;
// 0 where the diagram has no scale).
struct SheetDiagram
{
    QImage Image;
    double PixelsPerMm = 0.0;
};

// The setup sheet, one A4 portrait page: title, identification (wrapped,
// never cut unless it could not fit the page at all), surface kind, the
// calculation's moment and the sheet's; the inputs as used, parts outside
// the drawing limits marked; the nine results and their formulas; the
// verdict; the diagram, as large as the rest leaves room for, with a caption
// of its markers and its scale on paper; lines to sign; a footer with the
// program's name and version. Every text is real text in `face`.
//
// The diagram is enlarged by whole pixels to the device's resolution (at
// 300 dpi each pixel becomes 2 × 2), so its one-pixel lines stay sharp.

// Paints the sheet on the painter's device, whose whole page is `page` (device pixels).
void PaintSetupSheet(QPainter &painter, const QRect &page, const SheetContent &sheet,
                     const SheetDiagram &diagram, const QString &face);

// The sheet as a PDF document at 300 dpi; `xmp`, when given, is the
// document's metadata packet (export/SheetRecord.h), written as it is.
QByteArray SetupSheetPdf(const SheetContent &sheet, const SheetDiagram &diagram,
                         const QString &face, const QByteArray &xmp = {});

// The diagram enlarged by the whole factor that the page asks for at `dpi`.
QImage SheetDiagramImage(const QImage &diagram, int dpi);

// How many millimetres of the sheet one millimetre of diameter takes when a
// diagram of `imageHeight` pixels is shown `shownHeightMm` tall; 0 without a scale.
double PaperMmPerDiameterMm(double pixelsPerMm, int imageHeight, double shownHeightMm);
