#include "mainwindow/MeasurementPaste.h"

#include "calc/Inputs.h"
#include "calc/PastedValues.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QToolTip>

namespace {

constexpr int kWaitStep = 10;     // ms: as often as the chains' timers tick
constexpr int kLongestWait = 100; // steps: a chain that does not move in a second is left

QString Name(std::string_view name)
{
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace

MeasurementPaste *MeasurementPaste::Install(QWidget *window)
{
    return new MeasurementPaste(window);
}

MeasurementPaste::MeasurementPaste(QWidget *window) : QObject(window), m_window(window)
{
    for (const InputDefinition &input : InputsOf(InputRole::Measurement)) {
        auto *edit = m_window->findChild<QLineEdit *>(Name(input.Control));
        edit->installEventFilter(this);
        m_inputs[edit] = &input;
    }
    m_wait.setSingleShot(true);
    m_wait.setInterval(kWaitStep);
    connect(&m_wait, &QTimer::timeout, this, &MeasurementPaste::Continue);
}

bool MeasurementPaste::eventFilter(QObject *watched, QEvent *event)
{
    // Null while the edit is being destroyed, when it still gets events.
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (edit == nullptr)
        return false;
    QClipboard *clipboard = QGuiApplication::clipboard();
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste))
            return Paste(edit, clipboard->text());
        break;
    case QEvent::ContextMenu:
        // Only where the edit would show its own menu.
        if (edit->contextMenuPolicy() != Qt::DefaultContextMenu)
            break;
        ShowContextMenu(edit, static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton &&
            clipboard->supportsSelection())
            return Paste(edit, clipboard->text(QClipboard::Selection));
        break;
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (drop->mimeData()->hasText() && Paste(edit, drop->mimeData()->text())) {
            drop->acceptProposedAction();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// The edit's own menu, whose Paste pastes as Ctrl+V does.
void MeasurementPaste::ShowContextMenu(QLineEdit *edit, const QPoint &globalPos)
{
    QMenu *menu = edit->createStandardContextMenu();
    // The entry Qt names Paste (in the user's language, its shortcut after a
    // tab) is taken off the edit's own paste.
    const QString paste = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction *action : menu->actions()) {
        if (action->text().section(u'\t', 0, 0) != paste)
            continue;
        disconnect(action, &QAction::triggered, edit, nullptr);
        action->setObjectName(QStringLiteral("edit-paste"));
        connect(action, &QAction::triggered, edit, [this, edit] {
            if (!Paste(edit, QGuiApplication::clipboard()->text()))
                edit->paste();
        });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

bool MeasurementPaste::Paste(QLineEdit *edit, const QString &text)
{
    if (edit->isReadOnly() || !edit->isEnabled())
        return false;
    const std::vector<std::string> values = SplitPastedValues(text.toStdString());
    if (values.size() < 2)
        return false;
    const InputDefinition *input = m_inputs.at(edit);
    if (values.size() > static_cast<std::size_t>(FieldsFrom(input->Row))) {
        // Once the paste's own events are over (a menu closing, a mouse
        // button let go), which would take a tooltip down with them.
        const QString why =
            QString::fromStdString(TooManyValues(input->Series, input->Row, values.size()));
        QTimer::singleShot(0, edit, [edit, why] {
            QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), why, edit);
        });
        return true;
    }
    // A paste replaces what an earlier one still had to land.
    m_wait.stop();
    m_series = input->Series;
    m_nextRow = input->Row;
    m_values.clear();
    for (const std::string &value : values)
        m_values << QString::fromStdString(value);
    Continue();
    return true;
}

void MeasurementPaste::Continue()
{
    while (!m_values.isEmpty()) {
        const InputDefinition &input = MeasurementInput(m_series, m_nextRow);
        auto *edit = m_window->findChild<QLineEdit *>(Name(input.Control));
        if (!edit->isEnabled()) {
            auto *box = m_window->findChild<QCheckBox *>(
                QStringLiteral("CheckBox%1").arg(ToggleOf(m_series, m_nextRow)));
            if (!box->isEnabled()) {
                // Its chain enables it on a later tick.
                if (++m_waited > kLongestWait) {
                    m_values.clear();
                    break;
                }
                m_wait.start();
                return;
            }
            box->click();
            if (!edit->isEnabled()) {
                m_values.clear();
                break;
            }
        }
        m_waited = 0;
        edit->setText(m_values.takeFirst());
        ++m_nextRow;
    }
    m_waited = 0;
}
