#pragma once

class QWidget;

// A formula on the screen is many pieces: a label with runs of spaces, the
// subscripts and symbols set into them, a unit. Assistive technology would
// meet each piece as a label of its own ("D    =", "нм", "1", "мм"), while the
// formula's accessible name (or its edit's) already reads the whole. Such
// pieces stay on the screen but are left out of the accessible tree.

// Makes group boxes give the accessible tree only the children that are not
// left out. Runs before the first group box is created; later calls do nothing.
void InstallFormulaGroupAccessibility();

// Leaves a piece out of the accessible tree of its group box.
void LeaveOutOfAccessibleTree(QWidget *piece);
bool IsLeftOutOfAccessibleTree(const QWidget *piece);

// The pieces of the main window's formulas that a whole name already reads.
void LeaveOutFormulaPieces(QWidget *form);
