#include "diagram/RenderDiagram.h"

#include "canvas/Canvas.h"
#include "diagram/DiagramDrawing.h"

#include <QPainter>

QImage RenderDiagram(const Calculation &calculation)
{
    QImage sketch(QStringLiteral(":/assets/diagram/sketch.png"));
    QImage bitmap = sketch.isNull() ? QImage(1200, 650, QImage::Format_RGB32)
                                    : sketch.convertToFormat(QImage::Format_RGB32);
    if (sketch.isNull())
        bitmap.fill(Qt::white);
    const int kind = calculation.Kind == SurfaceKind::Internal ? SurfaceInternal : SurfaceExternal;
    const DiagramLayout layout = ComputeDiagramLayout(calculation.Data, kind);
    Canvas canvas(bitmap);
    DrawDiagram(canvas, layout, calculation.Data, kind);
    QImage image(1078, 652, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawImage(8, 0, bitmap);
    return image;
}
