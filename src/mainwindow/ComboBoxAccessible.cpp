#include "mainwindow/ComboBoxAccessible.h"

#include "platform/Platform.h"

#include <QAbstractItemView>
#include <QComboBox>

ComboBoxAccessible::ComboBoxAccessible(QComboBox *comboBox)
    : QAccessibleWidget(comboBox, QAccessible::ComboBox)
{}

QComboBox *ComboBoxAccessible::Box() const
{
    // The constructor takes nothing but a QComboBox, so the cast needs no check.
    return static_cast<QComboBox *>(widget());
}

// The list the items drop down in; Qt gives it the combo box as its parent.
int ComboBoxAccessible::childCount() const
{
    return Box()->view() != nullptr ? 1 : 0;
}

QAccessibleInterface *ComboBoxAccessible::child(int index) const
{
    if (index != 0 || Box()->view() == nullptr)
        return nullptr;
    return QAccessible::queryAccessibleInterface(Box()->view());
}

int ComboBoxAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    return child != nullptr && child->object() == Box()->view() ? 0 : -1;
}

// Where the label comes through a relation the name is the chosen item, as
// Qt has it; with nothing chosen the list's own name stands.
QString ComboBoxAccessible::text(QAccessible::Text t) const
{
    QString said;
    if (t == QAccessible::Name && platform::ListNamedByChosenItem())
        said = Box()->currentText();
    if (t == QAccessible::Value)
        said = Box()->currentText();
    if (said.isEmpty())
        said = QAccessibleWidget::text(t);
    return said;
}

QAccessible::State ComboBoxAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = Box()->view() != nullptr && Box()->view()->isVisible();
    return state;
}

void *ComboBoxAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // The cast matters: the caller gets a void pointer and takes it for the text interface, which
    // is a different base from QAccessibleWidget.
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

QStringList ComboBoxAccessible::actionNames() const
{
    return {showMenuAction(), pressAction()};
}

void ComboBoxAccessible::doAction(const QString &actionName)
{
    if (actionName != showMenuAction() && actionName != pressAction())
        return;
    // Both actions toggle: either one closes a list that is open.
    if (Box()->view() != nullptr && Box()->view()->isVisible())
        Box()->hidePopup();
    else
        Box()->showPopup();
}

QStringList ComboBoxAccessible::keyBindingsForAction(const QString &) const
{
    return {};
}

// The item cannot be edited, so there is no selection or caret: offsets and counts are 0 and the
// setters do nothing.
void ComboBoxAccessible::selection(int, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
}

int ComboBoxAccessible::selectionCount() const
{
    return 0;
}

void ComboBoxAccessible::addSelection(int, int) {}

void ComboBoxAccessible::removeSelection(int) {}

void ComboBoxAccessible::setSelection(int, int, int) {}

int ComboBoxAccessible::cursorPosition() const
{
    return 0;
}

void ComboBoxAccessible::setCursorPosition(int) {}

QString ComboBoxAccessible::text(int startOffset, int endOffset) const
{
    // The end is exclusive: 1 to 4 of "Steel" gives "tee".
    if (startOffset > endOffset)
        return QString();
    return Box()->currentText().mid(startOffset, endOffset - startOffset);
}

int ComboBoxAccessible::characterCount() const
{
    return static_cast<int>(Box()->currentText().size());
}

// The item is drawn in the box; where each character falls there is the
// style's business, so the box as a whole stands for each.
QRect ComboBoxAccessible::characterRect(int offset) const
{
    if (offset < 0 || offset >= characterCount())
        return QRect();
    return rect();
}

int ComboBoxAccessible::offsetAtPoint(const QPoint &) const
{
    return -1;
}

void ComboBoxAccessible::scrollToSubstring(int, int) {}

// Whatever offset is asked about, the answer is one run over the whole item, with no attributes.
QString ComboBoxAccessible::attributes(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}

namespace {

QAccessibleInterface *ComboBoxFactory(const QString &className, QObject *object)
{
    // Qt tries an object's own class name first and then those of its base classes, so subclasses
    // of QComboBox arrive here too.
    if (className == QLatin1String("QComboBox")) {
        auto *comboBox = qobject_cast<QComboBox *>(object);
        if (comboBox != nullptr && !comboBox->isEditable())
            return new ComboBoxAccessible(comboBox);
    }
    return nullptr;
}

} // namespace

void InstallComboBoxAccessibility()
{
    // The static's initializer runs once, so repeated calls install a single factory.
    static const bool installed = [] {
        QAccessible::installFactory(ComboBoxFactory);
        return true;
    }();
    (void)installed;
}
