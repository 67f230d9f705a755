#pragma once

class QString;
class QWidget;

// What a sighted user reads of a mark: the reason a screen reader hears is
// also the marked control's tooltip, for as long as the reason holds. A
// control with a hint of its own (a coefficient's name and range) shows it
// again below the reason, and alone once the reason is gone.

// The coefficients' hints name the coefficient before its range
// ("Коефіцієнт допуску еталону: 0,1 ... 0,15"). Runs once, as the window is built.
void NameCoefficientHints(QWidget *window);

// Shows `reason` as the control's tooltip; an empty reason gives the control
// its own hint back (or none). A tooltip the program shows at the control by
// itself (a refused paste) is not replaced by this one while it is up.
void ShowReasonAsTooltip(QWidget *control, const QString &reason);
