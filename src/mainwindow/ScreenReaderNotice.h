#pragma once

#include <QWidget>

class QString;

// Something said once to a screen reader, seen by nobody: a widget of no size
// that shows itself anew with the words as its name. Orca 43 reads a
// notification as it is shown; with Qt 6.4 that is the one way to have
// something read at once without moving the focus (a changed name or
// description reaches AT-SPI as the object, not as its text).
class ScreenReaderNotice : public QWidget
{
    Q_OBJECT
public:
    // Says `text` through the window's notice, made at its first use.
    static void Say(QWidget *window, const QString &text);

private:
    explicit ScreenReaderNotice(QWidget *window);
};

// Makes a notice a notification to assistive technology. Later calls do nothing.
void InstallScreenReaderNoticeAccessibility();
