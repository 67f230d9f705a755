#pragma once

#include <QObject>

class QCheckBox;
class QComboBox;
class QTimer;

// A change that a timer's tick is waiting to see. The timer runs only while
// one waits: marking a change starts it, and a tick that finds none stops it,
// so a window at rest has no timer running and its thread sleeps. A change
// waits from the start: the first tick puts the window in order.
class PendingChange : public QObject
{
public:
    // The timer whose ticks take the change, started here at that interval.
    void Drive(QTimer *timer, int intervalMs);
    // What the tick reads of a box: its check state and whether it is enabled.
    void Watch(QCheckBox *box);
    // What the tick reads of a list: the chosen index.
    void Watch(QComboBox *list);
    // Something the tick reads has changed. A running timer keeps its beat.
    void Mark();
    // Whether a change was waiting; it is taken. When none was, the timer stops.
    bool Take();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTimer *m_timer = nullptr;
    bool m_waiting = true;
};
