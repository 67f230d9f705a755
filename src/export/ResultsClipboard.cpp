#include "export/ResultsClipboard.h"

#include <QStringList>

#include <vector>

namespace {

struct Row
{
    QStringList Cells; // empty: the gap between two parts
    bool Header = false;
};

std::vector<Row> Rows(const SheetContent &sheet)
{
    std::vector<Row> rows;
    rows.push_back({{kSheetTitle}, true});
    rows.push_back({{QStringLiteral("Ідентифікаційні дані"), sheet.Identification}});
    rows.push_back({{QStringLiteral("Дата і час"), sheet.When}});
    rows.push_back({{QStringLiteral("Вид поверхні"), sheet.SurfaceKind}});
    rows.push_back({});

    rows.push_back({{QStringLiteral("Вихідні дані"), QStringLiteral("Позначення"),
                     QStringLiteral("Значення"), QStringLiteral("Одиниця")},
                    true});
    const auto line = [&rows](const SheetLine &l) {
        rows.push_back({{l.Name, l.Symbol, l.Text, l.Unit}});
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
    return rows;
}

} // namespace

QString ResultsPlainText(const SheetContent &sheet)
{
    QString text;
    for (const Row &row : Rows(sheet))
        text += row.Cells.join(u'\t') + u'\n';
    return text;
}

QString ResultsHtml(const SheetContent &sheet)
{
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>"
                                  "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n");
    for (const Row &row : Rows(sheet)) {
        html += QStringLiteral("<tr>");
        const QString cell = row.Header ? QStringLiteral("th") : QStringLiteral("td");
        for (const QString &text : row.Cells) {
            html += QStringLiteral("<%1 align=\"left\">%2</%1>").arg(cell, text.toHtmlEscaped());
        }
        if (row.Cells.isEmpty())
            html += QStringLiteral("<td colspan=\"4\"></td>");
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table></body></html>\n");
    return html;
}
