#include "mainwindow/SheetOpening.h"

#include "calc/Inputs.h"
#include "export/ProgramInfo.h"
#include "mainwindow/InputsUndo.h"
#include "widgets/FileDialogState.h"
#include "widgets/ResultsOwner.h"

#include <QAction>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace {

QString AskForSheet(QWidget *parent)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QFileDialog dialog(parent, QStringLiteral("Відкрити протокол налагодження"), folder,
                       QStringLiteral("Документ PDF (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    LabelFileDialog(dialog, QStringLiteral("Відкрити"));
    RestoreFileDialogState(dialog);
    const auto keepState = qScopeGuard([&dialog] { KeepFileDialogState(dialog); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// The one local PDF file a drag brings, or nothing.
QString DraggedSheet(const QMimeData *mime)
{
    if (mime == nullptr || !mime->hasUrls())
        return {};
    const QList<QUrl> urls = mime->urls();
    if (urls.size() != 1 || !urls.constFirst().isLocalFile())
        return {};
    const QString path = urls.constFirst().toLocalFile();
    return path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? path : QString();
}

} // namespace

SheetOpening *SheetOpening::Install(QWidget *window, const ResultsOwner &results,
                                    std::function<void()> withdraw)
{
    return new SheetOpening(window, results, std::move(withdraw));
}

SheetOpening *SheetOpening::Of(QWidget *window)
{
    return window->findChild<SheetOpening *>(QString(), Qt::FindDirectChildrenOnly);
}

SheetOpening::SheetOpening(QWidget *window, const ResultsOwner &results,
                           std::function<void()> withdraw)
    : QObject(window), m_window(window), m_results(results), m_withdraw(std::move(withdraw))
{
    ChooseFile = [this] { return AskForSheet(m_window); };
    OpenSheet = new QAction(QStringLiteral("Відкрити протокол…"), m_window);
    OpenSheet->setObjectName(QStringLiteral("OpenSheet"));
    const QString description =
        QStringLiteral("Повертає у вікно вихідні дані збереженого протоколу налагодження (PDF)");
    OpenSheet->setStatusTip(description);
    OpenSheet->setToolTip(description);
    OpenSheet->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    OpenSheet->setShortcutContext(Qt::WindowShortcut);
    connect(OpenSheet, &QAction::triggered, this, &SheetOpening::AskAndOpen);
    // Beside the sheet's other commands, before printing it.
    QAction *print = m_window->findChild<QAction *>(QStringLiteral("PrintSheet"));
    m_window->insertAction(print, OpenSheet);

    // A drop anywhere: the window itself, and the edits, which take drops of text.
    m_window->setAcceptDrops(true);
    m_window->installEventFilter(this);
    for (QLineEdit *edit : m_window->findChildren<QLineEdit *>())
        edit->installEventFilter(this);
    connect(&results, &ResultsOwner::Changed, this, &SheetOpening::FollowResults);
}

bool SheetOpening::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (DraggedSheet(drag->mimeData()).isEmpty())
            break;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QString path = DraggedSheet(drop->mimeData());
        if (path.isEmpty())
            break;
        drop->acceptProposedAction();
        // Once the drag is over: a message box inside the drop would hold up its source.
        QTimer::singleShot(0, this, [this, path] { Open(path); });
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void SheetOpening::AskAndOpen()
{
    const QString path = ChooseFile();
    if (!path.isEmpty())
        Open(path);
}

bool SheetOpening::Open(const QString &path)
{
    const SheetReading reading = ReadSheetFile(path);
    if (!reading.Record) {
        QMessageBox box(QMessageBox::Critical, ProgramName(), reading.Failure,
                        QMessageBox::NoButton, m_window);
        box.addButton(QStringLiteral("Закрити"), QMessageBox::AcceptRole);
        box.exec();
        return false;
    }
    Apply(*reading.Record);
    m_opened = reading.Record;
    Say(OpenedText(*m_opened, QFileInfo(path).fileName()));
    return true;
}

// Into the controls as the user would put it there, one Ctrl+Z away from
// what was typed before.
void SheetOpening::Apply(const SheetRecord &record)
{
    InputsState state;
    state.KindIndex = IsInternal(record.Inputs.Kind) ? 1 : 0;
    for (const InputDefinition &input : kInputs) {
        if (input.Edit == 0)
            continue;
        state.Text[static_cast<std::size_t>(input.Edit)] =
            QString::fromStdString(record.Inputs.TextOf(input));
        if (input.Optional())
            state.Checked[static_cast<std::size_t>(ToggleOf(input.Series, input.Row))] =
                record.Inputs.Uses(input);
    }
    if (InputsUndo *undo = InputsUndo::Of(m_window))
        undo->Remember();
    WriteInputsState(m_window, state);
    // Also when every input was already as filed.
    m_withdraw();
}

void SheetOpening::FollowResults()
{
    const bool shown = m_results.Shown();
    const bool nowShown = shown && !m_shown;
    m_shown = shown;
    if (!nowShown || !m_opened)
        return;
    const Calculation &last = m_results.Last();
    if (last.Succeeded() && SameInputs(last.Inputs, m_opened->Inputs))
        Say(ComparisonText(*m_opened, last));
}

void SheetOpening::Say(const QString &text)
{
    if (m_notice == nullptr) {
        m_notice = new QMessageBox(QMessageBox::Information, ProgramName(), {},
                                   QMessageBox::NoButton, m_window);
        m_notice->setObjectName(QStringLiteral("SheetNotice"));
        m_notice->addButton(QStringLiteral("Закрити"), QMessageBox::AcceptRole);
        // The window stays usable beside it: the user calculates with it open.
        m_notice->setWindowModality(Qt::NonModal);
        m_notice->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_notice->setText(text);
    m_notice->show();
    m_notice->raise();
}
