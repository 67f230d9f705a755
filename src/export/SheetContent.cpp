#include "export/SheetContent.h"

#include "calc/Inputs.h"

namespace {

QString Utf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

SheetLine InputLine(const Calculation &calculation, const InputDefinition &input)
{
    return {Utf8(LongName(input)),
            Utf8(RowSymbol(input)),
            InputText(calculation.Inputs.TextOf(input), calculation.Separator),
            Utf8(input.Unit),
            {}};
}

std::vector<SheetLine> Lines(const Calculation &calculation, InputRole role)
{
    std::vector<SheetLine> lines;
    for (const InputDefinition &input : InputsOf(role))
        lines.push_back(InputLine(calculation, input));
    return lines;
}

std::vector<SheetLine> UsedRows(const Calculation &calculation, const SeriesDefinition &series)
{
    std::vector<SheetLine> lines;
    for (int row = 1; row <= kRows; ++row) {
        const InputDefinition &input = MeasurementInput(series.Number, row);
        if (calculation.Inputs.Uses(input))
            lines.push_back(InputLine(calculation, input));
    }
    return lines;
}

} // namespace

QString InputText(const std::string &text, const std::string &separator)
{
    QString result = Utf8(text).trimmed();
    const QString sign = Utf8(separator);
    QString written;
    for (const QChar c : result)
        written += (c == u',' || c == u'.') ? sign : QString(c);
    return written;
}

SheetContent MakeSheetContent(const Calculation &calculation, const QDateTime &when)
{
    SheetContent sheet;
    sheet.Identification = Utf8(calculation.Inputs.TextOf(IdentificationInput()));
    sheet.When = when.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    sheet.SurfaceKind = calculation.Kind == SurfaceKind::Internal ? QStringLiteral("внутрішня")
                                                                  : QStringLiteral("зовнішня");
    sheet.Limits = Lines(calculation, InputRole::Limit);
    for (const SeriesDefinition &series : kSeries)
        sheet.Series[static_cast<std::size_t>(series.Number - 1)] = UsedRows(calculation, series);
    sheet.Coefficients = Lines(calculation, InputRole::Coefficient);
    for (const ResultEntry &result : calculation.Results)
        sheet.Results.push_back(
            {Utf8(result.Name), Utf8(result.Symbol), Utf8(result.Text), {}, Utf8(result.Number)});
    return sheet;
}
