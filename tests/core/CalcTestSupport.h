#pragma once

#include "calc/ReadInputs.h"

#include <QString>
#include <QTest>

#include <span>

// The inputs as the main window holds them at start: rows 6 of both series
// switched on, rows 7 to 10 off and empty, no identification, no surface kind.
inline InputSnapshot StartState()
{
    InputSnapshot s;
    s.Text[21] = "34,50";
    s.Text[22] = "34,60";
    const char *series1[] = {"34,55", "34,53", "34,55", "34,55", "34,55", "34,55"};
    const char *series2[] = {"34,56", "34,53", "34,52", "34,54", "34,57", "34,58"};
    for (int row = 1; row <= 6; ++row) {
        s.Text[row] = series1[row - 1];
        s.Text[10 + row] = series2[row - 1];
    }
    s.Text[24] = "0,13";
    s.Text[28] = "1,1";
    s.Text[29] = "0,015";
    s.Text[30] = "0,010";
    for (int edit = 1; edit <= 30; ++edit)
        s.Enabled[edit] = true;
    for (int row = 7; row <= 10; ++row) {
        s.Enabled[row] = false;
        s.Enabled[10 + row] = false;
    }
    s.SurfaceKind = SurfaceNone;
    return s;
}

// The start state with the identification filled in and a surface kind chosen.
inline InputSnapshot ReadyState(int surfaceKind = SurfaceExternal)
{
    InputSnapshot s = StartState();
    s.Text[23] = "Петренко";
    s.SurfaceKind = surfaceKind;
    return s;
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
