#include "export/SetupSheet.h"

#include "calc/Inputs.h"
#include "export/ProgramInfo.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <vector>

namespace {

constexpr double kDiagramDpi = 150.0; // dots of paper per pixel of the diagram
constexpr int kDiagramFactor = 2;     // whole-pixel enlargement: 300 dpi in the image
constexpr int kPdfDpi = 300;

struct Column
{
    QString Header;
    double Width; // device pixels; 0 takes what the others leave
    Qt::Alignment Align = Qt::AlignLeft;
};

class SheetPainter
{
public:
    SheetPainter(QPainter &painter, const QRect &page, const QString &face)
        : m_painter(painter), m_page(page), m_face(face),
          m_dpi(painter.device() != nullptr ? painter.device()->logicalDpiY() : kPdfDpi)
    {}

    double Mm(double mm) const { return mm * m_dpi / 25.4; }

    QFont Font(double points, bool bold = false) const
    {
        QFont font(m_face);
        font.setPointSizeF(points);
        font.setBold(bold);
        return font;
    }

    // Text in a box, cut short with an ellipsis when it does not fit.
    void Text(const QRectF &box, const QString &text, const QFont &font,
              Qt::Alignment align = Qt::AlignLeft)
    {
        m_painter.setFont(font);
        const QString shown =
            QFontMetricsF(font, m_painter.device()).elidedText(text, Qt::ElideRight, box.width());
        m_painter.drawText(box, static_cast<int>(align | Qt::AlignVCenter), shown);
    }

    // A ruled table with a grey header row; returns the bottom edge.
    double Table(double left, double top, double width, std::vector<Column> columns,
                 const std::vector<QStringList> &rows)
    {
        double fixed = 0.0;
        int flexible = 0;
        for (const Column &c : columns) {
            fixed += c.Width;
            flexible += c.Width == 0.0 ? 1 : 0;
        }
        for (Column &c : columns) {
            if (c.Width == 0.0)
                c.Width = (width - fixed) / std::max(flexible, 1);
        }
        const double rowHeight = Mm(4.4);
        const double pad = Mm(1.2);
        const QFont header = Font(8.5, true);
        const QFont body = Font(8.5);
        const double bottom = top + rowHeight * static_cast<double>(rows.size() + 1);

        m_painter.fillRect(QRectF(left, top, width, rowHeight), QColor(232, 232, 232));
        m_painter.setPen(QPen(QColor(110, 110, 110), Mm(0.2)));
        for (std::size_t r = 0; r <= rows.size() + 1; ++r) {
            const double y = top + rowHeight * static_cast<double>(r);
            m_painter.drawLine(QPointF(left, y), QPointF(left + width, y));
        }
        double x = left;
        for (const Column &c : columns) {
            m_painter.drawLine(QPointF(x, top), QPointF(x, bottom));
            x += c.Width;
        }
        m_painter.drawLine(QPointF(left + width, top), QPointF(left + width, bottom));

        m_painter.setPen(Qt::black);
        x = left;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const Column &column = columns[c];
            const auto cell = [&](std::size_t row) {
                const double y = top + rowHeight * static_cast<double>(row);
                return QRectF(x + pad, y, column.Width - 2 * pad, rowHeight);
            };
            Text(cell(0), column.Header, header, column.Align);
            for (std::size_t r = 0; r < rows.size(); ++r) {
                if (c < static_cast<std::size_t>(rows[r].size()))
                    Text(cell(r + 1), rows[r][static_cast<qsizetype>(c)], body, column.Align);
            }
            x += column.Width;
        }
        return bottom;
    }

    void Paint(const SheetContent &sheet, const QImage &diagram)
    {
        // The diagram sets the width of everything; a narrow page shrinks it.
        double diagramWidth = diagram.width() * m_dpi / kDiagramDpi;
        diagramWidth = std::min(diagramWidth, m_page.width() - 2 * Mm(10));
        const double diagramHeight = diagramWidth * diagram.height() / std::max(diagram.width(), 1);
        const double left = m_page.left() + (m_page.width() - diagramWidth) / 2;
        const double width = diagramWidth;
        double y = m_page.top() + Mm(10);

        m_painter.setPen(Qt::black);
        Text(QRectF(left, y, width, Mm(8)), kSheetTitle, Font(16, true));
        y += Mm(10);
        const QFont label = Font(10);
        const QFont value = Font(10, true);
        const std::pair<QString, QString> facts[] = {
            {QStringLiteral("Ідентифікаційні дані:"), sheet.Identification},
            {QStringLiteral("Дата і час:"), sheet.When},
            {QStringLiteral("Вид поверхні:"), sheet.SurfaceKind},
        };
        const double labelWidth = Mm(42);
        for (const auto &[name, text] : facts) {
            Text(QRectF(left, y, labelWidth, Mm(5)), name, label);
            Text(QRectF(left + labelWidth, y, width - labelWidth, Mm(5)), text, value);
            y += Mm(5);
        }
        y += Mm(3);

        const QFont section = Font(11, true);
        Text(QRectF(left, y, width, Mm(6)), QStringLiteral("Вихідні дані"), section);
        y += Mm(6.5);
        std::vector<QStringList> parameters;
        for (const auto *lines : {&sheet.Limits, &sheet.Coefficients}) {
            for (const SheetLine &l : *lines)
                parameters.push_back({l.Name, l.Symbol, l.Text, l.Unit});
        }
        const double gap = Mm(5);
        const double seriesWidth = Mm(62);
        const double parametersBottom = Table(left, y, width - seriesWidth - gap,
                                              {{QStringLiteral("Величина"), 0},
                                               {QStringLiteral("Позначення"), Mm(21)},
                                               {QStringLiteral("Значення"), Mm(17), Qt::AlignRight},
                                               {QStringLiteral("Од."), Mm(9)}},
                                              parameters);
        std::vector<QStringList> series;
        const std::vector<SheetLine> &first = sheet.Series[0];
        const std::vector<SheetLine> &second = sheet.Series[1];
        const std::size_t rows = std::max(first.size(), second.size());
        for (std::size_t i = 0; i < rows; ++i) {
            series.push_back({QString::number(i + 1), i < first.size() ? first[i].Text : QString(),
                              i < second.size() ? second[i].Text : QString()});
        }
        const auto header = [](const SeriesDefinition &s) {
            return QStringLiteral("%1, мм").arg(
                QString::fromUtf8(s.Symbol.data(), static_cast<qsizetype>(s.Symbol.size())));
        };
        const double seriesBottom = Table(left + width - seriesWidth, y, seriesWidth,
                                          {{QStringLiteral("№"), Mm(10), Qt::AlignRight},
                                           {header(kSeries[0]), 0, Qt::AlignRight},
                                           {header(kSeries[1]), 0, Qt::AlignRight}},
                                          series);
        y = std::max(parametersBottom, seriesBottom) + Mm(4);

        Text(QRectF(left, y, width, Mm(6)), QStringLiteral("Результати"), section);
        y += Mm(6.5);
        std::vector<QStringList> results;
        for (const SheetLine &r : sheet.Results)
            results.push_back({r.Name, r.Symbol, r.Text});
        y = Table(left, y, width,
                  {{QStringLiteral("Величина"), 0},
                   {QStringLiteral("Позначення"), Mm(24)},
                   {QStringLiteral("Результат"), Mm(34), Qt::AlignRight}},
                  results) +
            Mm(5);

        const QImage picture = SheetDiagramImage(diagram, m_dpi);
        const QRectF target(left, y, diagramWidth, diagramHeight);
        m_painter.drawImage(target, picture);
        m_painter.setPen(QPen(QColor(110, 110, 110), Mm(0.2)));
        m_painter.drawRect(target);

        const double footer = m_page.bottom() - Mm(12);
        m_painter.drawLine(QPointF(left, footer), QPointF(left + width, footer));
        m_painter.setPen(Qt::black);
        const QFont small = Font(8);
        Text(QRectF(left, footer + Mm(1), width - Mm(30), Mm(5)),
             QStringLiteral("%1 %2 — %3").arg(ProgramName(), ProgramVersion(), ProgramPurpose()),
             small);
        Text(QRectF(left, footer + Mm(1), width, Mm(5)), QStringLiteral("Сторінка 1 з 1"), small,
             Qt::AlignRight);
    }

private:
    QPainter &m_painter;
    QRect m_page;
    QString m_face;
    int m_dpi;
};

} // namespace

QImage SheetDiagramImage(const QImage &diagram, int dpi)
{
    // Whole pixels only: each pixel becomes a square of equal ones, no smoothing.
    const int factor = std::clamp(static_cast<int>(dpi / kDiagramDpi + 0.5), 1, kDiagramFactor);
    if (factor == 1)
        return diagram;
    return diagram.scaled(diagram.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

void PaintSetupSheet(QPainter &painter, const QRect &page, const SheetContent &sheet,
                     const QImage &diagram, const QString &face)
{
    // Lossless: the diagram's lines must not pick up the fringes of JPEG.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    SheetPainter(painter, page, face).Paint(sheet, diagram);
}

QByteArray SetupSheetPdf(const SheetContent &sheet, const QImage &diagram, const QString &face)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfDpi);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        writer.setTitle(QStringLiteral("%1 — %2").arg(kSheetTitle, sheet.Identification));
        writer.setCreator(QStringLiteral("%1 %2").arg(ProgramName(), ProgramVersion()));
        QPainter painter(&writer);
        PaintSetupSheet(painter, QRect(QPoint(0, 0), QSize(writer.width(), writer.height())), sheet,
                        diagram, face);
    }
    return pdf;
}
