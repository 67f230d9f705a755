#include "mainwindow/AccessibleFeedback.h"

#include "calc/ScreenReaderTexts.h"

#include <QComboBox>
#include <QLineEdit>

#include <vector>

namespace {

void Describe(QWidget *widget, const QString &said)
{
    if (widget->accessibleDescription() != said)
        widget->setAccessibleDescription(said);
}

void ShowProblem(QWidget *control, Mark mark, const std::string &problem)
{
    // With no description of its own, a coefficient's edit reads its hint (the range) again.
    if (mark != Mark::Unchanged)
        Describe(control, mark == Mark::Bad ? QString::fromStdString(problem) : QString());
}

void ShowFailedPress(QWidget *calculate, const std::array<QLineEdit *, 31> &edits,
                     QComboBox *comboBox, const InputProblems &problems)
{
    std::vector<NamedProblem> named;
    for (const NumberedProblem &problem : ProblemsInCheckOrder(problems)) {
        const QWidget *control = comboBox;
        if (problem.Control != 0)
            control = edits[static_cast<std::size_t>(problem.Control)];
        named.push_back({control->accessibleName().toStdString(), problem.Problem});
    }
    // Cleared first, so that a second press that fails alike is read out again.
    Describe(calculate, QString());
    Describe(calculate, QString::fromStdString(DescribeFailedPress(named)));
}

} // namespace

void ShowReadingFeedback(QWidget *calculate, const std::array<QLineEdit *, 31> &edits,
                         QComboBox *comboBox, const TAdjustmentData &data,
                         const ReadingResult &reading)
{
    const InputProblems problems = DescribeInputProblems(data, reading);
    for (std::size_t number = 1; number < edits.size(); ++number) {
        if (edits[number] != nullptr)
            ShowProblem(edits[number], reading.EditMark[number], problems.Edit[number]);
    }
    ShowProblem(comboBox, reading.ComboMark, problems.ComboBox1);
    if (reading.Passed)
        Describe(calculate, QString());
    else
        ShowFailedPress(calculate, edits, comboBox, problems);
}

void ClearInputProblem(QWidget *control)
{
    Describe(control, QString());
}

void ShowResultsSummary(QWidget *group, const std::array<ResultEntry, 9> &results)
{
    Describe(group, QString::fromStdString(DescribeResults(results)));
}

void ClearPressFeedback(QWidget *calculate, QWidget *resultsGroup)
{
    Describe(calculate, QString());
    Describe(resultsGroup, QString());
}
