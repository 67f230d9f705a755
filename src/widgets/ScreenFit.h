#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QSize>

class FixedWindowSize;
class QScreen;
class QScrollArea;
class QWidget;

// Keeps a window of a designed size usable on a small screen (or at a large
// scaling): where the designed size and the frame do not fit the screen's free
// area, the window takes the size that fits and stands inside that area, and
// its content, laid out as designed, scrolls inside it; a control that takes
// the focus out of view is scrolled into view. Where the designed size fits,
// nothing is changed: the window keeps its size and its children, and its
// place unless part of its frame would stand off the screen there.
//
// The size the window takes is its own from then on: FixedWindowSize refuses
// every other size as it refuses the designed one.
class ScreenFit : public QObject
{
    Q_OBJECT
public:
    // Watches `window`, a top-level widget at its designed size, and lives as long as it does.
    ScreenFit(QWidget *window, FixedWindowSize *size);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Fit();
    void WrapContent();
    void ShowFocused(QWidget *now);
    void WatchScreen(QScreen *screen);
    QMargins Frame() const;

    QWidget *m_window;
    FixedWindowSize *m_size;
    QSize m_designedSize;
    QScrollArea *m_scroll = nullptr; // a child of the window
    QPointer<QScreen> m_screen;
    QMargins m_frameFitted; // the frame the last fitting counted with
};
