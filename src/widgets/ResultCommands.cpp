#include "widgets/ResultCommands.h"

#include "calc/Inputs.h"
#include "diagram/DiagramLayout.h"
#include "diagram/RenderDiagram.h"
#include "export/AtomicFile.h"
#include "export/FileNames.h"
#include "export/ProgramInfo.h"
#include "export/ResultsClipboard.h"
#include "export/SetupSheet.h"
#include "export/SheetRecord.h"
#include "platform/Platform.h"
#include "widgets/FileDialogState.h"
#include "widgets/HelpGuide.h"
#include "widgets/ResultsOwner.h"
#include "widgets/SelectableLabels.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>

namespace {

// True only when the first button was clicked. Escape or closing the box counts as the second one,
// the only button with the reject role.
bool AskToReplace(QWidget *parent, const QString &path)
{
    QMessageBox box(
        QMessageBox::Question, ProgramName(),
        QStringLiteral("Файл «%1» уже є. Замінити його?").arg(QDir::toNativeSeparators(path)),
        QMessageBox::NoButton, parent);
    QPushButton *replace = box.addButton(QStringLiteral("Замінити"), QMessageBox::AcceptRole);
    // Enter cancels, so an existing file is replaced only by a deliberate choice.
    box.setDefaultButton(box.addButton(QStringLiteral("Скасувати"), QMessageBox::RejectRole));
    box.exec();
    // Buttons added by text have no standard code for exec() to return, so the answer is told by
    // the pointer.
    return box.clickedButton() == replace;
}

// The name typed gets the suffix when it lacks it, before it is checked for
// an existing file.
QString AskForFile(QWidget *parent, const QString &title, const QString &name,
                   const QString &filter)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QFileDialog dialog(parent, title, QDir(folder).filePath(name), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QFileInfo(name).suffix());
    // Asked below, of the name as it is saved: with its suffix.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    LabelFileDialog(dialog, QStringLiteral("Зберегти"));
    RestoreFileDialogState(dialog);
    const auto keepState = qScopeGuard([&dialog] { KeepFileDialogState(dialog); });
    while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        const QString path =
            PathWithSuffix(dialog.selectedFiles().constFirst(), QFileInfo(name).suffix());
        if (!QFileInfo::exists(path) || AskToReplace(parent, path))
            return path;
    }
    return {};
}

} // namespace

// The window is the QObject parent and deletes this object with itself. `results` is kept by
// reference and has to live as long as the commands do.
ResultCommands::ResultCommands(QWidget *window, const ResultsOwner &results)
    : QObject(window), m_window(window), m_results(results)
{
    // Only a default: ChooseFile is public and can be replaced after construction.
    ChooseFile = [this](const QString &title, const QString &name, const QString &filter) {
        return AskForFile(m_window, title, name, filter);
    };
    // Right click anywhere that has no menu of its own lists the window's actions.
    m_window->setContextMenuPolicy(Qt::ActionsContextMenu);
}

// The setup sheet's commands, the guide and "Про програму", the same in both windows.
void ResultCommands::AddSheetAndAboutActions()
{
    Print = AddAction(QStringLiteral("PrintSheet"), QStringLiteral("Друкувати протокол…"),
                      QStringLiteral("Друкує протокол налагодження з діаграмою"),
                      QKeySequence(Qt::CTRL | Qt::Key_P), &ResultCommands::AskAndPrint);
    SavePdf =
        AddAction(QStringLiteral("SaveSheetPdf"), QStringLiteral("Зберегти протокол як PDF…"),
                  QStringLiteral("Зберігає протокол налагодження з діаграмою у файл PDF"),
                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &ResultCommands::AskAndSaveSheet);
    AddAction({}, {}, {}, {}, nullptr);
    Help = AddAction(QStringLiteral("Help"), QStringLiteral("Довідка"),
                     QStringLiteral("Як користуватися програмою"), QKeySequence(Qt::Key_F1),
                     &ResultCommands::ShowHelp);
    Help->setShortcuts({QKeySequence(Qt::Key_F1), QKeySequence(Qt::SHIFT | Qt::Key_F1)});
    About = AddAction(QStringLiteral("About"), QStringLiteral("Про програму"),
                      QStringLiteral("Версія, ліцензія і призначення програми"), {},
                      &ResultCommands::ShowAbout);
}

// The order of the AddAction calls is the order of the context menu.
ResultCommands *ResultCommands::ForMainWindow(QWidget *window, const ResultsOwner &results,
                                              std::span<QLabel *const> resultLabels)
{
    auto *commands = new ResultCommands(window, results);
    commands->CopyResults = commands->AddAction(
        QStringLiteral("CopyResults"), QStringLiteral("Копіювати результати"),
        QStringLiteral("Копіює вихідні дані й результати як текст і таблицю"),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &ResultCommands::CopyResultsToClipboard);
    commands->AddAction({}, {}, {}, {}, nullptr);
    commands->AddSheetAndAboutActions();

    SelectableLabels::Make(resultLabels);
    for (QLabel *label : resultLabels) {
        // The window's commands take the place of the label's own menu.
        label->setContextMenuPolicy(Qt::NoContextMenu);
    }
    connect(&results, &ResultsOwner::Changed, commands, &ResultCommands::FollowResults);
    // Sets the starting state, since Changed tells only of later changes.
    commands->FollowResults();
    return commands;
}

// Nothing follows Changed here, so the actions stay enabled; the methods behind them check
// Succeeded() themselves and do nothing without a result.
ResultCommands *ResultCommands::ForDiagramWindow(QWidget *window, const ResultsOwner &results)
{
    auto *commands = new ResultCommands(window, results);
    commands->CopyDiagram = commands->AddAction(
        QStringLiteral("CopyDiagram"), QStringLiteral("Копіювати діаграму"),
        QStringLiteral("Копіює діаграму як зображення"), QKeySequence(Qt::CTRL | Qt::Key_C),
        &ResultCommands::CopyDiagramToClipboard);
    commands->SaveDiagram = commands->AddAction(
        QStringLiteral("SaveDiagramPng"), QStringLiteral("Зберегти діаграму як PNG…"),
        QStringLiteral("Зберігає діаграму у файл PNG"), QKeySequence(Qt::CTRL | Qt::Key_S),
        &ResultCommands::AskAndSaveDiagram);
    commands->AddAction({}, {}, {}, {}, nullptr);
    commands->AddSheetAndAboutActions();
    return commands;
}

// No slot: a separator between groups of the context menu.
QAction *ResultCommands::AddAction(const QString &name, const QString &text,
                                   const QString &description, const QKeySequence &shortcut,
                                   void (ResultCommands::*slot)())
{
    // The window owns the action, and the pointers kept in the public fields are valid as long as
    // it lives.
    auto *action = new QAction(text, m_window);
    if (slot == nullptr) {
        action->setSeparator(true);
    } else {
        action->setObjectName(name);
        action->setStatusTip(description);
        action->setToolTip(description);
        action->setShortcut(shortcut);
        // Both windows have Ctrl+P and Ctrl+Shift+S; with this context the keys go to the actions
        // of the active one.
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, slot);
    }
    m_window->addAction(action);
    return action;
}

void ResultCommands::FollowResults()
{
    // Disabled actions ignore their shortcuts too.
    const bool shown = m_results.Shown();
    // "Про програму" is left out because it needs no results.
    for (QAction *action : {CopyResults, Print, SavePdf}) {
        if (action != nullptr)
            action->setEnabled(shown);
    }
}

// Hands out the owner's own object, not a copy: a later SetLast changes what the reference shows.
const Calculation &ResultCommands::Last() const
{
    return m_results.Last();
}

QImage ResultCommands::Diagram() const
{
    return RenderDiagram(Last());
}

void ResultCommands::CopyResultsToClipboard()
{
    const Calculation &calculation = Last();
    // The method is public and can be called without its action, so a disabled action alone would
    // not keep out a failed calculation.
    if (!calculation.Succeeded())
        return;
    const SheetContent sheet = MakeSheetContent(calculation, Now());
    // Not deleted here: the clipboard takes ownership in setMimeData.
    auto *data = new QMimeData;
    // Both forms are offered at once, and the program that pastes takes the one it can use.
    data->setText(ResultsPlainText(sheet));
    data->setHtml(ResultsHtml(sheet));
    QGuiApplication::clipboard()->setMimeData(data);
}

void ResultCommands::CopyDiagramToClipboard()
{
    if (Last().Succeeded())
        QGuiApplication::clipboard()->setImage(Diagram());
}

// Expects a succeeded calculation, as SaveSheetTo does; the check is made by the method that asks
// for the path.
bool ResultCommands::SaveDiagramTo(const QString &path)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    Diagram().save(&buffer, "PNG");
    return Write(path, png);
}

bool ResultCommands::SaveSheetTo(const QString &path)
{
    const Calculation &calculation = Last();
    const QByteArray pdf =
        SetupSheetPdf(MakeSheetContent(calculation, Now()), SheetDiagramOf(calculation),
                      QFontInfo(QApplication::font()).family(), SheetXmp(RecordOf(calculation)));
    return Write(path, pdf);
}

// The scale is worked out from the same data and surface kind as the picture. A layout without a
// defined scale gives 0.0, so layout.Scale is not read in that case.
SheetDiagram SheetDiagramOf(const Calculation &calculation)
{
    const DiagramLayout layout = ComputeDiagramLayout(calculation.Data, calculation.Kind);
    return {RenderDiagram(calculation), layout.ScaleDefined ? layout.Scale : 0.0};
}

void ResultCommands::PrintSheetOn(QPrinter &printer)
{
    const Calculation &calculation = Last();
    // The sheet places itself on the whole paper.
    printer.setFullPage(true);
    // Started after setFullPage, so that the painter's origin is the corner of the paper that
    // paperRect measures. Its destructor ends the print job.
    QPainter painter(&printer);
    PaintSetupSheet(painter, printer.paperRect(QPrinter::DevicePixel).toRect(),
                    MakeSheetContent(calculation, Now()), SheetDiagramOf(calculation),
                    QFontInfo(QApplication::font()).family());
}

// An empty string from WriteFileAtomically means success. Anything else is shown to the user as it
// is, and the caller gets false once the box is closed.
bool ResultCommands::Write(const QString &path, const QByteArray &data)
{
    const QString failure = WriteFileAtomically(path, data);
    if (failure.isEmpty())
        return true;
    QMessageBox box(QMessageBox::Critical, ProgramName(), failure, QMessageBox::NoButton, m_window);
    box.addButton(QStringLiteral("Закрити"), QMessageBox::AcceptRole);
    box.exec();
    return false;
}

// "png" names the diagram, and any other suffix the setup sheet. The date is that of the
// calculation, not of the saving: one made yesterday and saved today carries yesterday's date.
QString ResultCommands::SuggestedName(const QString &suffix) const
{
    const QString what =
        suffix == QStringLiteral("png") ? QStringLiteral("Діаграма налагодження") : kSheetTitle;
    return SuggestedFileName(what,
                             QString::fromStdString(Last().Inputs.TextOf(IdentificationInput())),
                             LocalTime(Last().Made).date(), suffix);
}

void ResultCommands::AskAndSaveDiagram()
{
    if (!Last().Succeeded())
        return;
    const QString path =
        ChooseFile(QStringLiteral("Зберегти діаграму як PNG"), SuggestedName(QStringLiteral("png")),
                   QStringLiteral("Зображення PNG (*.png)"));
    // The suffix is seen to again here because a replaced ChooseFile may answer without it: "a" is
    // saved as "a.png".
    if (!path.isEmpty())
        SaveDiagramTo(PathWithSuffix(path, QStringLiteral("png")));
}

void ResultCommands::AskAndSaveSheet()
{
    if (!Last().Succeeded())
        return;
    const QString path =
        ChooseFile(QStringLiteral("Зберегти протокол налагодження як PDF"),
                   SuggestedName(QStringLiteral("pdf")), QStringLiteral("Документ PDF (*.pdf)"));
    if (!path.isEmpty())
        SaveSheetTo(PathWithSuffix(path, QStringLiteral("pdf")));
}

void ResultCommands::AskAndPrint()
{
    if (!Last().Succeeded())
        return;
    QPrinter printer(QPrinter::HighResolution);
    // Without a printer Qt prints to PDF, which the system's own dialog
    // refuses: it would not open, and the command would seem to do nothing.
    if (printer.outputFormat() != QPrinter::NativeFormat && platform::PrintDialogNeedsPrinter()) {
        SayNoPrinter();
        return;
    }
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    // Printed to a file, the sheet gets the name Save as PDF suggests: the
    // system's dialogs take it from the document's name, Qt's own shows it.
    const QString name = SuggestedName(QStringLiteral("pdf"));
    printer.setDocName(name.chopped(4));
    QPrintDialog dialog(&printer, m_window);
    dialog.setWindowTitle(QStringLiteral("Друк протоколу налагодження"));
    if (auto *file = dialog.findChild<QLineEdit *>(QStringLiteral("filename"))) {
        // Qt's dialog refuses a file in a folder that is not there.
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!QDir(folder).exists())
            folder = QDir::homePath();
        file->setText(QDir::toNativeSeparators(QDir(folder).filePath(name)));
    }
    if (dialog.exec() == QDialog::Accepted)
        PrintSheetOn(printer);
}

QString ResultCommands::NoPrinterText()
{
    return QStringLiteral("Не встановлено жодного принтера. Протокол можна зберегти як PDF "
                          "(«Зберегти протокол як PDF…», Ctrl+Shift+S) і надрукувати там, "
                          "де принтер є.");
}

void ResultCommands::SayNoPrinter()
{
    QMessageBox box(QMessageBox::Information, ProgramName(), NoPrinterText(), QMessageBox::NoButton,
                    m_window);
    box.addButton(QStringLiteral("Закрити"), QMessageBox::AcceptRole);
    box.exec();
}

void ResultCommands::ShowHelp()
{
    HelpGuide::Open(m_window);
}

void ResultCommands::ShowAbout()
{
    QMessageBox box(m_window);
    box.setWindowTitle(QStringLiteral("Про програму"));
    box.setIconPixmap(QApplication::windowIcon().pixmap(48, 48));
    box.setText(QStringLiteral("%1 %2").arg(ProgramName(), ProgramVersion()));
    box.setInformativeText(ProgramPurpose() + u'\n' + ProgramLicence() +
                           QStringLiteral("\nДовідка — клавіша F1."));
    box.addButton(QStringLiteral("Закрити"), QMessageBox::AcceptRole);
    box.exec();
}
