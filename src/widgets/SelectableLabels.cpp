#include "widgets/SelectableLabels.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>

namespace {

bool IsModifier(int key)
{
    return key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt ||
           key == Qt::Key_AltGr || key == Qt::Key_Meta;
}

} // namespace

SelectableLabels::SelectableLabels(QWidget *window) : QObject(window), m_window(window) {}

SelectableLabels *SelectableLabels::Make(std::span<QLabel *const> labels)
{
    if (labels.empty())
        return nullptr;
    auto *selectable = new SelectableLabels(labels.front()->window());
    for (QLabel *label : labels) {
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Qt gives a selectable label a click focus; the layout gives it none.
        label->setFocusPolicy(Qt::NoFocus);
        label->installEventFilter(selectable);
    }
    return selectable;
}

// The labels' own events always; while a selection is the last thing the user
// did, every event of the application too, to see the keys and clicks that go elsewhere.
bool SelectableLabels::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (widget == nullptr || widget->window() != m_window)
        return QObject::eventFilter(watched, event);
    auto *label = qobject_cast<QLabel *>(widget);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (m_selected != nullptr && widget != m_selected)
            End();
        break;
    case QEvent::MouseButtonRelease:
        if (label != nullptr && label->textInteractionFlags() != Qt::NoTextInteraction) {
            if (label->hasSelectedText())
                Begin(label);
            else if (label == m_selected)
                End();
        }
        break;
    case QEvent::Hide:
        if (widget == m_selected)
            End();
        break;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (m_selected == nullptr || IsModifier(key->key()))
            break;
        if (!key->matches(QKeySequence::Copy)) {
            End();
            break;
        }
        // Claimed before the focused control can take the keys as its own copy.
        if (event->type() == QEvent::KeyPress)
            QGuiApplication::clipboard()->setText(m_selected->selectedText());
        event->accept();
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void SelectableLabels::Begin(QLabel *label)
{
    if (m_selected != nullptr && m_selected != label)
        m_selected->setSelection(0, 0);
    m_selected = label;
    qApp->installEventFilter(this);
}

void SelectableLabels::End()
{
    if (m_selected != nullptr)
        m_selected->setSelection(0, 0);
    m_selected = nullptr;
    qApp->removeEventFilter(this);
}
