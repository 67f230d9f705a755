#pragma once

#include <QColor>

class QWidget;

// The colour of a bad input.
inline const QColor ErrorColor{205, 92, 92};
// The selection in a marked edit, white text on a dark red: the usual blue
// would cover the warning colour wherever the text fills the edit.
inline const QColor MarkedSelectionColor{128, 0, 0};

// The system's window colour (the background of a good input) and button-face
// colour (the background of a disabled optional input), from the application palette.
QColor WindowColor();
QColor ButtonFaceColor();

// The background of an edit or a drop-down list, in every state of the control;
// an edit in ErrorColor selects in MarkedSelectionColor.
void SetControlColor(QWidget *control, const QColor &color);
QColor ControlColor(const QWidget *control);
