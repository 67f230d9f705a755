#pragma once

#include "calc/Calculation.h"

#include <QDateTime>
#include <QString>

#include <vector>

// One line of a table of the setup sheet or the clipboard.
struct SheetLine
{
    QString Name;
    QString Symbol;
    QString Text;
    QString Unit; // empty for a quantity without unit; results carry theirs in Text
};

// A calculation that went through, with every text as the setup sheet and the
// clipboard show it. Numbers use the calculation's decimal separator.
struct SheetContent
{
    QString Identification;
    QString When;                        // date and time, "16.12.2026 09:05"
    QString SurfaceKind;                 // "зовнішня" or "внутрішня"
    std::vector<SheetLine> Limits;       // Dнм, Dнб
    std::vector<QString> Series1;        // D'e of the used rows, row 1 first
    std::vector<QString> Series2;        // De of the used rows
    std::vector<SheetLine> Coefficients; // kTe, K, εвиг.ет, εрег.інстр
    std::vector<SheetLine> Results;      // the nine results in the order shown, Text as shown
};

inline const QString kSheetTitle = QStringLiteral("Протокол налагодження");

SheetContent MakeSheetContent(const Calculation &calculation, const QDateTime &when);

// An input as typed, without the spaces around it and with its decimal sign
// (a comma or a point, both are accepted) written as `separator`.
QString InputText(const std::string &text, const std::string &separator);

// The number of a result text: "= 0,100 мм" gives "0,100".
QString ResultNumber(const QString &text);
