#pragma once

#include "calc/Calculation.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <vector>

// One line of a table of the setup sheet or the clipboard.
struct SheetLine
{
    QString Name; // what the quantity is: "Найменший діаметр за кресленням"
    QString Symbol; // "Dнм", "D'e 3"
    QString Text;   // an input as typed; a result as shown ("= 0,100 мм")
    QString Unit;   // empty for a quantity without unit; results carry theirs in Text
    QString Number; // a result's number alone ("0,100"); empty for an input
};

// A calculation that went through, with every text as the setup sheet and the
// clipboard show it. Numbers use the calculation's decimal separator.
struct SheetContent
{
    QString Identification;
    QString When;                                 // date and time, "16.12.2026 09:05"
    QString SurfaceKind;                          // "зовнішня" or "внутрішня"
    std::vector<SheetLine> Limits;                // Dнм, Dнб
    std::array<std::vector<SheetLine>, 2> Series; // the used rows of series 1 and 2, row 1 first
    std::vector<SheetLine> Coefficients;          // kTe, K, εвиг.ет, εрег.інстр
    std::vector<SheetLine> Results;               // the nine results in the order shown
};

inline const QString kSheetTitle = QStringLiteral("Протокол налагодження");

SheetContent MakeSheetContent(const Calculation &calculation, const QDateTime &when);

// An input as typed, without the spaces around it and with its decimal sign
// (a comma or a point, both are accepted) written as `separator`.
QString InputText(const std::string &text, const std::string &separator);
