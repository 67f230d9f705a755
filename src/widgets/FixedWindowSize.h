#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>

#include <functional>

class QWidget;
class QWindow;

// Keeps a top-level window at the size it has when this is made, whatever the
// window manager, the compositor or the program asks. Every request to change
// the size is put to `canResize` first; what it refuses is taken back:
// maximised and full screen return to the normal state, another size to the
// designed one. Moving the window is no resize.
//
// The two kinds of desktop session need different ways of refusing:
// - X11: the window manager has already enlarged the frame when the window
//   hears of it; the window shrinks back once the event is through and
//   returns to where it stood.
// - Wayland: a maximised window must take the size the compositor gives it,
//   or the compositor ends the connection, and a compositor may not hear a
//   request to leave that state before it has seen a frame at that size. So
//   the window draws that one frame, then asks for the normal state, and the
//   compositor gives the earlier size back; nothing is painted in between, so
//   the title bar that returns is never shown at the enlarged size. Any
//   other size (an edge drag, a tiling layout) is only a hint the window may
//   decline: it returns to its own size before anything is painted, so no
//   larger frame is ever shown.
class FixedWindowSize : public QObject
{
    Q_OBJECT
public:
    using CanResize = std::function<bool(const QSize &requested)>;

    // Watches `window`, a top-level widget, and lives as long as it does.
    FixedWindowSize(QWidget *window, CanResize canResize);

    // The program gives the window another size of its own (one that fits the
    // screen); that size is kept from then on.
    void KeepSize(const QSize &size);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool WatchWidget(QEvent *event);
    void WatchPlatformState(QEvent *event);
    void LeaveEnlargedState();
    void RestoreAtPlace();
    void SetLeaving(bool leaving);
    void ResumePaintingAtSize();
    bool Enlarged() const;

    QWidget *m_window;
    CanResize m_canResize;
    QSize m_designedSize;
    QPoint m_normalPos; // where the window stands at its own size (X11)
    bool m_wayland;
    QPointer<QWindow> m_platformWindow; // watched for the compositor's state (Wayland)
    bool m_leaving = false; // asked to leave an enlarged state, not yet back at its size
};
