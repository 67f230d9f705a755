#include "mainwindow/InputsUndo.h"

#include "mainwindow/Main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>

namespace {

constexpr int kToggles = 2 * (kRows - kRequiredRows); // CheckBox1..CheckBox10

template <typename T> T *Child(const QWidget *window, std::string_view name)
{
    return window->findChild<T *>(
        QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
}

QLineEdit *EditOf(const QWidget *window, const InputDefinition &input)
{
    return Child<QLineEdit>(window, input.Control);
}

QComboBox *KindList(const QWidget *window)
{
    return Child<QComboBox>(window, SurfaceKindInput().Control);
}

QCheckBox *Box(const QWidget *window, int number)
{
    return window->findChild<QCheckBox *>(QStringLiteral("CheckBox%1").arg(number));
}

std::array<QCheckBox *, 5> Chain(const QWidget *window, const SeriesDefinition &series)
{
    std::array<QCheckBox *, 5> boxes{};
    for (int row = kRequiredRows + 1; row <= kRows; ++row)
        boxes[static_cast<std::size_t>(row - kRequiredRows - 1)] =
            Box(window, ToggleOf(series.Number, row));
    return boxes;
}

} // namespace

InputsState ReadInputsState(const QWidget *window)
{
    InputsState state;
    for (const InputDefinition &input : kInputs) {
        if (input.Edit > 0)
            state.Text[static_cast<std::size_t>(input.Edit)] = EditOf(window, input)->text();
    }
    for (int n = 1; n <= kToggles; ++n)
        state.Checked[static_cast<std::size_t>(n)] = Box(window, n)->isChecked();
    state.KindIndex = KindList(window)->currentIndex();
    return state;
}

void WriteInputsState(QWidget *window, const InputsState &state)
{
    InputsUndo *undo = InputsUndo::Of(window);
    bool unwatched = false;
    QScopedValueRollback<bool> writing(undo != nullptr ? undo->m_writing : unwatched, true);
    QComboBox *kind = KindList(window);
    if (kind->currentIndex() != state.KindIndex) {
        kind->setCurrentIndex(state.KindIndex);
        Q_EMIT kind->activated(state.KindIndex); // its handler runs as for a pick
    }
    for (const SeriesDefinition &series : kSeries) {
        const std::array<QCheckBox *, 5> chain = Chain(window, series);
        for (int row = kRequiredRows + 1; row <= kRows; ++row) {
            // What the chain's next tick would do, done now: the box after a
            // checked one is enabled, the ones after an unchecked one go off.
            KeepChainInOrder(chain);
            QCheckBox *box = chain[static_cast<std::size_t>(row - kRequiredRows - 1)];
            const bool wanted =
                state.Checked[static_cast<std::size_t>(ToggleOf(series.Number, row))];
            if (box->isChecked() != wanted && (box->isEnabled() || !wanted))
                box->setChecked(wanted); // its handler switches the row
        }
        KeepChainInOrder(chain);
    }
    for (const InputDefinition &input : kInputs) {
        if (input.Edit == 0)
            continue;
        QLineEdit *edit = EditOf(window, input);
        const QString &text = state.Text[static_cast<std::size_t>(input.Edit)];
        if (edit->isEnabled() && edit->text() != text)
            edit->setText(text);
    }
}

InputsUndo *InputsUndo::Install(QWidget *window)
{
    return new InputsUndo(window);
}

InputsUndo *InputsUndo::Of(const QWidget *window)
{
    return window->findChild<InputsUndo *>(QString(), Qt::FindDirectChildrenOnly);
}

InputsUndo::InputsUndo(QWidget *window) : QObject(window), m_window(window)
{
    // Only what the user does counts: these signals do not come for the
    // program's own setText and setChecked.
    const auto userChanged = [this] {
        if (!m_writing)
            m_armed = false;
    };
    for (const InputDefinition &input : kInputs) {
        if (input.Edit > 0)
            connect(EditOf(window, input), &QLineEdit::textEdited, this, userChanged);
    }
    for (int n = 1; n <= kToggles; ++n)
        connect(Box(window, n), &QCheckBox::clicked, this, userChanged);
    connect(KindList(window), &QComboBox::activated, this, userChanged);
    // Before the button's own handler empties the series.
    for (const SeriesDefinition &series : kSeries)
        connect(Child<QPushButton>(window, series.ClearButton), &QPushButton::pressed, this,
                &InputsUndo::Remember);
    // Ctrl+Z reaches the control that has the focus first; an edit would take
    // it for its own undo.
    window->installEventFilter(this);
    for (QWidget *child : window->findChildren<QWidget *>())
        child->installEventFilter(this);
}

void InputsUndo::Remember()
{
    m_remembered = ReadInputsState(m_window);
    m_armed = true;
}

bool InputsUndo::CanUndo() const
{
    return m_armed && ReadInputsState(m_window) != m_remembered;
}

bool InputsUndo::Undo()
{
    const bool can = CanUndo();
    m_armed = false;
    if (can)
        WriteInputsState(m_window, m_remembered);
    return can;
}

bool InputsUndo::eventFilter(QObject *watched, QEvent *event)
{
    if (m_armed && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->matches(QKeySequence::Undo) && Undo())
        return true;
    return QObject::eventFilter(watched, event);
}
