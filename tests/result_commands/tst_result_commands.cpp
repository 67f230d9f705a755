#include "ContextMenus.h"
#include "DialogWatchdog.h"
#include "MainWindowDriver.h"
#include "PdfTools.h"
#include "ProgramWindows.h"
#include "diagram/RenderDiagram.h"
#include "diagramwindow/Grafika.h"
#include "mainwindow/Main.h"
#include "platform/Platform.h"
#include "widgets/ClassicStyle.h"
#include "widgets/ResultCommands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

namespace {

// Object names, looked up through the driver; a label renamed in the window has to be renamed here
// too.
const QStringList kResultLabels = {"Lbl_T",         "Lbl_T_e",    "Lbl_D_pEtalona",
                                   "Lbl_D_Etalona", "Lbl_Delta",  "Lbl_D_ser",
                                   "Lbl_D_nalag",   "Lbl_S_fakt", "Lbl_E_nalag"};

// The texts of the menu that a right click at `at` on `widget` opens; empty when none opens.
QStringList ContextMenuAt(QWidget *widget, QPoint at)
{
    QStringList texts;
    // The callback fills the local list by reference, so it has to run before WithContextMenu
    // returns.
    WithContextMenu(widget, at, [&texts](QMenu &menu) {
        for (QAction *action : menu.actions()) {
            if (!action->isSeparator())
                texts << action->text();
        }
    });
    return texts;
}

// What Print opens here: Qt's dialog; the system's own, which runs a loop of
// its own that no watchdog can close; or, where the system's needs a printer
// and none is installed, the message that says so.
enum class PrintOpens
{
    QtDialog,
    SystemDialog,
    NoPrinterMessage
};

PrintOpens WhatPrintOpens()
{
    if (!platform::PrintDialogNeedsPrinter())
        return PrintOpens::QtDialog;
    return QPrinter(QPrinter::HighResolution).outputFormat() == QPrinter::NativeFormat
               ? PrintOpens::SystemDialog
               : PrintOpens::NoPrinterMessage;
}

// What the watchdog captures when Print opens what it does here.
QString PrintCapture()
{
    return WhatPrintOpens() == PrintOpens::NoPrinterMessage
               ? QStringLiteral("QMessageBox: ") + ResultCommands::NoPrinterText()
               : QStringLiteral("QPrintDialog: Друк протоколу налагодження");
}

} // namespace

class TestResultCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void actionsFollowTheResults();
    void shortcutsLeaveTheEditsTheirKeys();
    void resultLabelsAreSelectable();
    void commandsChangeNothingThatShows();
    void contextMenus_data();
    void contextMenus();
    void diagramCopiedAndSavedAsShown();
    void sheetSavedThroughTheDialog_data();
    void sheetSavedThroughTheDialog();
    void failedSaveSaysWhyAndLeavesNoFile();
    void printedSheetIsOneA4Page();
    void printToFileSuggestsTheSavedName_data();
    void printToFileSuggestsTheSavedName();
    void printWithoutAPrinterSaysSo();
    void aboutBox();

private:
    QLabel *Label(const QString &name) const { return m_driver->Label(name); }

    // The worked example calculated, and the diagram window given it.
    void CalculateWithDiagram();
    // Shows the diagram window without letting the watchdog close it.
    bool ShowDiagramWindow();

    // Owns both windows for the length of one test. The raw pointers below lead into it: init sets
    // them anew, and they dangle once cleanup has reset it.
    std::unique_ptr<ProgramWindows> m_windows;
    TForm_Main *m_form = nullptr;
    MainWindowDriver *m_driver = nullptr;
    ResultCommands *m_commands = nullptr;
    TForm_Grafika *m_diagramWindow = nullptr;
    ResultCommands *m_diagramCommands = nullptr;
    // Lives as long as the test object, so files of one test are still there in the next; each
    // test uses a file name of its own.
    QTemporaryDir m_folder;
    // Optional so that ShowDiagramWindow can destroy the watchdog and build a new one; outside
    // that call it holds a value, and the tests use it unchecked.
    std::optional<DialogWatchdog> m_watchdog{std::in_place};
};

void TestResultCommands::init()
{
    m_windows = std::make_unique<ProgramWindows>();
    m_form = &m_windows->Main;
    m_driver = &m_windows->Driver;
    m_commands = m_form->Commands();
    QVERIFY(m_commands != nullptr);
    QVERIFY(m_windows->ShowMain());

    m_diagramWindow = &m_windows->Diagram;
    m_diagramCommands = m_diagramWindow->Commands();
    QVERIFY(m_diagramCommands != nullptr);
    // The clipboard outlives the windows. Without this, text copied by an earlier test could pass
    // for a result of the next, or break the check that a disabled shortcut copies nothing.
    QGuiApplication::clipboard()->clear();
}

bool TestResultCommands::ShowDiagramWindow()
{
    // The watchdog is gone while the window opens and a new object stands in afterwards, so Expect
    // belongs after this call, not before it. The result is kept in a local so that the watchdog
    // returns even when the window was not exposed.
    m_watchdog.reset();
    m_diagramWindow->show();
    const bool exposed = QTest::qWaitForWindowExposed(m_diagramWindow);
    m_watchdog.emplace();
    return exposed;
}

void TestResultCommands::CalculateWithDiagram()
{
    m_driver->CalculateExample();
    // Ends the helper before the diagram window is given a calculation that did not succeed.
    QVERIFY(m_form->LastCalculation().Succeeded());
    m_diagramWindow->SetCalculation(m_form->LastCalculation());
}

void TestResultCommands::cleanup()
{
    // The windows go first, so that a dialog opened during their destruction is still noted. The
    // list is copied and the watchdog reset before the check, because a failing QVERIFY2 returns
    // at once and would leave the entries to the next test.
    m_windows.reset();
    const QStringList unexpected = m_watchdog->Unexpected();
    m_watchdog->Reset();
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n')));
}

void TestResultCommands::actionsFollowTheResults()
{
    // Reads the states anew on each call, in the order copy, print, PDF; About is checked apart
    // because it needs no results.
    const auto needResults = [this] {
        return QList<bool>{m_commands->CopyResults->isEnabled(), m_commands->Print->isEnabled(),
                           m_commands->SavePdf->isEnabled()};
    };
    QCOMPARE(needResults(), (QList<bool>{false, false, false}));
    QVERIFY(m_commands->About->isEnabled());
    // Withdrawn: the shortcut does nothing.
    QTest::keyClick(m_form, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());

    m_driver->CalculateExample();
    QCOMPARE(m_driver->ResultState(), QStringLiteral("shown"));
    QCOMPARE(needResults(), (QList<bool>{true, true, true}));

    // Editing an input makes the results on show outdated: they are withdrawn, and the three
    // commands with them, until the next calculation.
    m_driver->TypeInto(m_driver->Edit(24), QStringLiteral("0,12"));
    QCOMPARE(m_driver->ResultState(), QStringLiteral("withdrawn"));
    QCOMPARE(needResults(), (QList<bool>{false, false, false}));
    QVERIFY(m_commands->About->isEnabled());
}

void TestResultCommands::shortcutsLeaveTheEditsTheirKeys()
{
    m_driver->CalculateExample();
    QLineEdit *edit = m_driver->Edit(1);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("34,55"));

    // The results' shortcut is not one an edit uses: it works from inside one.
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    QVERIFY(copied->text().contains(QStringLiteral("Допуск\tT\t= 0,100 мм\t0,100")));
    QVERIFY(copied->hasHtml());
    QVERIFY(copied->html().contains(QStringLiteral("<td align=\"left\">= 0,0198 мм</td>")));
    QCOMPARE(edit->text(), QStringLiteral("34,55"));
    QCOMPARE(m_driver->ResultState(), QStringLiteral("shown"));

    // Ctrl+P from an edit opens the print dialog (or says there is no printer) and types nothing.
    if (WhatPrintOpens() == PrintOpens::SystemDialog)
        QSKIP("the system's own print dialog runs a loop of its own, which no watchdog can close");
    m_watchdog->Expect(1);
    QTest::keyClick(edit, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(m_watchdog->TakeCaptured(), QStringList{PrintCapture()});
    QCOMPARE(edit->text(), QStringLiteral("34,55"));
}

// Selected and copied with the mouse and the copy keys, while the focus and the
// Tab chain stay where the layout puts them.
void TestResultCommands::resultLabelsAreSelectable()
{
    m_driver->CalculateExample();
    for (const QString &name : kResultLabels) {
        QLabel *label = Label(name);
        QVERIFY(label->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
        // No tab stop joins the window's order.
        QVERIFY2(!(label->focusPolicy() & Qt::TabFocus), qPrintable(name));
    }
    // Where Tab leads from Edit5 when nothing else happens.
    QLineEdit *edit = m_driver->Edit(5);
    QTest::mouseClick(edit, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), edit);
    QTest::keyClick(edit, Qt::Key_Tab);
    // Kept as the reference: after the clicks and the selection below, Tab must still lead from
    // the edit to this same widget.
    QWidget *next = QApplication::focusWidget();
    QVERIFY(next != nullptr && next != edit);
    QTest::keyClick(next, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), edit);

    // A plain click on a result, then a selection dragged over another.
    QTest::mouseClick(Label(QStringLiteral("Lbl_T")), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), edit);
    QLabel *label = Label(QStringLiteral("Lbl_D_nalag"));
    const int middle = label->height() / 2;
    // Dragged from one pixel inside the left edge to one inside the right, at half height, so that
    // the whole text is selected: "= 34,524 мм", sign and unit included.
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(1, middle));
    QTest::mouseMove(label, QPoint(label->width() / 2, middle));
    QTest::mouseMove(label, QPoint(label->width() - 1, middle));
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(label->width() - 1, middle));
    QCOMPARE(label->selectedText(), QStringLiteral("= 34,524 мм"));
    QCOMPARE(QApplication::focusWidget(), edit);

    // The copy keys, pressed where the focus is, copy the selection; the edit keeps its text.
    const QString typed = edit->text();
    // The key goes to the edit, which still has the focus, yet the label's selection is what must
    // arrive on the clipboard.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("= 34,524 мм"));
    QCOMPARE(edit->text(), typed);

    // Tab goes on from the edit, and the selection is over.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), next);
    QVERIFY(!label->hasSelectedText());
    // The copy keys are the edit's own again.
    QTest::keyClick(next, Qt::Key_Backtab);
    // Had the label kept its hold on the copy keys, the clipboard would still read "= 34,524 мм"
    // instead of the edit's text.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), typed);

    // A click elsewhere ends a selection too.
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(1, middle));
    QTest::mouseMove(label, QPoint(label->width() - 1, middle));
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(label->width() - 1, middle));
    QVERIFY(label->hasSelectedText());
    // A disabled edit takes no click, so Edit(4) serves when Edit(6) is disabled. Both differ from
    // Edit(5), which has the focus, so the click moves it.
    QTest::mouseClick(m_driver->Edit(6)->isEnabled() ? m_driver->Edit(6) : m_driver->Edit(4),
                      Qt::LeftButton);
    QVERIFY(!label->hasSelectedText());
}

void TestResultCommands::commandsChangeNothingThatShows()
{
    m_driver->CalculateExample();
    m_driver->Edit(1)->setFocus();
    // Taken before the loop below, which changes the labels for good; the focus is set once and
    // stays the same for both pictures.
    const QImage selectable = m_form->grab().toImage();
    // The same labels as plain ones, as the window was before it had commands.
    for (const QString &name : kResultLabels) {
        Label(name)->setTextInteractionFlags(Qt::NoTextInteraction);
    }
    const QImage plain = m_form->grab().toImage();
    // Saved before the comparison, since a failing QCOMPARE leaves the function.
    if (plain != selectable) {
        plain.save(QStringLiteral(VORNISK_BINARY_DIR "/plain.png"));
        selectable.save(QStringLiteral(VORNISK_BINARY_DIR "/selectable.png"));
    }
    QCOMPARE(selectable, plain);
}

void TestResultCommands::contextMenus_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QStringList>("menu");
    const QStringList main = {"Копіювати результати",
                              "Відкрити протокол…",
                              "Друкувати протокол…",
                              "Зберегти протокол як PDF…",
                              "Довідка",
                              "Про програму"};
    // clang-format off
    QTest::newRow("main window, a result label")     << "main" << "Lbl_T" << main;
    QTest::newRow("main window, a group box")        << "main" << "GroupBox13" << main;
    QTest::newRow("main window, the diagram button") << "main" << "BitBtn2" << main;
    QTest::newRow("main window, the window itself")  << "main" << "" << main;
    QTest::newRow("diagram window")                  << "diagram" << "" << QStringList{"Копіювати діаграму", "Зберегти діаграму як PNG…", "Друкувати протокол…", "Зберегти протокол як PDF…", "Довідка", "Про програму"};
    // clang-format on
}

void TestResultCommands::contextMenus()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QStringList, menu);
    m_driver->CalculateExample();
    if (window == QStringLiteral("diagram"))
        m_diagramWindow->SetCalculation(m_form->LastCalculation());
    // With "main" and "Lbl_T" the click goes to that label, with "main" and an empty name to the
    // form; for "diagram" the control is not looked at.
    QWidget *target = window == QStringLiteral("diagram") ? m_diagramWindow
                      : control.isEmpty()                 ? m_form
                                                          : m_driver->Find(control);
    // The main window is already on show from init; only the diagram window still has to be
    // opened.
    if (window == QStringLiteral("diagram"))
        QVERIFY(ShowDiagramWindow());
    // A child without a menu of its own passes the request on to its window.
    QCOMPARE(ContextMenuAt(target, QPoint(2, 2)), menu);
}

void TestResultCommands::diagramCopiedAndSavedAsShown()
{
    CalculateWithDiagram();
    // What the open window shows, its whole client area.
    QVERIFY(ShowDiagramWindow());
    const QImage shown = m_diagramWindow->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Three pictures must agree: the grabbed window, the rendering and, further down, both the
    // clipboard's image and the file read back. Each is brought to RGB32 so that a different
    // storage format does not count as a difference.
    QCOMPARE(shown, RenderDiagram(m_form->LastCalculation()).convertToFormat(QImage::Format_RGB32));

    QTest::keyClick(m_diagramWindow, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), shown);

    const QString path = m_folder.filePath(QStringLiteral("diagram.png"));
    QString suggested;
    // Takes the place of the file dialog: it notes the suggested name and answers with a fixed
    // path. It refers to locals of this test, so the save has to be triggered before the test
    // returns.
    m_diagramCommands->ChooseFile = [&](const QString &, const QString &name, const QString &) {
        suggested = name;
        return path;
    };
    QTest::keyClick(m_diagramWindow, Qt::Key_S, Qt::ControlModifier);
    // Only the start and the end are fixed, because this test sets no clock.
    QVERIFY2(suggested.startsWith(QStringLiteral("Діаграма налагодження Інженер ")) &&
                 suggested.endsWith(QStringLiteral(".png")),
             qPrintable(suggested));
    QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32), shown);
    m_diagramWindow->close();
}

void TestResultCommands::sheetSavedThroughTheDialog_data()
{
    // The extension is added to a name that lacks it, not exchanged for what follows the last dot:
    // "wrongext.png" becomes "wrongext.png.pdf", and a dot after an initial does not cut the name
    // short.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    // clang-format off
    QTest::newRow("with its extension")             << "sheet.pdf" << "sheet.pdf";
    QTest::newRow("without one, a dot in the name") << "Petrenko O. V" << "Petrenko O. V.pdf";
    QTest::newRow("another extension")              << "wrongext.png" << "wrongext.png.pdf";
    // clang-format on
}

// The sheet and the copy carry the calculation's moment, whenever they are
// made; the suggested name its date.
void TestResultCommands::sheetSavedThroughTheDialog()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    // The two moments differ in day, month, year and time, so a mix-up shows: the calculation is
    // at 23:59:30 on 16 December 2026, the sheet and the copy are made at 8:00 on 2 January 2027.
    const QDateTime calculated(QDate(2026, 12, 16), QTime(23, 59, 30));
    // Set before CalculateExample, since the moment belongs to the calculation and not to the
    // later save.
    m_form->SetClock([&calculated] {
        return CalculationTime(std::chrono::milliseconds(calculated.toMSecsSinceEpoch()));
    });
    m_commands->Now = [] { return QDateTime(QDate(2027, 1, 2), QTime(8, 0)); };
    m_driver->CalculateExample();
    // A folder of its own rather than the shared one, because the test lists its files and expects
    // exactly one.
    QTemporaryDir folder;
    QString suggested;
    m_commands->ChooseFile = [&](const QString &, const QString &name, const QString &) {
        suggested = name;
        return folder.filePath(typed);
    };
    QTest::keyClick(m_form, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(suggested, QStringLiteral("Протокол налагодження Інженер 2026-12-16.pdf"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{saved});
    QFile file(folder.filePath(saved));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    QVERIFY(pdf.startsWith("%PDF-"));
    // Trimmed because a line end may follow the closing marker. Start and end together show that
    // the file was written to its end.
    QVERIFY(pdf.trimmed().endsWith("%%EOF"));

    QTest::keyClick(m_form, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QString copied = QGuiApplication::clipboard()->text();
    // One string across both lines, so their order and their being neighbours are checked as well
    // as the two times.
    QVERIFY2(copied.contains(QStringLiteral("\nЧас розрахунку\t16.12.2026 23:59:30\n"
                                            "Сформовано\t02.01.2027 08:00:00\n")),
             qPrintable(copied));
}

void TestResultCommands::failedSaveSaysWhyAndLeavesNoFile()
{
    CalculateWithDiagram();
    // This folder is never created, so the file in it cannot be opened for writing.
    const QString gone = m_folder.filePath(QStringLiteral("gone"));
    const QString path = QDir(gone).filePath(QStringLiteral("diagram.png"));
    m_diagramCommands->ChooseFile = [&path](const QString &, const QString &, const QString &) {
        return path;
    };
    m_watchdog->Expect(1);
    // Triggered directly: the diagram window is not shown in this test, and a shortcut needs an
    // active window.
    m_diagramCommands->SaveDiagram->trigger();
    const QStringList shown = m_watchdog->TakeCaptured();
    QCOMPARE(shown.size(), 1);
    // A folder typed by hand that never was: said as it is, without a guess at how.
    QCOMPARE(shown[0],
             QStringLiteral("QMessageBox: Не вдалося зберегти файл «%1»: теки «%2» немає.")
                 .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(gone)));
    QVERIFY(!QFile::exists(path));
}

void TestResultCommands::printedSheetIsOneA4Page()
{
    m_driver->CalculateExample();
    const QString path = m_folder.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    m_commands->PrintSheetOn(printer);
    if (LinuxToolsUnreachable())
        QSKIP("poppler-utils are Linux programs, out of a Windows program's reach");
    const QString out = RunPdfTool(QStringLiteral("pdfinfo"), {path});
    QVERIFY2(out.contains(QStringLiteral("Pages:           1\n")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("(A4)")), qPrintable(out));
    const QString words = RunPdfTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    QVERIFY2(words.contains(QStringLiteral("Інженер")) &&
                 words.contains(QStringLiteral("= 34,524 мм")),
             qPrintable(words));
}

void TestResultCommands::printToFileSuggestsTheSavedName_data()
{
    QTest::addColumn<bool>("documents"); // the home has a folder of documents
    QTest::newRow("in the documents' folder") << true;
    QTest::newRow("no such folder: at home") << false;
}

// The print dialog's file for "Print to File (PDF)" carries the name that Save
// as PDF suggests: the identification and the calculation's date.
void TestResultCommands::printToFileSuggestsTheSavedName()
{
    QFETCH(bool, documents);
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    const auto restore = qScopeGuard([&oldHome] { qputenv("HOME", oldHome); });
    if (documents)
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Documents")));
    const QDateTime calculated(QDate(2026, 12, 16), QTime(23, 59, 30));
    m_form->SetClock([&calculated] {
        return CalculationTime(std::chrono::milliseconds(calculated.toMSecsSinceEpoch()));
    });
    m_driver->CalculateExample();
    QString saved;
    m_commands->ChooseFile = [&saved](const QString &, const QString &name, const QString &) {
        saved = name;
        return QString();
    };
    m_commands->SavePdf->trigger();
    QCOMPARE(saved, QStringLiteral("Протокол налагодження Інженер 2026-12-16.pdf"));
    if (WhatPrintOpens() != PrintOpens::QtDialog)
        QSKIP("the system's own print dialog has no file field: it names the file after the job");

    // Read while the dialog runs, before the watchdog closes it.
    QString file;
    QString job;
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        if (const auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("filename")))
            file = name->text();
        job = dialog->printer()->docName();
    });
    m_watchdog->Expect(1);
    m_commands->Print->trigger();
    QCOMPARE(m_watchdog->TakeCaptured(),
             QStringList{QStringLiteral("QPrintDialog: Друк протоколу налагодження")});
    const QString folder = documents ? home.filePath(QStringLiteral("Documents")) : home.path();
    QCOMPARE(file, QDir::toNativeSeparators(QDir(folder).filePath(saved)));
    QCOMPARE(job + QStringLiteral(".pdf"), saved);
}

// Where the system's print dialog cannot open without a printer, Print says
// so instead of doing nothing, from either window.
void TestResultCommands::printWithoutAPrinterSaysSo()
{
    if (WhatPrintOpens() != PrintOpens::NoPrinterMessage)
        QSKIP("a print dialog opens here: Qt's own, or the system's with a printer installed");
    CalculateWithDiagram();
    for (ResultCommands *commands : {m_commands, m_diagramCommands}) {
        m_watchdog->Expect(1);
        commands->Print->trigger();
        QCOMPARE(m_watchdog->TakeCaptured(),
                 QStringList{QStringLiteral("QMessageBox: ") + ResultCommands::NoPrinterText()});
    }
}

void TestResultCommands::aboutBox()
{
    m_watchdog->Expect(1);
    m_commands->About->trigger();
    // The watchdog's entry is the dialog's class name, a colon and its text, so this also pins the
    // version shown to the user.
    QCOMPARE(m_watchdog->TakeCaptured(), QStringList{"QMessageBox: Vornisk 1.0.0"});
}

QTEST_MAIN(TestResultCommands)
#include "tst_result_commands.moc"
