#pragma once

#include <QObject>

#include <span>

class QLabel;

// Labels whose text the mouse selects without taking the keyboard focus: the
// focus and the Tab chain stay where the layout fixes them. The copy keys
// (Ctrl+C) copy a label's selection while it is the last thing the user did;
// a click elsewhere or any other key ends it, and the keys are the focused
// control's again.
class SelectableLabels : public QObject
{
public:
    // The labels must share one window, which owns the result.
    static SelectableLabels *Make(std::span<QLabel *const> labels);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit SelectableLabels(QWidget *window);
    void Begin(QLabel *label);
    void End();

    QWidget *m_window;
    QLabel *m_selected = nullptr;
};
