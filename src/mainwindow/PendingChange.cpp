#include "mainwindow/PendingChange.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QTimer>

void PendingChange::Drive(QTimer *timer, int intervalMs)
{
    m_timer = timer;
    m_timer->setInterval(intervalMs);
    if (m_waiting)
        m_timer->start();
}

void PendingChange::Watch(QCheckBox *box)
{
    connect(box, &QCheckBox::toggled, this, &PendingChange::Mark);
    // A box can be enabled or disabled without a signal.
    box->installEventFilter(this);
}

void PendingChange::Watch(QComboBox *list)
{
    connect(list, &QComboBox::currentIndexChanged, this, &PendingChange::Mark);
}

void PendingChange::Mark()
{
    m_waiting = true;
    // Restarting a running timer would put its next tick off.
    if (m_timer != nullptr && !m_timer->isActive())
        m_timer->start();
}

bool PendingChange::Take()
{
    if (!m_waiting) {
        if (m_timer != nullptr)
            m_timer->stop();
        return false;
    }
    m_waiting = false;
    return true;
}

bool PendingChange::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        Mark();
    return QObject::eventFilter(watched, event);
}
