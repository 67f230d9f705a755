#pragma once

#include "calc/Calculation.h"
#include "calc/Verdict.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

// One line of a table of the setup sheet or the clipboard. Name and Symbol
// are marked (calc/MarkedText.h).
struct SheetLine
{
    QString Name; // what the quantity is: "Найменший діаметр за кресленням"
    QString Symbol; // "D_{нм}", "D′_{е} 3"
    QString Text;   // an input: the number as typed ("34,50"); a result as shown ("= 0,100 мм")
    QString Unit;   // empty for a quantity without unit; results carry theirs in Text
    QString Number; // a result's number alone ("0,100"); empty for an input
    std::optional<LimitPlace> Place; // a measured part: where it lies against the drawing limits
};

// The verdict's texts, marked.
struct SheetVerdict
{
    QStringList Header;                // the columns of the series table
    std::array<QStringList, 2> Series; // a row for each series
    QStringList Lines;                 // the key sizes, the spread, Cp, Cpk
    QString Closing;
    // Beside the closing: capable or not against the threshold; the expected
    // share outside and the warning on a small series.
    QStringList Capability;
    bool Confirmed = false;
};

// A calculation that went through, with every text as the setup sheet and the
// clipboard show it. Numbers use the calculation's decimal separator.
struct SheetContent
{
    QString Identification;                       // one line, "—" when blank
    QString Calculated;                           // the calculation's moment, "16.12.2026 09:30:00"
    QString Generated;                            // when this sheet or copy was made
    QString SurfaceKind;                          // "зовнішня" or "внутрішня"
    std::vector<SheetLine> Limits;                // Dнм, Dнб
    std::array<std::vector<SheetLine>, 2> Series; // the used rows of series 1 and 2, row 1 first
    std::vector<SheetLine> Coefficients;          // kTe, K, εвиг.ет, εрег.інстр
    std::vector<SheetLine> Results;               // the nine results in the order shown
    QStringList Formulas;                         // marked: the adjustment size, the mean, S
    SheetVerdict Verdict;
    QString Separator; // the decimal separator of the numbers
};

inline const QString kSheetTitle = QStringLiteral("Протокол налагодження");
inline const QString kCalculatedLabel = QStringLiteral("Час розрахунку:");
inline const QString kGeneratedLabel = QStringLiteral("Сформовано:");

// `generated`: the moment the sheet is painted or the results copied.
SheetContent MakeSheetContent(const Calculation &calculation, const QDateTime &generated);

// A moment as the record writes it, in local time: "16.12.2026 09:30:00".
QString RecordTime(const QDateTime &moment);
QDateTime LocalTime(CalculationTime moment);
