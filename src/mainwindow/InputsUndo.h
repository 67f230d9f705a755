#pragma once

#include "calc/Inputs.h"

#include <QObject>
#include <QString>

#include <array>

class QWidget;

// What the user has put into the main window: the text of each of the 27
// edits, the check state of each optional-row box, the surface kind's index.
struct InputsState
{
    std::array<QString, kEditCount + 1> Text; // by N of EditN; 0 and 25..27 stay empty
    std::array<bool, 11> Checked{};           // by N of CheckBoxN, 1..10; 0 unused
    int KindIndex = -1;                       // the item index of ComboBox1

    bool operator==(const InputsState &) const = default;
};

// The state of the main window's inputs now.
InputsState ReadInputsState(const QWidget *window);

// Puts `state` into the main window's controls as the user would: the kind
// as a pick would (the results are withdrawn), each chain's boxes from row 6
// upwards as clicks would (a box is checked only after the one before it, its
// chain put in order at once instead of on the next tick, so that the whole
// state is in place when this returns), then the texts. The text of a row
// that ends up switched off is not written: such a row stays empty. Every
// change runs its handler, as a change by the user does; what is already as
// the state says is left alone.
void WriteInputsState(QWidget *window, const InputsState &state);

// One Ctrl+Z for a change of many inputs at once (a paste of several values,
// a clear button, a file opened): call Remember() right before the change,
// and the next Ctrl+Z pressed anywhere in the window (an edit, a box, a
// button) brings back every input as it was then, with WriteInputsState.
// Anything the user changes afterwards (typing, a click on a box, a pick in
// the list) makes Ctrl+Z an edit's own again. A Remember() after which
// nothing changed leaves Ctrl+Z alone too. One level: a second Ctrl+Z goes to
// the edit as usual.
//
//     InputsUndo::Of(window)->Remember();
//     WriteInputsState(window, opened); // or any changes of the controls
//
// The clear buttons remember by themselves.
class InputsUndo : public QObject
{
    Q_OBJECT
public:
    // Watches the main window's inputs; once, after its controls exist.
    static InputsUndo *Install(QWidget *window);
    // The window's, installed; null before Install.
    static InputsUndo *Of(const QWidget *window);

    // The inputs as they are now are what the next Ctrl+Z brings back.
    void Remember();
    // Whether a Ctrl+Z now would bring something back.
    bool CanUndo() const;
    // Brings the remembered inputs back; false when there was nothing to undo.
    bool Undo();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend void WriteInputsState(QWidget *window, const InputsState &state);
    explicit InputsUndo(QWidget *window);

    QWidget *m_window;
    InputsState m_remembered;
    bool m_armed = false;
    bool m_writing = false; // our own changes do not count as the user's
};
