#pragma once

#include <QColor>

class QWidget;

// The colour of a bad input.
inline const QColor ErrorColor{205, 92, 92};

// The system's window colour (the background of a good input) and button-face
// colour (the background of a disabled optional input), from the application palette.
QColor WindowColor();
QColor ButtonFaceColor();

// The background of an edit or a drop-down list, in every state of the control.
void SetControlColor(QWidget *control, const QColor &color);
QColor ControlColor(const QWidget *control);
