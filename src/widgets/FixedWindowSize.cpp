#include "widgets/FixedWindowSize.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace {

constexpr Qt::WindowStates kEnlarged = Qt::WindowMaximized | Qt::WindowFullScreen;

QSize ScreenSize(const QWidget *window)
{
    const QScreen *screen = window->screen();
    return screen != nullptr ? screen->availableSize() : QSize();
}

} // namespace

FixedWindowSize::FixedWindowSize(QWidget *window, CanResize canResize)
    : QObject(window), m_window(window), m_canResize(std::move(canResize)),
      m_designedSize(window->size()), m_normalPos(window->pos()),
      m_wayland(QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
{
    window->installEventFilter(this);
}

void FixedWindowSize::KeepSize(const QSize &size)
{
    m_designedSize = size;
    m_window->resize(size);
}

bool FixedWindowSize::Enlarged() const
{
    return (m_window->windowState() & kEnlarged) != 0;
}

bool FixedWindowSize::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window)
        return WatchWidget(event);
    if (watched == m_platformWindow && event->type() == QEvent::WindowStateChange)
        WatchPlatformState(event);
    return false;
}

bool FixedWindowSize::WatchWidget(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        // The platform window exists from the first showing on, and is made
        // anew if the window is ever re-created.
        if (m_wayland && m_window->windowHandle() != m_platformWindow) {
            m_platformWindow = m_window->windowHandle();
            m_platformWindow->installEventFilter(this);
        }
        break;
    case QEvent::WindowStateChange:
        // On Wayland the compositor's answer decides (WatchPlatformState).
        if (m_wayland)
            ResumePaintingAtSize();
        else if (Enlarged() && !m_canResize(ScreenSize(m_window))) {
            QTimer::singleShot(0, this, [this] {
                m_window->setWindowState(m_window->windowState() & ~kEnlarged);
                RestoreAtPlace();
            });
        }
        break;
    case QEvent::Resize:
        if (m_window->size() == m_designedSize || m_canResize(m_window->size())) {
            if (m_wayland)
                ResumePaintingAtSize();
            break;
        }
        if (!m_wayland) {
            // The window manager may have moved the window for the new size.
            QTimer::singleShot(0, this, &FixedWindowSize::RestoreAtPlace);
        } else if (!Enlarged()) {
            // A size outside the maximised and full-screen states is a hint:
            // declined before the larger size is painted.
            m_window->resize(m_designedSize);
            return true;
        }
        break;
    case QEvent::Move:
        // Only a move of the window as it is, not one that comes with a refused new size.
        if (m_window->size() == m_designedSize && !Enlarged())
            m_normalPos = m_window->pos();
        break;
    default:
        break;
    }
    return false;
}

void FixedWindowSize::RestoreAtPlace()
{
    m_window->resize(m_designedSize);
    m_window->move(m_normalPos);
}

void FixedWindowSize::WatchPlatformState(QEvent *event)
{
    // Only the compositor's own reports, not the program's requests.
    if (!event->spontaneous())
        return;
    if (!(m_platformWindow->windowStates() & kEnlarged)) {
        ResumePaintingAtSize();
        return;
    }
    // The frame at the compositor's size must be painted before the window
    // may leave that state again.
    SetLeaving(false);
    if (m_canResize(m_platformWindow->size()))
        return;
    // Asked for once the frame at the compositor's size has been committed:
    // this report is being handled before that frame is painted, and a
    // compositor that has not seen the enlarged frame yet takes the request
    // as no change.
    QMetaObject::invokeMethod(this, &FixedWindowSize::LeaveEnlargedState, Qt::QueuedConnection);
}

void FixedWindowSize::LeaveEnlargedState()
{
    if (m_platformWindow && (m_platformWindow->windowStates() & kEnlarged)) {
        // Leaving full screen brings the title bar back at the full-screen
        // size, and Qt may paint that before the window has its own size
        // again: nothing is painted until it has.
        SetLeaving(true);
        m_platformWindow->setWindowStates(m_platformWindow->windowStates() & ~kEnlarged);
    }
}

void FixedWindowSize::SetLeaving(bool leaving)
{
    if (leaving == m_leaving)
        return;
    m_leaving = leaving;
    m_window->setUpdatesEnabled(!leaving);
}

void FixedWindowSize::ResumePaintingAtSize()
{
    if (!m_leaving || Enlarged() ||
        (m_platformWindow && (m_platformWindow->windowStates() & kEnlarged)))
        return;
    if (m_window->size() == m_designedSize)
        SetLeaving(false);
    else
        m_window->resize(m_designedSize);
}
