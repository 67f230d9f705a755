#pragma once

#include "calc/Calculation.h"
#include "calc/ReadInputs.h"
#include "calc/TAdjustmentData.h"

#include <array>

class QComboBox;
class QLineEdit;
class QWidget;

// What a screen reader hears of a press of Calculate, beside the colours.

// After the reading step: each control it marked bad gets the reason as its
// accessible description, each control marked good loses it, and one it did
// not check keeps what it had, as it keeps its colour. When the press failed,
// Calculate's description names the bad controls with their reasons: a screen
// reader reads out a change of the description of the control that has the focus.
void ShowReadingFeedback(QWidget *calculate, const std::array<QLineEdit *, 31> &edits,
                         QComboBox *comboBox, const TAdjustmentData &data,
                         const ReadingResult &reading);
// Takes the reason from a control whose colour was set anew (an optional row switched).
void ClearInputProblem(QWidget *control);

// While the results are shown, their group's accessible description reads all nine.
void ShowResultsSummary(QWidget *group, const std::array<ResultEntry, 9> &results);
// An input changed: nothing is said any more of the last press, on Calculate or the results.
void ClearPressFeedback(QWidget *calculate, QWidget *resultsGroup);
