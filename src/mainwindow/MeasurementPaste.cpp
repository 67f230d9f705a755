#include "mainwindow/MeasurementPaste.h"

#include "calc/Inputs.h"
#include "calc/PastedValues.h"
#include "mainwindow/AccessibleFeedback.h"
#include "mainwindow/InputsUndo.h"
#include "mainwindow/ScreenReaderNotice.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QToolTip>

namespace {

QString Name(std::string_view name)
{
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// The clipboard's text as it is, without a copy.
std::u16string_view View(const QString &text)
{
    return {reinterpret_cast<const char16_t *>(text.utf16()),
            static_cast<std::size_t>(text.size())};
}

// A transient tooltip at the edit, not the edit's own tooltip, which says why
// a marked edit is marked. Shown once the paste's own events are over (a menu
// closing, a mouse button let go), which would take it down with them.
void Tell(QWidget *window, QLineEdit *edit, const std::string &text)
{
    if (text.empty())
        return;
    const QString said = QString::fromStdString(text);
    QTimer::singleShot(0, edit, [edit, said] {
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), said, edit);
    });
    if (ScreenReaderListening())
        ScreenReaderNotice::Say(window, said);
}

std::string Joined(const std::string &first, const std::string &second)
{
    return first.empty() || second.empty() ? first + second : first + '\n' + second;
}

// Puts `values` into a series from row `from` on, switching on the optional
// rows they need; into the first row they replace the series. Gives the first
// row after them that this emptied or switched off, 0 for none.
int Fill(InputsState &state, int series, int from, const std::vector<std::string> &values)
{
    int row = from;
    const auto set = [&state, series](int r, bool on, const QString &text) {
        const InputDefinition &input = MeasurementInput(series, r);
        if (input.Optional())
            state.Checked[static_cast<std::size_t>(ToggleOf(series, r))] = on;
        state.Text[static_cast<std::size_t>(input.Edit)] = text;
    };
    for (const std::string &value : values)
        set(row++, true, QString::fromStdString(value));
    if (from != 1)
        return 0;
    const int clearedFrom = row;
    const InputsState before = state;
    for (; row <= kRows; ++row)
        set(row, false, QString());
    return state == before ? 0 : clearedFrom;
}

} // namespace

MeasurementPaste *MeasurementPaste::Install(QWidget *window)
{
    return new MeasurementPaste(window);
}

MeasurementPaste::MeasurementPaste(QWidget *window) : QObject(window), m_window(window)
{
    for (const InputDefinition &input : kInputs) {
        if (!input.Numeric())
            continue;
        auto *edit = m_window->findChild<QLineEdit *>(Name(input.Control));
        edit->setMaxLength(input.MaxLength());
        edit->installEventFilter(this);
        m_inputs[edit] = &input;
    }
}

bool MeasurementPaste::eventFilter(QObject *watched, QEvent *event)
{
    // Null while the edit is being destroyed, when it still gets events.
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (edit == nullptr)
        return false;
    QClipboard *clipboard = QGuiApplication::clipboard();
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste))
            return Paste(edit, clipboard->text());
        break;
    case QEvent::ContextMenu:
        // Only where the edit would show its own menu.
        if (edit->contextMenuPolicy() != Qt::DefaultContextMenu)
            break;
        ShowContextMenu(edit, static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton &&
            clipboard->supportsSelection())
            return Paste(edit, clipboard->text(QClipboard::Selection));
        break;
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (drop->mimeData()->hasText() && Paste(edit, drop->mimeData()->text())) {
            drop->acceptProposedAction();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// The edit's own menu, whose Paste pastes as Ctrl+V does.
void MeasurementPaste::ShowContextMenu(QLineEdit *edit, const QPoint &globalPos)
{
    QMenu *menu = edit->createStandardContextMenu();
    // The entry Qt names Paste (in the user's language, its shortcut after a
    // tab) is taken off the edit's own paste.
    const QString paste = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction *action : menu->actions()) {
        if (action->text().section(u'\t', 0, 0) != paste)
            continue;
        disconnect(action, &QAction::triggered, edit, nullptr);
        action->setObjectName(QStringLiteral("edit-paste"));
        connect(action, &QAction::triggered, edit, [this, edit] {
            if (!Paste(edit, QGuiApplication::clipboard()->text()))
                edit->paste();
        });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

bool MeasurementPaste::Paste(QLineEdit *edit, const QString &text)
{
    if (edit->isReadOnly() || !edit->isEnabled())
        return false;
    const InputDefinition &input = *m_inputs.at(edit);
    const PastedText pasted = ReadPastedText(View(text), kRows);
    const auto refuse = [this, edit](const std::string &why) {
        Tell(m_window, edit, why);
        return true;
    };
    if (pasted.ColumnCount == 0) {
        // Nothing but breaks and spaces: the edit's own paste, if it takes it whole.
        if (text.size() > edit->maxLength())
            return refuse(ValueTooLong());
        if (pasted.Invisible == 0)
            return false;
        return refuse(CleanedNotice(pasted));
    }
    if (pasted.TooLong)
        return refuse(ValueTooLong());
    const std::size_t count = pasted.ListCount();
    if (count == 1) {
        const QString value = QString::fromStdString(pasted.Columns[0][0]);
        if (edit->text().size() - edit->selectedText().size() + value.size() > edit->maxLength())
            return refuse(ValueTooLong());
        if (value == text)
            return false; // the edit pastes it as it always did
        edit->insert(value);
        Tell(m_window, edit, CleanedNotice(pasted));
        return true;
    }
    if (input.Role != InputRole::Measurement)
        return refuse(OnlyOneValue(pasted.IsTable() ? pasted.ColumnCount : count));
    InputsState state = ReadInputsState(m_window);
    std::string notice;
    if (pasted.IsTable()) {
        if (pasted.ColumnCount > pasted.Columns.size())
            return refuse(TooManyColumns(pasted.ColumnCount));
        if (input.Series != 1 || input.Row != 1)
            return refuse(TwoColumnsOnlyIntoFirstRow());
        for (std::size_t c = 0; c < pasted.Columns.size(); ++c) {
            if (pasted.Counts[c] > static_cast<std::size_t>(kRows))
                return refuse(TooManyInColumn(static_cast<int>(c) + 1, pasted.Counts[c]));
        }
        for (const SeriesDefinition &series : kSeries) {
            const std::vector<std::string> &column =
                pasted.Columns[static_cast<std::size_t>(series.Number - 1)];
            const int cleared = Fill(state, series.Number, 1, column);
            notice = Joined(notice, FilledNotice(series.Number, 1, column.size(), cleared));
        }
    } else {
        if (count > static_cast<std::size_t>(FieldsFrom(input.Row)))
            return refuse(TooManyValues(input.Series, input.Row, count));
        const int cleared = Fill(state, input.Series, input.Row, pasted.Columns[0]);
        notice = FilledNotice(input.Series, input.Row, count, cleared);
    }
    if (InputsUndo *undo = InputsUndo::Of(m_window))
        undo->Remember();
    WriteInputsState(m_window, state);
    Tell(m_window, edit, Joined(notice, CleanedNotice(pasted)));
    return true;
}
