#pragma once

class QApplication;

// Qt's own texts in Ukrainian whatever the session's language: an edit's menu,
// the file and print dialogs, the standard buttons of message boxes. Qt's
// catalogue (qtbase_uk.qm, Debian's qt6-translations-l10n) with our words
// where it has none or keeps the English one, Ukrainian as the default locale
// (file types, numbers in Qt's dialogs), and the sizes and dates of every file
// dialog in Ukrainian. The regional settings (QLocale::system(), where the
// results take their decimal separator from) stay the user's.
// Returns false when Qt's catalogue is missing; the rest is in place anyway.
bool InstallQtTexts(QApplication &app);
