/*
 * Keeps the wheel from changing a control that lacks the focus.
 */
#include "widgets/WheelNeedsFocus.h"

#include <QEvent>
#include <QWidget>

namespace {

class WheelFilter : public QObject
{
public:
    explicit WheelFilter(QWidget *control) : QObject(control), m_control(control) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_control && event->type() == QEvent::Wheel && !m_control->hasFocus()) {
            // Ignored, the event goes on to the parent; true stops it before the control.
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_control;
};

} // namespace

void TakeWheelOnlyWithFocus(QWidget *control)
{
    // Tab and click still focus it; the wheel does not.
    control->setFocusPolicy(Qt::StrongFocus);
    control->installEventFilter(new WheelFilter(control));
}
