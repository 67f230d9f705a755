#pragma once

#include "export/SheetContent.h"

#include <QString>

// The results as the clipboard carries them. Both forms hold the same rows:
// the title, identification, date and time, surface kind; the inputs; the
// nine results with the text shown and its number alone, so that a
// spreadsheet takes it as a number.

// Tab-separated lines, a blank line between the parts.
QString ResultsPlainText(const SheetContent &sheet);
// One table; header rows in <th>.
QString ResultsHtml(const SheetContent &sheet);
