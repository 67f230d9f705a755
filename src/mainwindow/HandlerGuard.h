#pragma once

#include <functional>

class QWidget;

// Runs an event handler. An exception it lets out is shown in the standard
// error box with its message, and the program carries on; no exception may
// cross the event loop.
void RunGuarded(QWidget *owner, const std::function<void()> &handler);
