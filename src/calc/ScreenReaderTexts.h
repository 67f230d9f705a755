#pragma once

#include "calc/Calculation.h"
#include "calc/ReadInputs.h"
#include "calc/TAdjustmentData.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What a screen reader says after a press of Calculate. All texts are UTF-8 Ukrainian.

// Why each control the reading step marked bad is bad; empty for a control
// marked good and for one it did not check.
struct InputProblems
{
    std::array<std::string, 31> Edit{}; // by edit number (1..30; 25..27 unused)
    std::string ComboBox1;
};

// Explains the marks of one reading from the faults it found and the codes it
// left in the record ("недопустимий символ у позиції 3", "поле порожнє" …).
InputProblems DescribeInputProblems(const TAdjustmentData &data, const ReadingResult &reading);

// The reasons in the order the reading step checks the controls: Edit23,
// ComboBox1, Edit21, Edit22, Edit1 … Edit20, Edit24, Edit28, Edit29, Edit30.
// Each is the edit's number (0 for ComboBox1) and its reason.
struct NumberedProblem
{
    int Control;
    std::string Problem;
};
std::vector<NumberedProblem> ProblemsInCheckOrder(const InputProblems &problems);

// A press that found bad inputs, said at once: "Не розраховано. Вид поверхні: вид поверхні не
// вибрано. D'e 3, мм: недопустимий символ у позиції 5." Each problem: the control's name and
// reason.
struct NamedProblem
{
    std::string Control;
    std::string Problem;
};
std::string DescribeFailedPress(std::span<const NamedProblem> problems);

// The results read in one go after the word the button shows, a sentence each of name and
// text: "Розраховано. Допуск T = 0,100 мм. …"; nothing without results.
std::string DescribeResults(std::span<const ResultEntry> results);
