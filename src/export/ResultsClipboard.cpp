#include "export/ResultsClipboard.h"

#include "export/RecordText.h"

#include <QStringList>

#include <vector>

namespace {

struct Row
{
    QStringList Cells; // empty: the gap between two parts
    bool Header = false;
    bool Typed = false; // the cells are the user's text, not marked
};

std::vector<Row> Rows(const SheetContent &sheet)
{
    std::vector<Row> rows;
    rows.push_back({{kSheetTitle}, true});
    rows.push_back({{QStringLiteral("Ідентифікаційні дані"), sheet.Identification}, false, true});
    rows.push_back({{kCalculatedLabel.chopped(1), sheet.Calculated}});
    rows.push_back({{kGeneratedLabel.chopped(1), sheet.Generated}});
    rows.push_back({{QStringLiteral("Вид поверхні"), sheet.SurfaceKind}});
    rows.push_back({});

    rows.push_back({{QStringLiteral("Вихідні дані"), QStringLiteral("Позначення"),
                     QStringLiteral("Значення"), QStringLiteral("Одиниця")},
                    true});
    const auto line = [&rows](const SheetLine &l) {
        QStringList cells = {l.Name, l.Symbol, l.Text, l.Unit};
        if (l.Place && *l.Place != LimitPlace::Inside)
            cells << OutsideNote(*l.Place);
        rows.push_back({cells});
    };
    for (const SheetLine &l : sheet.Limits)
        line(l);
    for (const std::vector<SheetLine> &series : sheet.Series) {
        for (const SheetLine &l : series)
            line(l);
    }
    for (const SheetLine &l : sheet.Coefficients)
        line(l);
    rows.push_back({});

    rows.push_back({{QStringLiteral("Результати"), QStringLiteral("Позначення"),
                     QStringLiteral("Результат"), QStringLiteral("Значення, мм")},
                    true});
    for (const SheetLine &r : sheet.Results)
        rows.push_back({{r.Name, r.Symbol, r.Text, r.Number}});
    rows.push_back({});

    rows.push_back({{QStringLiteral("Формули")}, true});
    for (const QString &formula : sheet.Formulas)
        rows.push_back({{formula}});
    rows.push_back({});

    rows.push_back({{QString::fromUtf8(kVerdictTitle)}, true});
    rows.push_back({sheet.Verdict.Header, true});
    for (const QStringList &series : sheet.Verdict.Series)
        rows.push_back({series});
    for (const QString &text : sheet.Verdict.Lines)
        rows.push_back({{text}});
    rows.push_back({{sheet.Verdict.Closing}});
    for (const QString &text : sheet.Verdict.Capability)
        rows.push_back({{text}});
    return rows;
}

// The cell count of the widest row, which a gap's single cell must span; it starts at 1 so that
// colspan is never 0.
qsizetype Columns(const std::vector<Row> &rows)
{
    qsizetype columns = 1;
    for (const Row &row : rows)
        columns = std::max(columns, row.Cells.size());
    return columns;
}

} // namespace

// Anything but Above gets the wording for a part that is too small, so the caller must rule out
// Inside first, as Rows does.
QString OutsideNote(LimitPlace place)
{
    return place == LimitPlace::Above ? QStringLiteral("поза межами допуску: більше за D_{нб}")
                                      : QStringLiteral("поза межами допуску: менше за D_{нм}");
}

QString ResultsPlainText(const SheetContent &sheet)
{
    QString text;
    for (const Row &row : Rows(sheet)) {
        QStringList cells = row.Cells;
        if (!row.Typed) {
            for (QString &cell : cells)
                cell = PlainFromMarked(cell);
        }
        // A gap row has no cells, joins to an empty string and so leaves the blank line between
        // two parts.
        text += cells.join(u'\t') + u'\n';
    }
    return text;
}

QString ResultsHtml(const SheetContent &sheet)
{
    const std::vector<Row> rows = Rows(sheet);
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>"
                                  "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n");
    for (const Row &row : rows) {
        html += QStringLiteral("<tr>");
        const QString cell = row.Header ? QStringLiteral("th") : QStringLiteral("td");
        for (const QString &text : row.Cells) {
            // Typed text is escaped here; marked text is escaped inside HtmlFromMarked, and doing
            // it twice would show its tags and entities as text.
            html += QStringLiteral("<%1 align=\"left\">%2</%1>")
                        .arg(cell, row.Typed ? text.toHtmlEscaped() : HtmlFromMarked(text));
        }
        if (row.Cells.isEmpty())
            html += QStringLiteral("<td colspan=\"%1\"></td>").arg(Columns(rows));
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table></body></html>\n");
    return html;
}
