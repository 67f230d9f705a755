/*
 * Paints the parts of the sheet that hold none of its tables: the diagram's caption, the lines to
 * sign and the footer. The callers give left and y in device pixels and widths in millimetres.
 * Heights have to stay within kCaptionHeight and kSignOffHeight, since the page's layout reserves
 * just that much. Each function sets the pen back to black after using another, as the painter is
 * shared.
 */
#include "export/SheetFurniture.h"

#include "calc/FormatResult.h"
#include "diagram/DiagramDrawing.h"
#include "export/ProgramInfo.h"
#include "export/SheetPainter.h"

#include <QPainter>

#include <vector>

namespace {

// Three lines: two that explain the markers and one for the scale.
constexpr double kCaptionLine = kCaptionHeight / 3;
// Two rows, one for each person who signs.
constexpr double kSignOffRow = kSignOffHeight / 2;

// A coloured point before the words that name it; returns where they start.
double Point(SheetPainter &p, double x, double y, QRgb color)
{
    // The radius; the centre lies one radius right of x, so the point's left edge is at x, and
    // halfway down the line.
    const double r = p.Mm(0.9);
    QPainter &painter = p.Painter();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgb(color));
    painter.drawEllipse(QPointF(x + r, y + p.Mm(kCaptionLine) / 2), r, r);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::black);
    // The point's diameter and a small space: 1.8 + 0.8 = 2.6 mm after x.
    return x + 2 * r + p.Mm(0.8);
}

} // namespace

double PaintDiagramCaption(SheetPainter &p, double left, double y, double paperPerMm,
                           const QString &separator)
{
    const QFont font = p.Font(7.5);
    struct Part
    {
        QRgb Color;
        QString Text; // marked
    };
    // The colours the diagram draws its markers in.
    const std::vector<std::vector<Part>> lines = {
        {{DiagramColor::Red, QStringLiteral("червона точка на осі деталі — D_{налаг};")},
         {DiagramColor::Black, QStringLiteral("чорні точки на осі — D′_{е} і D_{е}, кожна на "
                                              "рівні своєї виносної лінії з підписом;")}},
        {{DiagramColor::Blue, QStringLiteral("сині точки лівіше осі — деталі серії 1 (D′_{е});")},
         {DiagramColor::Green, QStringLiteral("зелені точки ще лівіше — деталі серії 2 (D_{е}).")}},
    };
    const double line = p.Mm(kCaptionLine);
    for (const std::vector<Part> &parts : lines) {
        double x = left;
        for (const Part &part : parts) {
            x = Point(p, x, y, part.Color);
            // The parts follow each other without fixed columns, so each text is measured to find
            // where the next point goes; the box has one pixel to spare.
            const double width = p.MarkedWidth(part.Text, font);
            p.Marked(QRectF(x, y, width + 1, line), part.Text, font);
            x += width + p.Mm(2.5);
        }
        y += line;
    }
    // PaperMmPerDiameterMm returns 0 for a diagram without a scale, and the caption then says so
    // instead of giving a number.
    const QString scale =
        paperPerMm > 0 ? QStringLiteral("Вертикальний масштаб діаграми: 1 мм діаметра займає %1 мм "
                                        "аркуша; по горизонталі розміри не в масштабі.")
                             .arg(QString::fromStdString(FormatNumber(
                                 paperPerMm, paperPerMm < 10 ? 2 : 1, separator.toStdString())))
                       : QStringLiteral("Вертикальний масштаб діаграми не визначено.");
    p.Text(QRectF(left, y, p.Mm(200), line), scale, font);
    // Two marker lines and this one add up to kCaptionHeight below the starting y.
    return y + line;
}

void PaintSignOff(SheetPainter &p, double left, double y, double widthMm)
{
    const QFont label = p.Font(9);
    const QFont hint = p.Font(6.5);
    QPainter &painter = p.Painter();
    // The top is in pixels because y runs in pixels; the other three are millimetres from the left
    // edge.
    const auto box = [&p, left](double top, double fromMm, double widthMm, double heightMm) {
        return QRectF(left + p.Mm(fromMm), top, p.Mm(widthMm), p.Mm(heightMm));
    };
    // Where each line to write on starts and how long it is.
    const std::pair<double, QString> fields[] = {
        {32, QStringLiteral("підпис")},
        {72, QStringLiteral("прізвище, ініціали")},
        {132, QStringLiteral("дата")},
    };
    // Taken in the order of the fields. The first two are fixed, and the last runs to the right
    // edge: at 180 mm it is 48.
    const double lengths[] = {38, 58, widthMm - 132};
    for (const QString &who : {QStringLiteral("Налагоджувальник"), QStringLiteral("Контролер")}) {
        p.Text(box(y, 0, 30, 5), who, label);
        const double rule = y + p.Mm(4.5);
        for (std::size_t i = 0; i < std::size(fields); ++i) {
            const double from = fields[i].first;
            // Four millimetres are left free after each line, so the first runs from 32 to 66 mm
            // and the second starts at 72.
            const double length = lengths[i] - 4;
            painter.setPen(QPen(Qt::black, p.Mm(0.15)));
            painter.drawLine(QPointF(left + p.Mm(from), rule),
                             QPointF(left + p.Mm(from + length), rule));
            painter.setPen(Qt::black);
            // The hint hangs under its line: 4.5 + 0.3 + 2.6 = 7.4 mm from the top of the row,
            // which kSignOffRow has to hold.
            p.Text(box(rule + p.Mm(0.3), from, length, 2.6), fields[i].second, hint,
                   Qt::AlignHCenter);
        }
        y += p.Mm(kSignOffRow);
    }
}

void PaintFooter(SheetPainter &p, double left, double y, double widthMm)
{
    QPainter &painter = p.Painter();
    painter.setPen(QPen(QColor(110, 110, 110), p.Mm(0.2)));
    painter.drawLine(QPointF(left, y), QPointF(left + p.Mm(widthMm), y));
    painter.setPen(Qt::black);
    const QFont small = p.Font(8);
    const double top = y + p.Mm(1);
    // Both texts share one line, so this box ends 30 mm early to leave the right end to the page
    // number.
    p.Text(QRectF(left, top, p.Mm(widthMm - 30), p.Mm(5)),
           QStringLiteral("%1 %2 — %3").arg(ProgramName(), ProgramVersion(), ProgramPurpose()),
           small);
    p.Text(QRectF(left, top, p.Mm(widthMm), p.Mm(5)), QStringLiteral("Сторінка 1 з 1"), small,
           Qt::AlignRight);
}
