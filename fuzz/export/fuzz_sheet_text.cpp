// The setup sheet's content and the copied results over random
// identifications (any bytes, thousands of them) and random records that go
// through Calculate: nothing crashes; the identification is one row of the
// text and of the table, on one line, without control characters or white
// space to spare; every text in the HTML is escaped, so nothing but the
// table's own tags is markup; both forms have the same rows; and every input
// shown reads back as the number the calculation used.
#include "calc/ConvertInput.h"
#include "calc/Inputs.h"
#include "export/ResultsClipboard.h"
#include "export/SheetContent.h"

#include <QRegularExpression>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

namespace {

[[noreturn]] void Fail(const QString &what)
{
    std::fprintf(stderr, "sheet text: %s\n", qPrintable(what));
    std::abort();
}

// A number a user could type: any finite double written out, now and then
// near the drawing limits, with a comma or a point.
std::string Number(FuzzedDataProvider &in, double lower, double upper)
{
    double value = 0.0;
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
        value = in.ConsumeFloatingPoint<double>();
        break;
    case 1:
        value = in.ConsumeFloatingPointInRange(lower - 1.0, upper + 1.0);
        break;
    default:
        value = 34.5 + in.ConsumeIntegralInRange(-20, 20) / 100.0;
        break;
    }
    if (!std::isfinite(value))
        value = 0.0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, in.ConsumeBool() ? "%.17g" : "%.4f", value);
    std::string text = buffer;
    if (in.ConsumeBool()) {
        for (char &c : text)
            c = c == '.' ? ',' : c;
    }
    return text;
}

InputSnapshot Snapshot(FuzzedDataProvider &in)
{
    InputSnapshot s;
    s.Kind = in.ConsumeBool() ? SurfaceKind::Internal : SurfaceKind::External;
    for (const SeriesDefinition &series : kSeries) {
        const int rows = in.ConsumeIntegralInRange(kRequiredRows, kRows);
        for (int row = 1; row <= kRows; ++row)
            s.Enabled[static_cast<std::size_t>(MeasurementInput(series.Number, row).Edit)] =
                row <= rows;
    }
    for (const InputDefinition &input : kInputs) {
        if (input.Edit == 0 || input.Role == InputRole::Identification)
            continue;
        std::string &text = s.Text[static_cast<std::size_t>(input.Edit)];
        if (input.Role == InputRole::Coefficient)
            text = std::to_string(in.ConsumeFloatingPointInRange(input.Lower, input.Lower * 1.2))
                       .substr(0, 8);
        else
            text = Number(in, 34.5, 34.6);
    }
    s.Text[static_cast<std::size_t>(IdentificationInput().Edit)] =
        in.ConsumeRandomLengthString(4000);
    return s;
}

bool IsOneCleanLine(const QString &text)
{
    if (text.isEmpty() || text != text.trimmed() || text.contains(QStringLiteral("  ")))
        return false;
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator || (c.isSpace() && c != u' '))
            return false;
    }
    return true;
}

void CheckInputsReadBack(const Calculation &calculation, const SheetContent &sheet)
{
    std::vector<const SheetLine *> lines;
    for (const auto *part :
         {&sheet.Limits, &sheet.Series[0], &sheet.Series[1], &sheet.Coefficients}) {
        for (const SheetLine &line : *part)
            lines.push_back(&line);
    }
    std::size_t next = 0;
    for (const InputDefinition &input : kInputs) {
        if (input.Edit == 0 || input.Role == InputRole::Identification ||
            !calculation.Inputs.Uses(input))
            continue;
        const QString shown = lines.at(next++)->Text;
        const ConversionResult read = ConvertInput(shown.toStdString());
        const double used = *FieldOf(input, calculation.Data);
        if (read.Code != 0 || read.Overflow || read.Value != used)
            Fail(QStringLiteral("%1 shows \"%2\" for %3")
                     .arg(QString::fromUtf8(input.Control))
                     .arg(shown)
                     .arg(used, 0, 'g', 17));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const InputSnapshot snapshot = Snapshot(in);
    const std::string separator = in.ConsumeBool() ? "," : ".";
    TAdjustmentData start;
    start.n_Di = kRequiredRows;
    const Calculation calculation = Calculate(snapshot, start, separator, CalculationTime{});
    if (!calculation.Succeeded())
        return 0;
    const SheetContent sheet = MakeSheetContent(calculation, QDateTime::fromSecsSinceEpoch(0));

    if (!IsOneCleanLine(sheet.Identification))
        Fail(QStringLiteral("identification \"%1\"").arg(sheet.Identification));
    const QString text = ResultsPlainText(sheet);
    const QStringList lines = text.split(u'\n');
    const QString row = QStringLiteral("Ідентифікаційні дані\t") + sheet.Identification;
    if (lines.filter(QStringLiteral("Ідентифікаційні дані")).size() != 1 || lines.value(1) != row)
        Fail(QStringLiteral("identification row in:\n%1").arg(text));
    if (text.contains(u'\r'))
        Fail(QStringLiteral("a carriage return in the text"));

    const QString html = ResultsHtml(sheet);
    if (!html.contains(
            QStringLiteral("<td align=\"left\">%1</td>").arg(sheet.Identification.toHtmlEscaped())))
        Fail(QStringLiteral("identification cell in:\n%1").arg(html));
    // With the table's own tags taken out, no markup is left.
    static const QRegularExpression tags(
        QStringLiteral("<(/?(html|head|body|tr|sub|sup)|meta charset=\"utf-8\"|table[^<>]*|/table|"
                       "(td|th) align=\"left\"|td colspan=\"\\d+\"|/td|/th)>"));
    const QString bare = QString(html).remove(tags);
    if (bare.contains(u'<') || bare.contains(u'>'))
        Fail(QStringLiteral("markup left in:\n%1").arg(bare));
    if (html.count(QStringLiteral("<tr>")) != lines.size() - 1)
        Fail(QStringLiteral("%1 rows in the table, %2 lines in the text")
                 .arg(html.count(QStringLiteral("<tr>")))
                 .arg(lines.size() - 1));

    CheckInputsReadBack(calculation, sheet);
    return 0;
}
