/*
 * Paints text and tables on a QPainter's page, measuring against that painter's device so that
 * widths compare directly with boxes in device pixels. A one-line text is measured first and, when
 * too wide, set in a smaller font down to a floor. Marked text goes through MarkedLine, which lays
 * its runs out raised, lowered or barred; measuring and drawing share it, so they agree on a
 * text's width in a given font. Table paints its cells through the same path. The painter is held
 * by reference and must outlive this object.
 */
#include "export/SheetPainter.h"

#include "calc/MarkedText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace {

// Used when the painter has no device, as before QPainter::begin.
constexpr int kPdfDpi = 300;
constexpr double kSmallest = 0.6; // a text is set no smaller than this share of its size
// The font must have its size in points, as those from Font() do: pointSizeF() is -1 for one sized
// in pixels.
QFont Scaled(const QFont &font, double factor)
{
    QFont scaled = font;
    scaled.setPointSizeF(font.pointSizeF() * factor);
    return scaled;
}

} // namespace

// The resolution is read once, here. Mm uses this vertical value for both directions: at 300 dpi,
// Mm(25.4) is 300 pixels.
SheetPainter::SheetPainter(QPainter &painter, const QString &face)
    : m_painter(painter), m_face(face),
      m_dpi(painter.device() != nullptr ? painter.device()->logicalDpiY() : kPdfDpi)
{}

QFont SheetPainter::Font(double points, bool bold) const
{
    QFont font(m_face);
    font.setPointSizeF(points);
    font.setBold(bold);
    // Advances as the font designs them: the PDF viewer sets a line's glyphs
    // by those, and a piece placed after it (a subscript) must meet them.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

void SheetPainter::Text(const QRectF &box, const QString &text, const QFont &font,
                        Qt::Alignment align)
{
    const double width = QFontMetricsF(font, m_painter.device()).horizontalAdvance(text);
    // A text 400 wide in a box of 300 is set at 0.75 of its size, 12 points becoming 9. One 600
    // wide would need 0.5 but gets 0.6, so at about 360 it is still wider than the box.
    m_painter.setFont(width > box.width() && width > 0
                          ? Scaled(font, std::max(kSmallest, box.width() / width))
                          : font);
    m_painter.drawText(box, static_cast<int>(align | Qt::AlignVCenter), text);
}

namespace {

// A marked text laid out on one line: Qt sets the scripts smaller and lower
// or higher, and draws the bar as an overline.
class MarkedLine
{
public:
    // m_runs is declared before m_layout and so is filled first; the layout's text is built from
    // it.
    MarkedLine(const QString &marked, const QFont &font, const QPaintDevice *device)
        : m_runs(Runs(marked.toStdString())), m_layout(Text(m_runs), font, device)
    {
        QList<QTextLayout::FormatRange> formats;
        int start = 0;
        for (const TextRun &run : m_runs) {
            // Ranges count the QChars of the laid-out text, bars included: a barred "D" takes two,
            // so the next run starts at 2. The length of run.Text would shift every later format.
            const auto length = static_cast<int>(RunText(run).size());
            QTextLayout::FormatRange range{start, length, {}};
            if (run.Level == RunLevel::Subscript)
                range.format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
            if (run.Level == RunLevel::Superscript)
                range.format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
            formats << range;
            start += length;
        }
        // Formats and options go in before the line is created, because its width, ascent and
        // descent depend on them.
        m_layout.setFormats(formats);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        m_layout.setTextOption(option);
        m_layout.beginLayout();
        m_line = m_layout.createLine();
        m_layout.endLayout();
    }

    double Width() const { return m_line.isValid() ? m_line.naturalTextWidth() : 0.0; }
    double Ascent() const { return m_line.isValid() ? m_line.ascent() : 0.0; }
    double Descent() const { return m_line.isValid() ? m_line.descent() : 0.0; }
    void Draw(QPainter &painter, QPointF topLeft) const { m_layout.draw(&painter, topLeft); }

private:
    // A bar is the combining macron, so that the text copied out of the PDF
    // holds the same "D̄" as the window's.
    static QString RunText(const TextRun &run)
    {
        const QString text = QString::fromStdString(run.Text);
        if (!run.Bar)
            return text;
        QString barred;
        for (const QChar c : text) {
            barred += c;
            // The macron follows the character it covers. A character outside the basic plane is a
            // surrogate pair, and a macron after its first half would split it.
            if (!c.isHighSurrogate())
                barred += QChar(0x0304);
        }
        return barred;
    }

    static QString Text(const std::vector<TextRun> &runs)
    {
        QString text;
        for (const TextRun &run : runs)
            text += RunText(run);
        return text;
    }

    std::vector<TextRun> m_runs;
    QTextLayout m_layout;
    // Refers into m_layout and is valid only as long as that is.
    QTextLine m_line;
};

} // namespace

double SheetPainter::MarkedWidth(const QString &marked, const QFont &font) const
{
    return MarkedLine(marked, font, m_painter.device()).Width();
}

void SheetPainter::Marked(const QRectF &box, const QString &marked, const QFont &font,
                          Qt::Alignment align)
{
    QFont fitted = font;
    // The width at full size decides the factor; the text is then laid out again, because
    // alignment needs the width it has after shrinking.
    const double natural = MarkedWidth(marked, font);
    if (natural > box.width() && natural > 0)
        fitted = Scaled(font, std::max(kSmallest, box.width() / natural));
    const MarkedLine line(marked, fitted, m_painter.device());
    double x = box.left();
    // A text still too wide at the smallest size runs out of the box: on the left when aligned
    // right, on both sides when centred, otherwise on the right.
    if (align & Qt::AlignRight)
        x = box.right() - line.Width();
    else if (align & Qt::AlignHCenter)
        x = box.center().x() - line.Width() / 2;
    // Centres the line's height, not its baseline: with ascent 30, descent 10 and the box's centre
    // at 100, the line spans 80 to 120. Vertical flags in align are not looked at.
    const double top = box.center().y() - (line.Ascent() + line.Descent()) / 2;
    line.Draw(m_painter, QPointF(x, top));
}

QStringList SheetPainter::Wrap(const QString &text, const QFont &font, double firstWidth,
                               double width) const
{
    QTextLayout layout(text, font, m_painter.device());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before the line is read, since it decides how much text the line
        // takes. The list is empty only for the first line.
        line.setLineWidth(lines.isEmpty() ? firstWidth : width);
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

double SheetPainter::Table(double left, double top, double width, std::vector<SheetColumn> columns,
                           const std::vector<QStringList> &rows, double rowHeight)
{
    double fixed = 0.0;
    int flexible = 0;
    for (const SheetColumn &c : columns) {
        fixed += c.Width;
        flexible += c.Width == 0.0 ? 1 : 0;
    }
    // Columns of width 0 share the rest equally: of 1000, with 200 and 300 fixed and two zeros,
    // each gets 250. The columns are a copy, so the caller's widths stay 0.
    for (SheetColumn &c : columns) {
        if (c.Width == 0.0)
            c.Width = (width - fixed) / std::max(flexible, 1);
    }
    const double pad = Mm(1.2);
    const QFont header = Font(8, true);
    const QFont body = Font(8);
    const double bottom = top + rowHeight * static_cast<double>(rows.size() + 1);

    // Filled before the rules are drawn, so that the grey does not cover them.
    m_painter.fillRect(QRectF(left, top, width, rowHeight), QColor(232, 232, 232));
    m_painter.setPen(QPen(QColor(110, 110, 110), Mm(0.2)));
    // The header adds a row and the bottom edge a rule: 4 rows take 6 rules, r from 0 to 5.
    for (std::size_t r = 0; r <= rows.size() + 1; ++r) {
        const double y = top + rowHeight * static_cast<double>(r);
        m_painter.drawLine(QPointF(left, y), QPointF(left + width, y));
    }
    double x = left;
    for (const SheetColumn &c : columns) {
        m_painter.drawLine(QPointF(x, top), QPointF(x, bottom));
        x += c.Width;
    }
    m_painter.drawLine(QPointF(left + width, top), QPointF(left + width, bottom));

    // Text is drawn in the pen's colour, which is still the grey of the rules.
    m_painter.setPen(Qt::black);
    x = left;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const SheetColumn &column = columns[c];
        // Row 0 is the header, so rows[r] goes into cell r + 1.
        const auto cell = [&](std::size_t row) {
            const double y = top + rowHeight * static_cast<double>(row);
            return QRectF(x + pad, y, column.Width - 2 * pad, rowHeight);
        };
        Marked(cell(0), column.Header, header, column.Align);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            // A row shorter than the columns leaves its last cells blank; entries beyond the
            // columns are not painted.
            if (c < static_cast<std::size_t>(rows[r].size()))
                Marked(cell(r + 1), rows[r][static_cast<qsizetype>(c)], body, column.Align);
        }
        x += column.Width;
    }
    return bottom;
}
