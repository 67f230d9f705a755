#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <map>

class QLineEdit;
class QPoint;
class QWidget;
struct InputDefinition;

// Several measured diameters pasted at once into an edit of D'e or De (from a
// measuring instrument's export or a spreadsheet column) fill that edit and
// the ones after it in its series. Every way of pasting counts: Ctrl+V and
// Shift+Insert, the edit's context menu, the middle button's selection, a
// drop. An optional row is switched on by a click on its check box, as the
// user would, so the chains keep their rules: a box that is still disabled is
// clicked once its chain's timer has enabled it. Each value lands as text and
// Calculate checks it as if typed. A single value pastes as before; too many
// change nothing and a tooltip at the edit says why.
class MeasurementPaste : public QObject
{
public:
    // Watches the measured-diameter edits of the main window.
    static MeasurementPaste *Install(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit MeasurementPaste(QWidget *window);

    // False when the text is a single value, which the edit pastes itself.
    bool Paste(QLineEdit *edit, const QString &text);
    void ShowContextMenu(QLineEdit *edit, const QPoint &globalPos);
    // Lands the values left, as far as the chain lets it now.
    void Continue();

    QWidget *m_window;
    std::map<const QObject *, const InputDefinition *> m_inputs; // the edits watched
    QTimer m_wait; // until a check box of the chain is enabled
    int m_waited = 0;
    int m_series = 0;
    int m_nextRow = 0;
    QStringList m_values; // for m_nextRow and the rows after it
};
