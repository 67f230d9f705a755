#include "export/SheetContent.h"

#include "calc/Formulas.h"
#include "calc/Inputs.h"
#include "calc/PlainNumber.h"
#include "export/RecordText.h"

#include <chrono>

namespace {

QString Utf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

SheetLine InputLine(const Calculation &calculation, const InputDefinition &input)
{
    const double used = *FieldOf(input, calculation.Data);
    SheetLine line{Utf8(LongName(input)),
                   Utf8(WrittenRowSymbol(input)),
                   Utf8(TypedNumber(calculation.Inputs.TextOf(input), used, calculation.Separator)),
                   Utf8(input.Unit),
                   {},
                   {}};
    if (input.Role == InputRole::Measurement)
        line.Place = PlaceOf(used, calculation.Data);
    return line;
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
        // Rows the calculation did not use are left out, so a series may have fewer than kRows
        // lines, still in the order of the rows.
        if (calculation.Inputs.Uses(input))
            lines.push_back(InputLine(calculation, input));
    }
    return lines;
}

QStringList Texts(const auto &texts)
{
    QStringList list;
    for (const std::string &text : texts)
        list << Utf8(text);
    return list;
}

SheetVerdict Verdict(const Calculation &calculation)
{
    const SetupVerdict verdict = JudgeSetup(calculation);
    const VerdictText text = WriteVerdict(verdict, calculation.Data, calculation.Separator);
    SheetVerdict sheet;
    sheet.Header = Texts(text.Header);
    for (std::size_t i = 0; i < text.SeriesRows.size(); ++i)
        sheet.Series[i] = Texts(text.SeriesRows[i]);
    sheet.Lines = Texts(text.Lines);
    sheet.Closing = Utf8(text.Closing);
    sheet.Capability << Utf8(text.Capability);
    const QString estimate = (Utf8(text.Share) + u' ' + Utf8(text.Rough)).trimmed();
    if (!estimate.isEmpty())
        sheet.Capability << estimate;
    sheet.Confirmed = verdict.Confirmed;
    return sheet;
}

} // namespace

QDateTime LocalTime(CalculationTime moment)
{
    // Qt counts in milliseconds; the cast drops anything finer, which a record written to the
    // second does not show.
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(moment.time_since_epoch());
    return QDateTime::fromMSecsSinceEpoch(ms.count());
}

QString RecordTime(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

SheetContent MakeSheetContent(const Calculation &calculation, const QDateTime &generated)
{
    SheetContent sheet;
    sheet.Identification = RecordIdentification(calculation.Inputs.TextOf(IdentificationInput()));
    sheet.Calculated = RecordTime(LocalTime(calculation.Made));
    sheet.Generated = RecordTime(generated);
    sheet.SurfaceKind =
        IsInternal(calculation.Kind) ? QStringLiteral("внутрішня") : QStringLiteral("зовнішня");
    sheet.Limits = Lines(calculation, InputRole::Limit);
    // Series are numbered from 1 and the array from 0: series 2 goes to index 1.
    for (const SeriesDefinition &series : kSeries)
        sheet.Series[static_cast<std::size_t>(series.Number - 1)] = UsedRows(calculation, series);
    sheet.Coefficients = Lines(calculation, InputRole::Coefficient);
    // The unit stays empty because Text carries it, and so does the place, which belongs to
    // measured parts.
    for (const ResultEntry &result : calculation.Results)
        sheet.Results.push_back({Utf8(result.Name),
                                 Utf8(result.Written),
                                 Utf8(result.Text),
                                 {},
                                 Utf8(result.Number),
                                 {}});
    sheet.Formulas = Texts(ShownFormulas(calculation.Data, calculation.Kind));
    sheet.Verdict = Verdict(calculation);
    sheet.Separator = Utf8(calculation.Separator);
    return sheet;
}
