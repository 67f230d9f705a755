#include "widgets/ScreenFit.h"

#include "widgets/FixedWindowSize.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

// The frame a window manager draws, as long as the window has none yet: a
// title bar and thin borders. Counted in before the first showing so that the
// window does not show at a size the real frame then overflows.
constexpr QMargins kFrameBeforeShowing(4, 30, 4, 4);

constexpr Qt::WindowStates kEnlarged = Qt::WindowMaximized | Qt::WindowFullScreen;

// A control scrolled into view keeps this much room around it.
constexpr int kRoomAroundFocus = 8;

} // namespace

ScreenFit::ScreenFit(QWidget *window, FixedWindowSize *size)
    : QObject(window), m_window(window), m_size(size), m_designedSize(window->size())
{
    window->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { ShowFocused(now); });
}

QMargins ScreenFit::Frame() const
{
    const QRect frame = m_window->frameGeometry();
    const QRect client = m_window->geometry();
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                           frame.right() - client.right(), frame.bottom() - client.bottom());
    // A window manager tells its frame only after it has taken the window in.
    return m_window->isVisible() && !margins.isNull() ? margins : kFrameBeforeShowing;
}

bool ScreenFit::eventFilter(QObject *watched, QEvent *event)
{
    // The frame may become known without a move: once the window is mapped.
    if (watched == m_window->windowHandle() && event->type() == QEvent::Expose) {
        if (m_window->isVisible() && Frame() != m_frameFitted)
            Fit();
        return false;
    }
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        if (!event->spontaneous())
            Fit();
        break;
    case QEvent::WindowActivate:
        if (Frame() != m_frameFitted)
            Fit();
        break;
    case QEvent::Resize:
        if (m_scroll)
            m_scroll->setGeometry(m_window->rect());
        [[fallthrough]];
    case QEvent::Move:
        // The window manager's frame is known once the window is mapped. A
        // maximised window loses its frame for the moment FixedWindowSize
        // takes to refuse that state.
        if (m_window->isVisible() && !(m_window->windowState() & kEnlarged) &&
            Frame() != m_frameFitted)
            Fit();
        break;
    default:
        break;
    }
    return false;
}

void ScreenFit::WatchScreen(QScreen *screen)
{
    if (screen == m_screen)
        return;
    if (m_screen)
        disconnect(m_screen, nullptr, this, nullptr);
    m_screen = screen;
    if (screen != nullptr)
        connect(screen, &QScreen::availableGeometryChanged, this, &ScreenFit::Fit);
}

void ScreenFit::Fit()
{
    QScreen *screen = QGuiApplication::screenAt(m_window->geometry().center());
    if (screen == nullptr)
        screen = m_window->screen();
    if (screen == nullptr)
        return;
    WatchScreen(screen);
    if (QWindow *handle = m_window->windowHandle()) {
        disconnect(handle, &QWindow::screenChanged, this, nullptr);
        connect(handle, &QWindow::screenChanged, this, &ScreenFit::Fit);
        handle->installEventFilter(this);
    }
    const QMargins frame = Frame();
    m_frameFitted = frame;
    const QRect area = screen->availableGeometry();
    const QSize room = area.size().shrunkBy(frame);
    bool tall = m_designedSize.height() > room.height();
    bool wide = m_designedSize.width() > room.width();
    if (!tall && !wide && !m_scroll) {
        // As designed; the place only so far that the frame stays on the screen.
        const QRect placed(m_window->pos(), m_designedSize.grownBy(frame));
        QPoint at = placed.topLeft();
        if (placed.right() > area.right())
            at.setX(std::max(area.left(), area.right() + 1 - placed.width()));
        if (placed.bottom() > area.bottom())
            at.setY(std::max(area.top(), area.bottom() + 1 - placed.height()));
        if (at != placed.topLeft())
            m_window->move(at);
        return;
    }
    WrapContent();
    // A scroll bar takes room across the other direction.
    const int bar = m_scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll);
    wide = wide || (tall && m_designedSize.width() + bar > room.width());
    tall = tall || (wide && m_designedSize.height() + bar > room.height());
    const QSize fitted(std::min(m_designedSize.width() + (tall ? bar : 0), room.width()),
                       std::min(m_designedSize.height() + (wide ? bar : 0), room.height()));
    m_size->KeepSize(fitted);
    const QSize outer = fitted.grownBy(frame);
    QPoint at = m_window->pos();
    at.setX(
        std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())));
    at.setY(
        std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
    if (at != m_window->pos())
        m_window->move(at);
}

// The window's children move, as they are, onto one widget of the designed
// size inside a scroll area that fills the window. Moved within the same
// window, they keep their places in the Tab order.
void ScreenFit::WrapContent()
{
    if (m_scroll)
        return;
    const QList<QWidget *> children = m_window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    auto *scroll = new QScrollArea(m_window);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(false);
    scroll->viewport()->setBackgroundRole(QPalette::Window);
    // A right click on a scroll bar opens the window's own menu, in Ukrainian.
    scroll->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    scroll->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    auto *content = new QWidget(scroll);
    content->resize(m_designedSize);
    scroll->setWidget(content);
    QWidget *focus = m_window->focusWidget(); // a child that moves loses the focus
    for (QWidget *child : children) {
        if (child->isWindow())
            continue;
        const bool hidden = child->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
                            child->testAttribute(Qt::WA_WState_Hidden);
        const QPoint at = child->pos();
        child->setParent(content);
        child->move(at);
        child->setVisible(!hidden);
    }
    scroll->setGeometry(m_window->rect());
    m_scroll = scroll;
    scroll->show();
    if (focus != nullptr && m_window->focusWidget() != focus)
        focus->setFocus();
}

void ScreenFit::ShowFocused(QWidget *now)
{
    if (!m_scroll || now == nullptr || !m_scroll->widget()->isAncestorOf(now))
        return;
    m_scroll->ensureWidgetVisible(now, kRoomAroundFocus, kRoomAroundFocus);
}
