#pragma once

#include "calc/ReadInputs.h"
#include "calc/ScreenReaderTexts.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

// What a screen reader hears of a press of Calculate, beside the colours.

// Gives each control the reading step marked bad the reason as its accessible
// description, and takes it from each control marked good. A control it did
// not check keeps what it had, as it keeps its colour.
void ShowInputProblems(const std::array<QLineEdit *, 31> &edits, QComboBox *comboBox,
                       const ReadingResult &reading, const InputProblems &problems);
// Takes the reason from a control whose colour was set anew (an optional row switched).
void ClearInputProblem(QWidget *control);

// While the results are shown, their group's accessible description reads all nine.
void ShowResultsSummary(QWidget *group, const std::array<QLabel *, 9> &labels);
void ClearResultsSummary(QWidget *group);
