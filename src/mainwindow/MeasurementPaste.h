#pragma once

#include <QObject>

#include <map>

class QLineEdit;
class QPoint;
class QWidget;
struct InputDefinition;

// A paste into a numeric edit of the main window, by every way of pasting:
// Ctrl+V and Shift+Insert, the edit's context menu, the middle button's
// selection, a drop. The text is read as calc/PastedValues.h says (a header
// skipped, units and invisible characters taken off), and:
// - one value pastes as a typed one would, at the cursor;
// - several values into an edit of D'e or De fill that edit and the ones
//   after it in its series, an optional row switched on as a click on its
//   check box would; into the first row they replace the series: the rows
//   after them are emptied, the optional ones switched off;
// - a table of two columns into D'e 1 fills each series from its column;
// - anything that cannot go in as it is (too many values or columns, a value
//   no number could be) changes nothing.
// A tooltip at the edit says what went in and what was taken off, or why
// nothing did; a screen reader hears the same. One Ctrl+Z undoes a paste of
// several values (InputsUndo). Each value lands as text and Calculate checks
// it as if typed.
class MeasurementPaste : public QObject
{
public:
    // Watches the numeric edits of the main window and limits their length.
    static MeasurementPaste *Install(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit MeasurementPaste(QWidget *window);

    // False when the edit's own paste is to run.
    bool Paste(QLineEdit *edit, const QString &text);
    void ShowContextMenu(QLineEdit *edit, const QPoint &globalPos);

    QWidget *m_window;
    std::map<const QObject *, const InputDefinition *> m_inputs; // the edits watched
};
