#pragma once

#include <functional>

class QString;
class QWidget;

// The standard error box over the owner's window, titled as that window.
void ShowErrorBox(QWidget *owner, const QString &message);

// Runs an event handler. An exception it lets out is shown in the standard
// error box with its message, and the program carries on; no exception may
// cross the event loop.
void RunGuarded(QWidget *owner, const std::function<void()> &handler);
