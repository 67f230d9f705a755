#pragma once

#include <QDialog>
#include <QString>

class QTextBrowser;

// The user's guide, in a small window of its own beside the window it was
// asked from: read-only, scrolled with the keys or the mouse, closed with Esc
// or Закрити. The text is the Ukrainian guide of the repository
// (docs/guide.uk.md), built into the program.
class HelpGuide : public QDialog
{
    Q_OBJECT

public:
    // Shows the guide of `window` (made on the first call), or brings it
    // forward when it is open.
    static HelpGuide *Open(QWidget *window);

    QTextBrowser *Browser() const { return m_browser; }

private:
    explicit HelpGuide(QWidget *window);

    QTextBrowser *m_browser;
};

// The guide's text (Markdown, UTF-8).
QString HelpGuideText();
