/*
 * Presents a line edit to assistive technology by reading and changing the QLineEdit directly,
 * with no copy of its text. Once the factory is installed, Qt obtains these objects through it,
 * and interface_cast offers them as text and editable text. The methods that return content ask
 * Readable() first, so hidden input is given as stars or not at all. Offsets are QString
 * positions, with the end of a range exclusive.
 */
#include "mainwindow/LineEditAccessible.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QValidator>

LineEditAccessible::LineEditAccessible(QLineEdit *edit)
    : QAccessibleWidget(edit, QAccessible::EditableText)
{}

QLineEdit *LineEditAccessible::Edit() const
{
    return static_cast<QLineEdit *>(widget());
}

// Every mode but Normal counts as hidden, including PasswordEchoOnEdit while it shows what is
// being typed.
bool LineEditAccessible::Readable() const
{
    return Edit()->echoMode() == QLineEdit::Normal;
}

QString LineEditAccessible::text(QAccessible::Text t) const
{
    QString said;
    if (t == QAccessible::Value) {
        // A password of three characters reads "***". NoEcho leaves the string empty, and the
        // question passes to the base class.
        if (Readable())
            said = Edit()->text();
        else if (Edit()->echoMode() != QLineEdit::NoEcho)
            said = QString(Edit()->text().size(), QLatin1Char('*'));
    }
    if (said.isEmpty())
        said = QAccessibleWidget::text(t);
    // The placeholder serves as a description only when the base class has none.
    if (said.isEmpty() && t == QAccessible::Description)
        said = Edit()->placeholderText();
    return said;
}

void LineEditAccessible::setText(QAccessible::Text t, const QString &text)
{
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    // validate() may rewrite its argument, so it works on a copy, and the rewritten text is what
    // gets set. Intermediate input is refused just like invalid input.
    QString typed = text;
    int position = 0;
    if (const QValidator *validator = Edit()->validator();
        validator != nullptr && validator->validate(typed, position) != QValidator::Acceptable)
        return;
    Edit()->setText(typed);
}

QAccessible::State LineEditAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.readOnly = Edit()->isReadOnly();
    state.passwordEdit = !Readable();
    state.selectableText = true;
    return state;
}

void *LineEditAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // The casts matter: each base lies at its own address inside the object, and through void* the
    // caller cannot adjust the pointer.
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (t == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

void LineEditAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    // A line edit has at most one selection, number 0; any other index gets the empty range 0, 0.
    if (selectionIndex != 0 || !Edit()->hasSelectedText())
        return;
    *startOffset = Edit()->selectionStart();
    *endOffset = Edit()->selectionEnd();
}

int LineEditAccessible::selectionCount() const
{
    return Edit()->hasSelectedText() ? 1 : 0;
}

void LineEditAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void LineEditAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        Edit()->deselect();
}

void LineEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // QLineEdit wants a length: 2 to 5 becomes start 2, length 3. Reversed offsets give a negative
    // length, which selects backwards.
    if (selectionIndex == 0)
        Edit()->setSelection(startOffset, endOffset - startOffset);
}

int LineEditAccessible::cursorPosition() const
{
    return Edit()->cursorPosition();
}

void LineEditAccessible::setCursorPosition(int position)
{
    Edit()->setCursorPosition(position);
}

QString LineEditAccessible::text(int startOffset, int endOffset) const
{
    // A reversed range is refused because mid() with a length of -1 would return the whole rest of
    // the text. In "34,55" the range 1 to 4 is "4,5".
    if (startOffset > endOffset || !Readable())
        return QString();
    return Edit()->text().mid(startOffset, endOffset - startOffset);
}

QString LineEditAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int *startOffset, int *endOffset) const
{
    // The base class is not asked at all about hidden text; an empty string with both offsets at
    // -1 says there is nothing to give. The next two methods do the same.
    if (!Readable()) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    return QAccessibleTextInterface::textBeforeOffset(offset, boundaryType, startOffset, endOffset);
}

QString LineEditAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int *startOffset, int *endOffset) const
{
    if (!Readable()) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    return QAccessibleTextInterface::textAfterOffset(offset, boundaryType, startOffset, endOffset);
}

QString LineEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int *startOffset, int *endOffset) const
{
    if (!Readable()) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
}

int LineEditAccessible::characterCount() const
{
    return static_cast<int>(Edit()->text().size());
}

// The edit tells where its caret stands; a character lies as far from it as
// the text between them is wide.
QRect LineEditAccessible::characterRect(int offset) const
{
    // Widths are taken from what is drawn, which for a password is the mask characters.
    const QString shown = Edit()->displayText();
    if (offset < 0 || offset >= shown.size())
        return QRect();
    const QFontMetrics metrics(Edit()->font());
    const QRect caret = Edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int caretX = caret.center().x();
    // With characters 8 pixels wide and the caret at position 2 and x 50, offset 0 lies at 34 and
    // offset 4 at 66. Scrolling needs no extra step, since the caret's x already includes it.
    const int x = caretX + metrics.horizontalAdvance(shown.left(offset)) -
                  metrics.horizontalAdvance(shown.left(Edit()->cursorPosition()));
    const QRect box(x, caret.top(), metrics.horizontalAdvance(shown.mid(offset, 1)),
                    metrics.height());
    // The caller expects screen coordinates.
    return QRect(Edit()->mapToGlobal(box.topLeft()), box.size());
}

int LineEditAccessible::offsetAtPoint(const QPoint &point) const
{
    return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
}

void LineEditAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // Visiting the end first and the start last keeps the start in view when the range is wider
    // than the edit. The caret stays at startIndex.
    Edit()->setCursorPosition(endIndex);
    Edit()->setCursorPosition(startIndex);
}

// A line edit has one style for all its text: one run, from the first
// character to the last, whatever the offset asked about.
QString LineEditAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    (void)offset;
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}

void LineEditAccessible::deleteText(int startOffset, int endOffset)
{
    // Like the two methods below, this replaces the whole text, so textChanged is emitted but
    // textEdited is not, and the undo history is lost.
    Edit()->setText(Edit()->text().remove(startOffset, endOffset - startOffset));
}

void LineEditAccessible::insertText(int offset, const QString &text)
{
    // An offset past the end pads with spaces: "x" at 4 in "ab" gives "ab  x".
    Edit()->setText(Edit()->text().insert(offset, text));
}

void LineEditAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    // Replacing 3 to 5 of "34,55" with "7" gives "34,7"; equal offsets insert.
    Edit()->setText(Edit()->text().replace(startOffset, endOffset - startOffset, text));
}

namespace {

QAccessibleInterface *LineEditFactory(const QString &className, QObject *object)
{
    // Qt asks with the object's own class name and then those of its bases, so a subclass also
    // arrives here unless something answered for it earlier. Null passes the question on.
    if (className == QLatin1String("QLineEdit")) {
        if (auto *edit = qobject_cast<QLineEdit *>(object))
            return new LineEditAccessible(edit);
    }
    return nullptr;
}

} // namespace

void InstallLineEditAccessibility()
{
    // The static's initializer runs once, so the factory is registered a single time. Qt caches
    // the interface of each object, so edits queried before this keep the one they have.
    static const bool installed = [] {
        QAccessible::installFactory(LineEditFactory);
        return true;
    }();
    (void)installed;
}
