#pragma once

#include "calc/ReadInputs.h"
#include "example/WorkedExample.h"

#include <QString>
#include <QTest>

#include <span>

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
    static const CheckedEdit edits[] = {
        {21, 2},  {22, 3},  {1, 4},   {2, 5},   {3, 6},   {4, 7},   {5, 8},   {6, 9},   {7, 10},
        {8, 11},  {9, 12},  {10, 13}, {11, 14}, {12, 15}, {13, 16}, {14, 17}, {15, 18}, {16, 19},
        {17, 20}, {18, 21}, {19, 22}, {20, 23}, {24, 24}, {28, 25}, {29, 26}, {30, 27},
    };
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
