#pragma once

#include "export/SheetContent.h"

#include <QString>

// The results as the clipboard carries them. Both forms hold the same rows:
// the title, the identification (one row), the calculation's moment, when
// the copy was made, the surface kind; the inputs as used, a part outside the
// drawing limits marked in a fifth cell; the nine results with the text shown
// and its number alone, so that a spreadsheet takes it as a number; the
// formulas; the verdict.

// Tab-separated lines, a blank line between the parts.
QString ResultsPlainText(const SheetContent &sheet);
// One table; header rows in <th>; every text escaped.
QString ResultsHtml(const SheetContent &sheet);

// What the fifth cell of a part outside the limits says.
QString OutsideNote(LimitPlace place);
