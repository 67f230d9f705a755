#include "widgets/CaretRest.h"

#include <QApplication>
#include <QEvent>
#include <QStyleHints>

CaretRest::CaretRest(std::chrono::milliseconds blinkAfterInput, QObject *parent)
    : QObject(parent), m_desktopFlashTime(QGuiApplication::styleHints()->cursorFlashTime())
{
    m_wait.setSingleShot(true);
    m_wait.setInterval(blinkAfterInput);
    connect(&m_wait, &QTimer::timeout, this, &CaretRest::Rest);
    // A flash time set by someone else (a setting, a test) becomes the one
    // the caret blinks with.
    connect(QGuiApplication::styleHints(), &QStyleHints::cursorFlashTimeChanged, this,
            [this](int milliseconds) {
                if (m_setting)
                    return;
                m_desktopFlashTime = milliseconds;
                m_resting = false;
                Wake();
            });
    QCoreApplication::instance()->installEventFilter(this);
    // The window that comes up counts as input: its caret blinks, then rests.
    Wake();
}

CaretRest::~CaretRest()
{
    if (m_resting)
        SetFlashTime(m_desktopFlashTime);
}

void CaretRest::SetFlashTime(int milliseconds)
{
    // A focused QLineEdit follows the change at once: at 0 it stops its blink
    // timer and draws the caret; at anything else it blinks again.
    m_setting = true;
    QGuiApplication::styleHints()->setCursorFlashTime(milliseconds);
    m_setting = false;
}

void CaretRest::Rest()
{
    m_resting = true;
    SetFlashTime(0);
}

void CaretRest::Wake()
{
    if (m_desktopFlashTime <= 0) {
        m_wait.stop();
        return;
    }
    if (m_resting) {
        m_resting = false;
        SetFlashTime(m_desktopFlashTime);
    }
    m_wait.start();
}

bool CaretRest::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::InputMethod: // text composed without key presses
    case QEvent::FocusIn:
        Wake();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void InstallCaretRest(QApplication &app)
{
    new CaretRest(CaretRest::kBlinkAfterInput, &app);
}
