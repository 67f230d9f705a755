/*
 * Runs event handlers inside a catch, so that a std::exception ends in a modal message box instead
 * of unwinding into Qt's event loop.
 */
#include "mainwindow/HandlerGuard.h"

#include <QMessageBox>
#include <QWidget>

#include <exception>

void ShowErrorBox(QWidget *owner, const QString &message)
{
    QMessageBox::critical(owner, owner->window()->windowTitle(), message);
}

void RunGuarded(QWidget *owner, const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &error) {
        ShowErrorBox(owner, QString::fromUtf8(error.what()));
    }
}
