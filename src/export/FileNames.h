#pragma once

#include <QDate>
#include <QString>

// The file name the save dialogs suggest: what is saved, at most 60
// characters of the identification (one line, the characters that common
// file systems refuse replaced), the calculation's date and the suffix:
// "Протокол налагодження Іваненко І. І. 2026-12-16.pdf". Never longer than a
// file system takes (255 bytes of UTF-8).
QString SuggestedFileName(const QString &what, const QString &identification, const QDate &day,
                          const QString &suffix);

// The path with ".suffix" appended unless its name already ends so, compared
// without case: "Petrenko O. V" → "Petrenko O. V.pdf", "wrongext.png" →
// "wrongext.png.pdf", "sheet.PDF" stays.
QString PathWithSuffix(const QString &path, const QString &suffix);
