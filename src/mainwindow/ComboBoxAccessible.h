#pragma once

#include <QAccessibleWidget>

class QComboBox;

// A drop-down list (not editable) as assistive technology meets it: Qt's own
// presentation (a combo box whose child is its list, named by its chosen item
// where AT-SPI reads it), and besides a text, the chosen item. With Qt 6.4 a combo box has
// no other way to give its chosen item over AT-SPI, so Orca 43 read the list
// as "Вид поверхні: combo box" without the kind.
class ComboBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit ComboBoxAccessible(QComboBox *comboBox);

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

    // QAccessibleTextInterface: the chosen item, read only.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    QComboBox *Box() const;
};

// Makes every drop-down list of the program that cannot be typed into
// answer through ComboBoxAccessible. Later calls do nothing.
void InstallComboBoxAccessibility();
