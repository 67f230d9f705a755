#pragma once

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// A right click on `widget` at `at`, as the mouse makes it. `whileOpen` gets
// the menu that opens, from inside its loop as a user would meet it; the menu
// is closed afterwards unless `whileOpen` closed it. False when none opened.
inline bool WithContextMenu(QWidget *widget, QPoint at,
                            const std::function<void(QMenu &)> &whileOpen)
{
    bool opened = false;
    QTimer::singleShot(0, widget, [&opened, &whileOpen] {
        QPointer<QMenu> menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        opened = true;
        whileOpen(*menu);
        if (menu != nullptr && menu->isVisible())
            menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    QApplication::processEvents();
    return opened;
}
