#include "mainwindow/HandlerGuard.h"

#include <QMessageBox>
#include <QWidget>

#include <exception>

void RunGuarded(QWidget *owner, const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &error) {
        QMessageBox::critical(owner, owner->window()->windowTitle(),
                              QString::fromUtf8(error.what()));
    }
}
