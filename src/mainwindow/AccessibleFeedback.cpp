#include "mainwindow/AccessibleFeedback.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <vector>

namespace {

void ShowProblem(QWidget *control, Mark mark, const std::string &problem)
{
    if (mark == Mark::Unchanged)
        return;
    // With no description of its own, a coefficient's edit reads its hint (the range) again.
    const QString said = mark == Mark::Bad ? QString::fromStdString(problem) : QString();
    if (control->accessibleDescription() != said)
        control->setAccessibleDescription(said);
}

} // namespace

void ShowInputProblems(const std::array<QLineEdit *, 31> &edits, QComboBox *comboBox,
                       const ReadingResult &reading, const InputProblems &problems)
{
    for (std::size_t number = 1; number < edits.size(); ++number) {
        if (edits[number] != nullptr)
            ShowProblem(edits[number], reading.EditMark[number], problems.Edit[number]);
    }
    ShowProblem(comboBox, reading.ComboMark, problems.ComboBox1);
}

void ClearInputProblem(QWidget *control)
{
    if (!control->accessibleDescription().isEmpty())
        control->setAccessibleDescription(QString());
}

void ShowResultsSummary(QWidget *group, const std::array<QLabel *, 9> &labels)
{
    std::vector<ShownResult> results;
    results.reserve(labels.size());
    for (const QLabel *label : labels)
        results.push_back(
            {label->accessibleDescription().toStdString(), label->text().toStdString()});
    group->setAccessibleDescription(QString::fromStdString(DescribeResults(results)));
}

void ClearResultsSummary(QWidget *group)
{
    if (!group->accessibleDescription().isEmpty())
        group->setAccessibleDescription(QString());
}
