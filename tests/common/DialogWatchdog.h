#pragma once

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <utility>

// Closes every dialog or message box that opens while it lives, so a modal
// loop never hangs a test. A dialog the test announced with Expect() is
// captured; any other one is recorded as unexpected, and the test should fail
// on Unexpected() (for example in its cleanup()).
//
// Each capture reads "ClassName: text" for a message box, "ClassName: title"
// for any other dialog.
class DialogWatchdog : public QObject
{
public:
    DialogWatchdog() { qApp->installEventFilter(this); }
    ~DialogWatchdog() override { qApp->removeEventFilter(this); }
    DialogWatchdog(const DialogWatchdog &) = delete;
    DialogWatchdog &operator=(const DialogWatchdog &) = delete;

    // The next `count` dialogs are expected (a negative count: every dialog from now on).
    void Expect(int count = 1) { m_expected = count; }
    // Dialogs of this class are the test's own business: neither captured nor closed.
    void LetThrough(const QString &className) { m_letThrough << className; }
    // The captures of expected dialogs since the last call.
    QStringList TakeCaptured() { return std::exchange(m_captured, {}); }
    const QStringList &Unexpected() const { return m_unexpected; }
    void Reset()
    {
        m_expected = 0;
        m_captured.clear();
        m_unexpected.clear();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (event->type() != QEvent::Show || dialog == nullptr || !dialog->isWindow())
            return false;
        if (m_letThrough.contains(QString::fromLatin1(dialog->metaObject()->className())))
            return false;
        const auto *box = qobject_cast<QMessageBox *>(dialog);
        const QString capture = QString::fromLatin1(dialog->metaObject()->className()) +
                                QStringLiteral(": ") +
                                (box != nullptr ? box->text() : dialog->windowTitle());
        if (m_expected != 0) {
            m_captured << capture;
            if (m_expected > 0)
                --m_expected;
        } else {
            m_unexpected << capture;
        }
        // Closed from inside its own loop, once exec() has started it.
        QTimer::singleShot(0, dialog, [target = QPointer<QDialog>(dialog)] {
            if (target)
                target->reject();
        });
        return false;
    }

private:
    int m_expected = 0;
    QStringList m_captured;
    QStringList m_unexpected;
    QStringList m_letThrough;
};
