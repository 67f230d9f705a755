/*
 * Speaks a text through a child widget of the window, reused from call to call, to which an
 * accessibility factory gives the notification role.
 */
#include "mainwindow/ScreenReaderNotice.h"

#include <QAccessibleWidget>

ScreenReaderNotice::ScreenReaderNotice(QWidget *window) : QWidget(window)
{
    setGeometry(0, 0, 0, 0);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ScreenReaderNotice::Say(QWidget *window, const QString &text)
{
    // The empty name matches any object name, so the type alone picks the child.
    auto *notice = window->findChild<ScreenReaderNotice *>(QString(), Qt::FindDirectChildrenOnly);
    if (notice == nullptr)
        notice = new ScreenReaderNotice(window);
    // Shown anew, so that the same words are said again.
    notice->hide();
    notice->setAccessibleName(text);
    notice->show();
}

namespace {

QAccessibleInterface *NoticeFactory(const QString &className, QObject *object)
{
    // For any other class the null below lets Qt go on to its other factories.
    if (className == QLatin1String("ScreenReaderNotice"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Notification);
    return nullptr;
}

} // namespace

void InstallScreenReaderNoticeAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(NoticeFactory);
        return true;
    }();
    (void)installed;
}
