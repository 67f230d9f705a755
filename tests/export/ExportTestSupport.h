#pragma once

#include "PdfTools.h"
#include "calc/Inputs.h"
#include "example/WorkedExample.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <chrono>
#include <map>

// The moment the sheets of these tests are made, and the calculations' own.
inline const QDateTime kGenerated(QDate(2026, 12, 16), QTime(9, 41, 5));
inline const QDateTime kCalculated(QDate(2026, 12, 16), QTime(9, 30, 12));

inline CalculationTime Moment(const QDateTime &when)
{
    return CalculationTime(std::chrono::milliseconds(when.toMSecsSinceEpoch()));
}

// The worked example with another identification, separator and kind, and
// where given other texts for some edits (by number; rows 6 to 10 switched on
// when they get a text).
inline Calculation Example(const QString &identification, const QString &separator = ",",
                           SurfaceKind kind = SurfaceKind::External,
                           const std::map<int, QString> &texts = {})
{
    InputSnapshot inputs = WorkedExampleInputs(kind);
    inputs.Text[23] = identification.toStdString();
    for (const auto &[edit, text] : texts) {
        inputs.Text[static_cast<std::size_t>(edit)] = text.toStdString();
        inputs.Enabled[static_cast<std::size_t>(edit)] = true;
    }
    return Calculate(inputs, StartRecord(), separator.toStdString(), Moment(kCalculated));
}
