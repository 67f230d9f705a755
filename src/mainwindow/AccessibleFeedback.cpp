#include "mainwindow/AccessibleFeedback.h"

#include "calc/ScreenReaderTexts.h"
#include "mainwindow/ComboBoxAccessible.h"
#include "mainwindow/LineEditAccessible.h"
#include "mainwindow/MarkReason.h"
#include "mainwindow/ScreenReaderNotice.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

class ActivationWatch : public QAccessible::ActivationObserver
{
public:
    void accessibilityActiveChanged(bool active) override { Active = active; }
    bool Active = false;
};

ActivationWatch &Activation()
{
    static ActivationWatch watch;
    return watch;
}

void Describe(QWidget *widget, const QString &said)
{
    if (widget->accessibleDescription() != said)
        widget->setAccessibleDescription(said);
}

void ShowProblem(QWidget *control, Mark mark, const std::string &problem)
{
    // With no description of its own, a coefficient's edit reads its hint (the range) again.
    if (mark == Mark::Unchanged)
        return;
    const QString reason = mark == Mark::Bad ? QString::fromStdString(problem) : QString();
    Describe(control, reason);
    ShowReasonAsTooltip(control, reason);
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

// A screen reader reads the control that gets the focus, with its name and
// reason. One that has it already (Enter pressed in it) is not read again, so
// what the press found is said instead.
void FocusFirstProblem(QWidget *window, const std::vector<QWidget *> &bad, const QString &said)
{
    for (QWidget *widget = window->nextInFocusChain(); widget != window;
         widget = widget->nextInFocusChain()) {
        if (std::find(bad.begin(), bad.end(), widget) == bad.end())
            continue;
        if (widget->hasFocus())
            ScreenReaderNotice::Say(window, said);
        else
            widget->setFocus(Qt::TabFocusReason); // as a Tab would: an edit's text is selected
        return;
    }
}

// Orca caches the states of every object when it first meets a program; a
// label shown later gets "showing" from Qt but never "visible", so flat review
// would pass it by. Orca drops what it cached of an object whose "selected"
// state it is told about, and Qt tells that for a selection event.
void AnnounceStateAnew(QWidget *widget)
{
    QAccessibleEvent event(widget, QAccessible::Selection);
    QAccessible::updateAccessibility(&event);
}

// As the focus moving to the chosen item of the list: Qt 6.4 gives a list no
// selection over AT-SPI, so Orca 43 cannot find the item that a change of the
// choice points at.
void SayChosenItem(QComboBox *comboBox)
{
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(comboBox->view());
    QAccessibleInterface *item = list != nullptr ? list->child(comboBox->currentIndex()) : nullptr;
    if (item != nullptr) {
        QAccessibleEvent event(item, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

// Tells a choice made in the closed list (a key or the wheel on the box
// itself) from one made in the open list, which gives the focus back to the
// box when it closes and so is read anyway.
class ClosedListWatch : public QObject
{
public:
    explicit ClosedListWatch(QComboBox *comboBox) : QObject(comboBox), m_box(comboBox)
    {
        comboBox->installEventFilter(this);
        comboBox->view()->window()->installEventFilter(this);
    }

    // Whether the choice being made now came from the closed list; asks once.
    bool TakeClosedListPick() { return std::exchange(m_closedList, false); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (watched == m_box && (type == QEvent::KeyPress || type == QEvent::Wheel))
            m_closedList = true;
        else if (type == QEvent::Show || type == QEvent::FocusOut ||
                 type == QEvent::MouseButtonPress)
            m_closedList = false;
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox *m_box;
    bool m_closedList = false;
};

} // namespace

bool ScreenReaderListening()
{
    return QAccessible::isActive() || Activation().Active;
}

void InstallScreenReaderSupport()
{
    static const bool installed = [] {
        InstallLineEditAccessibility();
        InstallComboBoxAccessibility();
        InstallScreenReaderNoticeAccessibility();
        QAccessible::installActivationObserver(&Activation());
        return true;
    }();
    (void)installed;
}

void ShowReadingFeedback(QWidget *calculate, const std::array<QLineEdit *, 31> &edits,
                         QComboBox *comboBox, const TAdjustmentData &data,
                         const ReadingResult &reading)
{
    const InputProblems problems = DescribeInputProblems(data, reading);
    std::vector<QWidget *> bad;
    for (std::size_t number = 1; number < edits.size(); ++number) {
        if (edits[number] != nullptr) {
            ShowProblem(edits[number], reading.EditMark[number], problems.Edit[number]);
            if (reading.EditMark[number] == Mark::Bad)
                bad.push_back(edits[number]);
        }
    }
    ShowProblem(comboBox, reading.ComboMark, problems.ComboBox1);
    if (reading.ComboMark == Mark::Bad)
        bad.push_back(comboBox);
    if (reading.Passed) {
        Describe(calculate, QString());
        return;
    }
    ShowFailedPress(calculate, edits, comboBox, problems);
    if (ScreenReaderListening())
        FocusFirstProblem(calculate->window(), bad, calculate->accessibleDescription());
}

void ClearInputProblem(QWidget *control)
{
    Describe(control, QString());
    ShowReasonAsTooltip(control, QString());
}

void ShowResultsSummary(QWidget *group, QWidget *after, const std::array<QLabel *, 9> &labels,
                        const std::array<ResultEntry, 9> &results)
{
    Describe(group, QString::fromStdString(DescribeResults(results)));
    if (!ScreenReaderListening())
        return;
    // Only a widget that takes the focus can be given a place in the Tab order.
    group->setFocusPolicy(Qt::StrongFocus);
    QWidget::setTabOrder(after, group);
    group->setFocus(Qt::OtherFocusReason);
    QTimer::singleShot(0, group, [labels] {
        for (QLabel *label : labels) {
            if (label->isVisible())
                AnnounceStateAnew(label);
        }
    });
}

void ClearPressFeedback(QWidget *calculate, QWidget *resultsGroup)
{
    Describe(calculate, QString());
    Describe(resultsGroup, QString());
    resultsGroup->setFocusPolicy(Qt::NoFocus);
}

void WatchSurfaceKind(QComboBox *comboBox)
{
    auto *watch = new ClosedListWatch(comboBox);
    QObject::connect(comboBox, &QComboBox::activated, comboBox, [comboBox, watch] {
        ClearInputProblem(comboBox);
        if (watch->TakeClosedListPick() && ScreenReaderListening())
            SayChosenItem(comboBox);
    });
}
