#include "export/SetupSheet.h"

#include "calc/Inputs.h"
#include "export/ProgramInfo.h"
#include "export/ResultsClipboard.h"
#include "export/SheetFurniture.h"
#include "export/SheetPainter.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kDiagramDpi = 150.0; // dots of paper per pixel of the diagram, at most
constexpr int kDiagramFactor = 2;     // whole-pixel enlargement: 300 dpi in the image
constexpr int kPdfDpi = 300;

// Heights in millimetres.
constexpr double kTop = 8.0;
// The least margin at either side; the PDF page itself has none.
constexpr double kSide = 10.0;
constexpr double kTitle = 9.5;
constexpr double kFact = 4.6;      // a line of the facts, at the normal size
constexpr double kSmallFact = 3.7; // a line of a long identification, set smaller
constexpr double kSection = 6.0;   // a section's heading
constexpr double kRow = 4.0;       // a table row
constexpr double kLine = 4.2;      // a line of formulas or of the verdict
constexpr double kClosing = 5.5;
constexpr double kFormulaGap = 1.0; // between the results and their formulas
constexpr double kGap = 2.5;
constexpr double kFooter = 10.0;
// Below this height the identification gives way to the diagram, see MakePlan.
constexpr double kSmallestDiagram = 40.0;
constexpr int kNormalFactLines = 3; // a longer identification is set smaller

constexpr double kFactPoints = 9.5;
constexpr double kSmallFactPoints = 8.0;

QString Utf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A measured part as the series table shows it: a part outside the limits
// carries an arrow that survives printing in black and white.
QString PartText(const SheetLine &line)
{
    // An empty Place equals neither value, so a line without one keeps its bare text.
    if (line.Place == LimitPlace::Above)
        return line.Text + QStringLiteral(" ▲");
    if (line.Place == LimitPlace::Below)
        return line.Text + QStringLiteral(" ▼");
    return line.Text;
}

// Tells whether the line explaining the arrows is needed. FixedHeight and Inputs both ask it, so
// the height reserved and the height used agree.
bool AnyOutside(const SheetContent &sheet)
{
    for (const std::vector<SheetLine> &series : sheet.Series) {
        for (const SheetLine &line : series) {
            if (line.Place && *line.Place != LimitPlace::Inside)
                return true;
        }
    }
    return false;
}

// How the page is shared: the identification's lines, and the diagram's height.
struct Plan
{
    QStringList Identification;
    bool Small = false; // set at kSmallFactPoints
    bool Shortened = false;
    double DiagramHeight = 0.0; // millimetres
};

class SheetLayout
{
public:
    SheetLayout(QPainter &painter, const QRect &page, const SheetContent &sheet,
                const SheetDiagram &diagram, const QString &face)
        : m_p(painter, face), m_page(page), m_sheet(sheet), m_diagram(diagram)
    {
        // The diagram's width sets the width of the whole sheet: 900 pixels at 150 dpi give 152.4
        // mm. A wider picture is held to the page less both margins, 190 mm on A4, and what is
        // left over is split evenly between the sides.
        const double natural = m_diagram.Image.width() * 25.4 / kDiagramDpi;
        m_width = std::min(natural, m_page.width() / m_p.Mm(1) - 2 * kSide);
        m_left = m_page.left() + (m_page.width() - m_p.Mm(m_width)) / 2;
    }

    void Paint()
    {
        // The plan comes before any painting, because the lines of the identification at the top
        // decide the diagram's height at the bottom.
        const Plan plan = MakePlan();
        double y = m_page.top() + m_p.Mm(kTop);
        m_p.Painter().setPen(Qt::black);
        m_p.Text(Box(y, kTitle - 1.5), kSheetTitle, m_p.Font(16, true));
        y += m_p.Mm(kTitle);
        y = Facts(y, plan) + m_p.Mm(kGap);
        y = Inputs(y) + m_p.Mm(kGap);
        y = Results(y) + m_p.Mm(kGap);
        y = Verdict(y) + m_p.Mm(kGap);
        Diagram(y, plan.DiagramHeight);
        // These two take no y: they stand at fixed distances from the bottom edge, whatever the
        // blocks above used.
        SignOff();
        Footer();
    }

private:
    // A box in device pixels from a y in pixels and the rest in millimetres. A negative width
    // means up to the right edge of the content: with m_width 180 and fromMm 36 it is 144 mm wide.
    QRectF Box(double y, double heightMm, double fromMm = 0.0, double widthMm = -1.0) const
    {
        const double width = widthMm < 0 ? m_width - fromMm : widthMm;
        return QRectF(m_left + m_p.Mm(fromMm), y, m_p.Mm(width), m_p.Mm(heightMm));
    }

    static constexpr double kLabel = 36.0; // the facts' labels

    // The parameters and the series stand side by side, so the taller table counts: series of 5
    // and 3 parts beside 2 limits and 4 coefficients take max(5, 6) = 6 rows.
    int InputRows() const
    {
        const std::size_t series = std::max(m_sheet.Series[0].size(), m_sheet.Series[1].size());
        return static_cast<int>(
            std::max(series, m_sheet.Limits.size() + m_sheet.Coefficients.size()));
    }

    // Everything but the identification's lines and the diagram.
    double FixedHeight() const
    {
        const double facts = 2 * kFact;
        const double inputs =
            kSection + kRow * (InputRows() + 1) + (AnyOutside(m_sheet) ? kLine : 0);
        const double results = kSection + kRow * (m_sheet.Results.size() + 1) + kFormulaGap +
                               kLine * std::ceil(m_sheet.Formulas.size() / 2.0);
        const double verdict = kSection + kRow * 3 + kLine * m_sheet.Verdict.Lines.size() +
                               kClosing + kLine * m_sheet.Verdict.Capability.size();
        return kTop + kTitle + facts + kGap + inputs + kGap + results + kGap + verdict + kGap +
               kCaptionHeight + kGap + kSignOffHeight + kFooter;
    }

    // Shares what FixedHeight leaves between the identification and the diagram. The
    // identification is served first: normal size, then smaller, then shortened; the diagram gets
    // the remainder.
    Plan MakePlan() const
    {
        Plan plan;
        const double page = m_page.height() / m_p.Mm(1);
        const double room = page - FixedHeight();
        // The height at full width with the proportions kept; the 1 avoids a division by zero for
        // a null image.
        const double natural =
            m_width * m_diagram.Image.height() / std::max(m_diagram.Image.width(), 1);
        const auto wrap = [this](double points) {
            // Two widths, because Facts starts the first line after the label and the later ones
            // at the left edge. The font must match as well, or the lines measured here would not
            // fit there.
            return m_p.Wrap(m_sheet.Identification, m_p.Font(points, true),
                            m_p.Mm(m_width - kLabel), m_p.Mm(m_width));
        };
        plan.Identification = wrap(kFactPoints);
        if (plan.Identification.size() > kNormalFactLines) {
            plan.Small = true;
            plan.Identification = wrap(kSmallFactPoints);
        }
        const double line = plan.Small ? kSmallFact : kFact;
        // Only an identification that would leave the diagram less than its
        // smallest height is shortened, and the sheet then says so.
        const int fitting = static_cast<int>((room - kSmallestDiagram) / line);
        // With 70 mm of room and small lines, (70 - 40) / 3.7 gives 8 lines. An identification of
        // 11 keeps 7, and the eighth is the note that it was shortened. One line is kept even when
        // nothing fits, as the label stands beside it and the ellipsis needs a line to end.
        if (plan.Identification.size() > fitting) {
            plan.Shortened = true;
            plan.Identification = plan.Identification.mid(0, std::max(fitting - 1, 1));
            plan.Identification.back() += u'…';
        }
        const double taken = line * (plan.Identification.size() + (plan.Shortened ? 1 : 0));
        // The upper bound keeps the diagram from growing wider than the content; the lower one
        // keeps the height from going negative on a short page.
        plan.DiagramHeight = std::clamp(room - taken, 0.0, natural);
        return plan;
    }

    double Facts(double y, const Plan &plan)
    {
        const QFont label = m_p.Font(kFactPoints);
        const QFont value = m_p.Font(kFactPoints, true);
        const QFont identification = plan.Small ? m_p.Font(kSmallFactPoints, true) : value;
        // The same choice of line height as in MakePlan, whose sum relies on it.
        const double line = plan.Small ? kSmallFact : kFact;
        // The label on the identification's first line, at its size.
        m_p.Text(Box(y, line, 0, kLabel), QStringLiteral("Ідентифікаційні дані:"),
                 plan.Small ? m_p.Font(kSmallFactPoints) : label);
        for (qsizetype i = 0; i < plan.Identification.size(); ++i) {
            const double from = i == 0 ? kLabel : 0.0;
            m_p.Text(Box(y, line, from), plan.Identification[i], identification);
            y += m_p.Mm(line);
        }
        // This line was counted in the plan's taken height, so it may be painted only when
        // Shortened is set.
        if (plan.Shortened) {
            QFont note = m_p.Font(kSmallFactPoints);
            note.setItalic(true);
            m_p.Text(Box(y, line),
                     QStringLiteral("Ідентифікаційні дані скорочено: усі %1 символів не "
                                    "вміщуються на одному аркуші.")
                         .arg(m_sheet.Identification.size()),
                     note);
            y += m_p.Mm(line);
        }
        m_p.Text(Box(y, kFact, 0, kLabel), QStringLiteral("Вид поверхні:"), label);
        m_p.Text(Box(y, kFact, kLabel), m_sheet.SurfaceKind, value);
        y += m_p.Mm(kFact);
        // Both times share one line: the second label starts at the middle, and its value 26 mm
        // further on.
        const double half = m_width / 2;
        m_p.Text(Box(y, kFact, 0, kLabel), kCalculatedLabel, label);
        m_p.Text(Box(y, kFact, kLabel, half - kLabel), m_sheet.Calculated, value);
        m_p.Text(Box(y, kFact, half, 26), kGeneratedLabel, label);
        m_p.Text(Box(y, kFact, half + 26), m_sheet.Generated, value);
        return y + m_p.Mm(kFact);
    }

    // Paints a heading and returns the y below it. The box is 0.5 mm lower than the step, which
    // leaves a little air above what follows.
    double Section(double y, const QString &title)
    {
        m_p.Text(Box(y, kSection - 0.5), title, m_p.Font(11, true));
        return y + m_p.Mm(kSection);
    }

    double Inputs(double y)
    {
        y = Section(y, QStringLiteral("Вихідні дані"));
        std::vector<QStringList> parameters;
        // Limits first, then coefficients, in one table; FixedHeight counts the two together.
        for (const auto *lines : {&m_sheet.Limits, &m_sheet.Coefficients}) {
            for (const SheetLine &l : *lines)
                parameters.push_back({l.Name, l.Symbol, l.Text, l.Unit});
        }
        const double gap = 5.0;
        const double seriesWidth = 62.0;
        const double rowHeight = m_p.Mm(kRow);
        // The left table gets what the series table and the gap leave: 180 - 62 - 5 = 113 mm. Both
        // start at the same y.
        const double parametersBottom =
            m_p.Table(m_left, y, m_p.Mm(m_width - seriesWidth - gap),
                      {{QStringLiteral("Величина"), 0},
                       {QStringLiteral("Позначення"), m_p.Mm(21)},
                       {QStringLiteral("Значення"), m_p.Mm(20), Qt::AlignRight},
                       {QStringLiteral("Од."), m_p.Mm(8)}},
                      parameters, rowHeight);
        std::vector<QStringList> series;
        const std::vector<SheetLine> &first = m_sheet.Series[0];
        const std::vector<SheetLine> &second = m_sheet.Series[1];
        // The shorter series is filled up with empty cells, so neither list is read past its end.
        for (std::size_t i = 0; i < std::max(first.size(), second.size()); ++i) {
            series.push_back({QString::number(i + 1),
                              i < first.size() ? PartText(first[i]) : QString(),
                              i < second.size() ? PartText(second[i]) : QString()});
        }
        const auto header = [](const SeriesDefinition &s) {
            return Utf8(s.Written) + QStringLiteral(", мм");
        };
        const double seriesBottom =
            m_p.Table(m_left + m_p.Mm(m_width - seriesWidth), y, m_p.Mm(seriesWidth),
                      {{QStringLiteral("№"), m_p.Mm(9), Qt::AlignRight},
                       {header(kSeries[0]), 0, Qt::AlignRight},
                       {header(kSeries[1]), 0, Qt::AlignRight}},
                      series, rowHeight);
        // The next block starts below the taller of the two tables.
        y = std::max(parametersBottom, seriesBottom);
        if (AnyOutside(m_sheet)) {
            QFont note = m_p.Font(8);
            // Painted as marked text, since the notes contain D_{нб} and D_{нм}.
            m_p.Marked(Box(y, kLine),
                       QStringLiteral("▲ — %1; ▼ — %2")
                           .arg(OutsideNote(LimitPlace::Above), OutsideNote(LimitPlace::Below)),
                       note, Qt::AlignRight);
            y += m_p.Mm(kLine);
        }
        return y;
    }

    double Results(double y)
    {
        y = Section(y, QStringLiteral("Результати"));
        std::vector<QStringList> results;
        // The bare number stays out of the sheet: Text already shows it with its unit, and Number
        // serves the clipboard.
        for (const SheetLine &r : m_sheet.Results)
            results.push_back({r.Name, r.Symbol, r.Text});
        y = m_p.Table(m_left, y, m_p.Mm(m_width),
                      {{QStringLiteral("Величина"), 0},
                       {QStringLiteral("Позначення"), m_p.Mm(24)},
                       {QStringLiteral("Результат"), m_p.Mm(34), Qt::AlignRight}},
                      results, m_p.Mm(kRow)) +
            m_p.Mm(kFormulaGap);
        // Two formulas to a line, so that the record can be checked by hand.
        const QFont font = m_p.Font(9);
        const double half = m_width / 2;
        for (qsizetype i = 0; i < m_sheet.Formulas.size(); ++i) {
            // Even indexes go left, odd ones right, each with 1 mm free at both ends: at 180 mm
            // the columns run from 1 to 89 and from 91 to 179.
            const double from = i % 2 == 0 ? 1.0 : half + 1.0;
            m_p.Marked(Box(y, kLine, from, half - 2.0), m_sheet.Formulas[i], font);
            // y moves on after the right-hand formula, or after the last one when it stands alone
            // on the left. Three formulas thus take two lines.
            if (i % 2 == 1 || i + 1 == m_sheet.Formulas.size())
                y += m_p.Mm(kLine);
        }
        return y;
    }

    double Verdict(double y)
    {
        y = Section(y, Utf8(kVerdictTitle));
        const SheetVerdict &verdict = m_sheet.Verdict;
        std::vector<SheetColumn> columns;
        const double widths[] = {20, 8, 23, 23, 22, 22, 0};
        for (qsizetype i = 0; i < verdict.Header.size(); ++i)
            columns.push_back(
                {verdict.Header[i], m_p.Mm(widths[i]),
                 i == 0 || i + 1 == verdict.Header.size() ? Qt::AlignLeft : Qt::AlignRight});
        y = m_p.Table(m_left, y, m_p.Mm(m_width), columns,
                      {verdict.Series.begin(), verdict.Series.end()}, m_p.Mm(kRow));
        const QFont font = m_p.Font(8.5);
        for (const QString &line : verdict.Lines) {
            m_p.Marked(Box(y, kLine, 1.0, m_width - 1.0), line, font);
            y += m_p.Mm(kLine);
        }
        m_p.Marked(Box(y, kClosing, 1.0, m_width - 1.0), verdict.Closing, m_p.Font(10, true));
        y += m_p.Mm(kClosing);
        // The capability beside the verdict on the limits, in its words.
        for (const QString &line : verdict.Capability) {
            m_p.Marked(Box(y, kLine, 1.0, m_width - 1.0), line, m_p.Font(9));
            y += m_p.Mm(kLine);
        }
        return y;
    }

    double Diagram(double y, double heightMm)
    {
        const QImage &image = m_diagram.Image;
        const double height = m_p.Mm(heightMm);
        // The width follows from the planned height, so a diagram made lower also gets narrower
        // and is centred: 600 × 400 pixels at 60 mm tall are 90 mm wide.
        const double width = height * image.width() / std::max(image.height(), 1);
        const QRectF target(m_left + (m_p.Mm(m_width) - width) / 2, y, width, height);
        QPainter &painter = m_p.Painter();
        // The pixels in 25.4 mm are the device's dpi, from which the enlargement is chosen.
        painter.drawImage(target, SheetDiagramImage(image, static_cast<int>(m_p.Mm(25.4))));
        painter.setPen(QPen(QColor(110, 110, 110), m_p.Mm(0.2)));
        painter.drawRect(target);
        // The frame's grey pen must not carry over to what is painted next.
        painter.setPen(Qt::black);
        y += height + m_p.Mm(0.8);
        // The scale comes from the height really shown, so the caption stays true when the plan
        // had to shrink the diagram.
        return Caption(y, PaperMmPerDiameterMm(m_diagram.PixelsPerMm, image.height(), heightMm));
    }

    double Caption(double y, double paperPerMm)
    {
        return PaintDiagramCaption(m_p, m_left, y, paperPerMm, m_sheet.Separator);
    }

    void SignOff()
    {
        // Above the footer, where the page has room to sign.
        PaintSignOff(m_p, m_left, m_page.bottom() - m_p.Mm(kFooter + kSignOffHeight), m_width);
    }

    void Footer() { PaintFooter(m_p, m_left, m_page.bottom() - m_p.Mm(kFooter - 1), m_width); }

    SheetPainter m_p;
    QRect m_page;
    const SheetContent &m_sheet;
    const SheetDiagram &m_diagram;
    double m_width = 0.0; // millimetres
    double m_left = 0.0;  // device pixels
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

double PaperMmPerDiameterMm(double pixelsPerMm, int imageHeight, double shownHeightMm)
{
    // Written as a negation so that NaN, which fails every comparison, also ends here with zero
    // and negative scales; infinity needs its own test.
    if (!(pixelsPerMm > 0.0) || !std::isfinite(pixelsPerMm) || imageHeight <= 0)
        return 0.0;
    // At 20 pixels per millimetre, a picture 400 pixels high and shown 60 mm tall gives 20 × 60 /
    // 400 = 3 mm of paper.
    return pixelsPerMm * shownHeightMm / imageHeight;
}

void PaintSetupSheet(QPainter &painter, const QRect &page, const SheetContent &sheet,
                     const SheetDiagram &diagram, const QString &face)
{
    // Lossless: the diagram's lines must not pick up the fringes of JPEG.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    // The target is seldom an exact multiple of the picture, and smoothing would then blur its
    // one-pixel lines.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    SheetLayout(painter, page, sheet, diagram, face).Paint();
}

QByteArray SetupSheetPdf(const SheetContent &sheet, const SheetDiagram &diagram,
                         const QString &face, const QByteArray &xmp)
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
        if (!xmp.isEmpty())
            writer.setDocumentXmpMetadata(xmp);
        QPainter painter(&writer);
        PaintSetupSheet(painter, QRect(QPoint(0, 0), QSize(writer.width(), writer.height())), sheet,
                        diagram, face);
    }
    return pdf;
}
