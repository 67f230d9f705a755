#pragma once

#include "calc/Inputs.h"
#include "calc/ReadInputs.h"
#include "example/WorkedExample.h"

#include <QString>
#include <QTest>

#include <span>
#include <vector>

Q_DECLARE_METATYPE(SurfaceKind)

// The inputs as the main window holds them at start: rows 6 of both series
// switched on, rows 7 to 10 off and empty, no identification, no surface kind.
inline InputSnapshot StartState()
{
    return StartInputs();
}

// The start state with the identification filled in and a surface kind chosen.
inline InputSnapshot ReadyState(SurfaceKind kind = SurfaceKind::External)
{
    return WorkedExampleInputs(kind);
}

// Every edit the reading step checks, in the order it checks them, with its slot.
struct CheckedEdit
{
    int Edit;
    int Slot;
};

inline std::span<const CheckedEdit> CheckedEdits()
{
    static const std::vector<CheckedEdit> edits = [] {
        std::vector<CheckedEdit> checked;
        for (const InputDefinition &input : kInputs) {
            if (input.Edit > 0 && input.Slot > 0)
                checked.push_back({input.Edit, input.Slot});
        }
        return checked;
    }();
    return edits;
}

// Doubles compared bit for bit in value (0.0 == -0.0), all digits shown on failure.
#define COMPARE_DOUBLE(actual, expected)                                                           \
    do {                                                                                           \
        const double actual_ = (actual);                                                           \
        const double expected_ = (expected);                                                       \
        QVERIFY2(actual_ == expected_, qPrintable(QStringLiteral("%1 is %2, expected %3")          \
                                                      .arg(QStringLiteral(#actual))                \
                                                      .arg(actual_, 0, 'g', 17)                    \
                                                      .arg(expected_, 0, 'g', 17)));               \
    } while (false)
