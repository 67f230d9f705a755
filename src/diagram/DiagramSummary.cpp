/*
 * Puts a calculation into words: the surface kind, the five key sizes and the number of points in
 * each series, or only the fault's notice when the diagram has no scale.
 */
#include "diagram/DiagramSummary.h"

#include "calc/FormatResult.h"
#include "diagram/ScaleNotice.h"

#include <QStringList>

#include <algorithm>

namespace {

// "Dнм = 34,500 мм": the quantity, then the text the result labels use.
QString Size(const char *symbol, double value, const std::string &separator)
{
    // The symbols hold Cyrillic letters, so their bytes must be decoded as UTF-8.
    return QString::fromUtf8(symbol) + QLatin1Char(' ') +
           QString::fromStdString(FormatResult(value, 3, separator));
}

// The diagram puts a point for every positive value; disabled rows hold 0.
int Points(const std::array<double, 11> &series)
{
    // Counting starts at index 1, so the result is at most 10; a NaN fails the test and is left
    // out.
    return static_cast<int>(
        std::count_if(series.begin() + 1, series.end(), [](double v) { return v > 0; }));
}

} // namespace

QString DiagramSummary(const Calculation &calculation, ScaleFault fault)
{
    const TAdjustmentData &data = calculation.Data;
    const std::string &decimalSeparator = calculation.Separator;
    if (fault != ScaleFault::None)
        return ScaleNotice(fault) + QLatin1Char('.');
    const QString surface = IsInternal(calculation.Kind) ? QStringLiteral("Внутрішня поверхня")
                                                         : QStringLiteral("Зовнішня поверхня");
    const QStringList sizes = {
        Size("Dнм", data.D_nm, decimalSeparator),
        Size("Dнб", data.D_nb, decimalSeparator),
        Size("Dналаг", data.D_nalag, decimalSeparator),
        Size("D'e", data.D_pEtalona, decimalSeparator),
        Size("De", data.D_Etalona, decimalSeparator),
    };
    // The first arg fills %1 and %2 together; each later one takes the lowest marker left, so the
    // D'e count must precede the De count.
    return QStringLiteral("%1. %2. Точок D'e: %3, точок De: %4.")
        .arg(surface, sizes.join(QStringLiteral(", ")))
        .arg(Points(data.Di_pEtalona))
        .arg(Points(data.Di_Etalona));
}
