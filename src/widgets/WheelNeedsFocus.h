#pragma once

class QWidget;

// The wheel changes `control` only while it has the focus, and gives it none:
// a scroll of the wheel that merely passes over it changes nothing.
void TakeWheelOnlyWithFocus(QWidget *control);
