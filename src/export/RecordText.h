#pragma once

#include <QString>

#include <string>

// Texts as they leave the program for a record: the sheet, the copied
// results, a file name.

// One line: line breaks, tabs and the other control characters (C0, DEL, C1,
// the line and paragraph separators) become spaces, runs of white space
// become one space, and none is left at either end. The window keeps what
// was typed; only what leaves it is cleaned.
QString OneLine(const QString &text);

// The identification as a record shows it: one line, "—" when nothing but
// white space was typed.
QString RecordIdentification(const std::string &typed);

// A marked text of the program (calc/MarkedText.h) as plain text and as HTML
// (escaped, subscripts and superscripts as <sub> and <sup>).
QString PlainFromMarked(const QString &marked);
QString HtmlFromMarked(const QString &marked);
