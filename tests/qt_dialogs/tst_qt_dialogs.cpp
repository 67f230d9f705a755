#include "ContextMenus.h"
#include "DialogWatchdog.h"
#include "ProgramWindows.h"
#include "mainwindow/SheetOpening.h"
#include "widgets/FileDialogState.h"
#include "widgets/QtTexts.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <memory>
#include <optional>

namespace {

// Latin letters that are names, not English: file kinds, paper formats and
// standards as printers and Qt's own Ukrainian catalogue write them, and the
// typographic units Cicero and Didot.
const QSet<QString> kNames = {"PDF",     "pdf",    "PNG",       "png",    "ANSI",   "JIS",
                              "PRC",     "DL",     "US",        "Letter", "Legal",  "Executive",
                              "Tabloid", "Ledger", "Statement", "Folio",  "Quarto", "Note",
                              "Monarch", "Chou",   "Kaku",      "CC",     "DD"};

// The English words of texts the user sees. A menu entry's shortcut (after the
// tab) names the keys as their caps read them; paths and printers' names are
// the user's own.
QStringList EnglishWords(const QStringList &texts)
{
    static const QRegularExpression path(QStringLiteral("/\\S*"));
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    QStringList found;
    for (const QString &text : texts) {
        QString shown = text.section(u'\t', 0, 0).remove(u'&').remove(path);
        for (const QString &printer : printers)
            shown.remove(printer);
        for (const QRegularExpressionMatch &match : word.globalMatch(shown)) {
            if (!kNames.contains(match.captured()))
                found << QStringLiteral("%1 (in \"%2\")").arg(match.captured(), text);
        }
    }
    found.removeDuplicates();
    return found;
}

void AddItemTexts(const QAbstractItemView *view, QStringList &texts)
{
    const QAbstractItemModel *model = view->model();
    if (model == nullptr)
        return;
    const QModelIndex root = view->rootIndex();
    for (int column = 0; column < model->columnCount(root); ++column)
        texts << model->headerData(column, Qt::Horizontal).toString();
    for (int row = 0; row < model->rowCount(root); ++row) {
        for (int column = 0; column < model->columnCount(root); ++column) {
            const QModelIndex index = model->index(row, column, root);
            texts << index.data().toString() << index.data(Qt::ToolTipRole).toString();
        }
    }
}

// Every text a window shows or a screen reader says, hidden parts included
// (a click shows them): titles, labels, buttons, tips, tabs, list entries,
// column heads, menu entries and the units of number fields.
QStringList TextsOf(QWidget *window)
{
    QStringList texts{window->windowTitle()};
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *widget : widgets) {
        texts << widget->toolTip() << widget->whatsThis() << widget->statusTip()
              << widget->accessibleName() << widget->accessibleDescription();
        if (const auto *label = qobject_cast<QLabel *>(widget))
            texts << label->text();
        if (const auto *button = qobject_cast<QAbstractButton *>(widget))
            texts << button->text();
        if (const auto *group = qobject_cast<QGroupBox *>(widget))
            texts << group->title();
        if (const auto *edit = qobject_cast<QLineEdit *>(widget))
            texts << edit->placeholderText();
        if (const auto *spin = qobject_cast<QAbstractSpinBox *>(widget))
            texts << spin->text() << spin->specialValueText();
        if (const auto *tabs = qobject_cast<QTabWidget *>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i) << tabs->tabToolTip(i);
        }
        if (const auto *combo = qobject_cast<QComboBox *>(widget)) {
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        }
        if (const auto *view = qobject_cast<QAbstractItemView *>(widget))
            AddItemTexts(view, texts);
    }
    for (const QAction *action : window->findChildren<QAction *>())
        texts << action->text() << action->toolTip() << action->statusTip();
    texts.removeAll(QString());
    return texts;
}

// The entries of the menu that a right click at `at` on `widget` opens.
QStringList ContextMenuAt(QWidget *widget, QPoint at)
{
    QStringList texts;
    WithContextMenu(widget, at, [&texts](QMenu &menu) {
        texts = TextsOf(&menu);
        for (const QAction *action : menu.actions())
            texts << action->text();
    });
    return texts;
}

// Runs `act` from inside the loop of the next modal dialog of the class named,
// and closes the dialog when `act` leaves it open. False when none opened in time.
class WhenDialogOpens
{
public:
    WhenDialogOpens(const char *className, std::function<void(QDialog *)> act)
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this, className, act] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible() ||
                qstrcmp(dialog->metaObject()->className(), className) != 0) {
                if (m_waited.elapsed() > 10000)
                    m_timer.stop();
                return;
            }
            m_timer.stop();
            m_opened = true;
            const QPointer<QDialog> open(dialog);
            const auto close = qScopeGuard([open] {
                if (open && open->isVisible())
                    open->reject();
            });
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            act(dialog);
        });
        m_waited.start();
        m_timer.start();
    }
    bool Opened() const { return m_opened; }

private:
    QTimer m_timer;
    QElapsedTimer m_waited;
    bool m_opened = false;
};

} // namespace

class TestQtDialogs : public QObject
{
    Q_OBJECT
public:
    explicit TestQtDialogs(QString home) : m_home(std::move(home)) {}

private Q_SLOTS:
    void init();
    void cleanup();

    void editMenuIsUkrainian();
    void fileDialogIsUkrainian();
    void printDialogIsUkrainian();
    void qtPromptsOfThePrintDialogAreUkrainian();
    // Last: every dialog above has come and gone.
    void savingWritesNoSettingsFile();

private:
    QString m_home;
    QTemporaryDir m_files;
    std::unique_ptr<ProgramWindows> m_windows;
    TForm_Main *m_form = nullptr;
    MainWindowDriver *m_driver = nullptr;
    std::optional<DialogWatchdog> m_watchdog;
};

void TestQtDialogs::init()
{
    QVERIFY(m_files.isValid());
    m_watchdog.emplace();
    m_windows = std::make_unique<ProgramWindows>();
    m_form = &m_windows->Main;
    m_driver = &m_windows->Driver;
    QVERIFY(m_windows->ShowMain());
}

void TestQtDialogs::cleanup()
{
    m_windows.reset();
    const QStringList unexpected = m_watchdog->Unexpected();
    m_watchdog.reset();
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n')));
}

void TestQtDialogs::editMenuIsUkrainian()
{
    QLineEdit *edit = m_driver->Edit(1);
    m_driver->TypeInto(edit, QStringLiteral("34,55"));
    const QStringList menu = ContextMenuAt(edit, QPoint(4, 4));
    QVERIFY2(menu.contains(QStringLiteral("&Копіювати\tCtrl+C")), qPrintable(menu.join(u'|')));
    QVERIFY2(EnglishWords(menu).isEmpty(), qPrintable(EnglishWords(menu).join(u'\n')));
}

void TestQtDialogs::fileDialogIsUkrainian()
{
    // A folder with what a save dialog lists: a folder, a PDF, a picture.
    const QDir folder(m_files.filePath(QStringLiteral("тексти")));
    QVERIFY(folder.mkpath(QStringLiteral("тека")));
    for (const QString &name : {QStringLiteral("протокол.pdf"), QStringLiteral("діаграма.png")}) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(2000, 'x'));
    }
    m_driver->CalculateExample();
    m_watchdog->LetThrough(QStringLiteral("QFileDialog"));
    QStringList texts;
    const WhenDialogOpens save("QFileDialog", [&](QDialog *dialog) {
        auto *files = static_cast<QFileDialog *>(dialog);
        // As a user goes there: the folder's path in the name field, then Enter.
        // Set whole, so that no completion list takes the Enter.
        auto *name = qobject_cast<QLineEdit *>(dialog->focusWidget());
        QVERIFY(name != nullptr);
        name->setText(folder.path());
        QTest::keyClick(name, Qt::Key_Return);

        QTRY_COMPARE(files->directory().path(), folder.path());
        files->setViewMode(QFileDialog::Detail);
        auto *view = files->findChild<QTreeView *>();
        QVERIFY(view != nullptr && view->isVisible());
        // The folder and the PDF; the filter hides the picture.
        QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 2);
        texts = TextsOf(files);
        texts += ContextMenuAt(view->viewport(), QPoint(4, 4));
        texts += ContextMenuAt(view->header(), QPoint(4, 4));
    });
    QTest::keyClick(m_form, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(save.Opened());
    // What the issue saw in English, now read in Ukrainian (guards against reading nothing).
    for (const char *expected : {"Комп'ютер", "Тека", "Ім'я", "Розмір", "Тип", "Дата зміни",
                                 "документ PDF", "Назва файлу:", "Зберегти"}) {
        QVERIFY2(texts.contains(QString::fromUtf8(expected)), expected);
    }
    QVERIFY2(texts.contains(QStringLiteral("Показати Розмір")), qPrintable(texts.join(u'|')));
    QVERIFY2(EnglishWords(texts).isEmpty(), qPrintable(EnglishWords(texts).join(u'\n')));
}

void TestQtDialogs::printDialogIsUkrainian()
{
    m_driver->CalculateExample();
    m_watchdog->LetThrough(QStringLiteral("QPrintDialog"));
    m_watchdog->LetThrough(QStringLiteral("QPrintPropertiesDialog"));
    QStringList texts;
    QStringList propertiesTexts;
    const WhenDialogOpens print("QPrintDialog", [&](QDialog *dialog) {
        texts = TextsOf(dialog);
        // Qt's names of the button a user clicks for the paper and its layout.
        auto *properties = dialog->findChild<QPushButton *>(QStringLiteral("properties"));
        QVERIFY(properties != nullptr);
        const WhenDialogOpens paper("QPrintPropertiesDialog",
                                    [&](QDialog *sheet) { propertiesTexts = TextsOf(sheet); });
        QTest::mouseClick(properties, Qt::LeftButton);
        QVERIFY(paper.Opened());
    });
    QTest::keyClick(m_form, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(print.Opened());
    for (const char *expected :
         {"Друк протоколу налагодження", "Копії", "Двосторонній друк", "Скасувати"}) {
        QVERIFY2(texts.contains(QString::fromUtf8(expected)), expected);
    }
    for (const char *expected : {"Властивості друкарки", "A4", "Конверт C5", "Гаразд"})
        QVERIFY2(propertiesTexts.contains(QString::fromUtf8(expected)), expected);
    texts += propertiesTexts;
    QVERIFY2(EnglishWords(texts).isEmpty(), qPrintable(EnglishWords(texts).join(u'\n')));
}

// Printing into a file that exists, into a folder that does not, onto a folder.
void TestQtDialogs::qtPromptsOfThePrintDialogAreUkrainian()
{
    const QDir folder(m_files.path());
    QFile existing(folder.filePath(QStringLiteral("наявний.pdf")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    const QStringList targets = {
        existing.fileName(), folder.filePath(QStringLiteral("немає/протокол.pdf")), folder.path()};
    m_driver->CalculateExample();
    m_watchdog->LetThrough(QStringLiteral("QPrintDialog"));
    m_watchdog->LetThrough(QStringLiteral("QMessageBox"));
    QStringList prompts;
    const WhenDialogOpens print("QPrintDialog", [&](QDialog *dialog) {
        auto *file = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        QVERIFY(file != nullptr && buttons != nullptr);
        QAbstractButton *printButton = nullptr;
        for (QAbstractButton *button : buttons->buttons()) {
            if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                printButton = button;
        }
        QVERIFY(printButton != nullptr);
        for (const QString &target : targets) {
            file->setText(target);
            const WhenDialogOpens prompt("QMessageBox", [&](QDialog *box) {
                prompts += TextsOf(box);
                // Not replaced, nothing printed: the dialog stays.
                if (QAbstractButton *no = static_cast<QMessageBox *>(box)->button(QMessageBox::No))
                    QTest::mouseClick(no, Qt::LeftButton);
            });
            QTest::mouseClick(printButton, Qt::LeftButton);
            QVERIFY2(prompt.Opened(), qPrintable(target));
        }
    });
    QTest::keyClick(m_form, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(print.Opened());
    QCOMPARE(existing.size(), 0);
    const QString joined = prompts.join(u'|');
    for (const char *expected : {"вже існує", "неможливо писати", "тека", "Т&ак", "&Ні", "Гаразд"})
        QVERIFY2(joined.contains(QString::fromUtf8(expected)), qPrintable(joined));
    QVERIFY2(EnglishWords(prompts).isEmpty(), qPrintable(EnglishWords(prompts).join(u'\n')));
}

// A PDF from the main window and a PNG from the diagram window, each through
// the file dialog as a user saves: a name in its field, Enter pressed.
void TestQtDialogs::savingWritesNoSettingsFile()
{
    const QDir folder(m_files.filePath(QStringLiteral("збереження")));
    QVERIFY(folder.mkpath(QStringLiteral(".")));
    m_driver->CalculateExample();
    TForm_Grafika &diagram = m_windows->Diagram;
    diagram.SetCalculation(m_form->LastCalculation());
    m_watchdog->LetThrough(QStringLiteral("QFileDialog"));
    m_watchdog->LetThrough(QStringLiteral("TForm_Grafika"));

    const WhenDialogOpens pdf("QFileDialog", [&](QDialog *dialog) {
        auto *name = qobject_cast<QLineEdit *>(dialog->focusWidget());
        QVERIFY(name != nullptr);
        name->setText(folder.filePath(QStringLiteral("протокол.pdf")));
        QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::keyClick(m_form, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(pdf.Opened());
    QVERIFY(QFile::exists(folder.filePath(QStringLiteral("протокол.pdf"))));

    diagram.show();
    QVERIFY(QTest::qWaitForWindowActive(&diagram));
    QString secondFolder;
    const WhenDialogOpens png("QFileDialog", [&](QDialog *dialog) {
        secondFolder = static_cast<QFileDialog *>(dialog)->directory().path();
        auto *name = qobject_cast<QLineEdit *>(dialog->focusWidget());
        QVERIFY(name != nullptr);
        name->setText(QStringLiteral("діаграма.png"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::keyClick(&diagram, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(png.Opened());
    QCOMPARE(secondFolder, folder.path());
    QVERIFY(QFile::exists(folder.filePath(QStringLiteral("діаграма.png"))));
    diagram.close();

    // A sheet opened again: the same dialog in Ukrainian, where the last file
    // was saved, and nothing kept either.
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form));
    m_watchdog->LetThrough(QStringLiteral("QMessageBox")); // what the window says it opened
    QString openFolder;
    QStringList openTexts;
    const WhenDialogOpens open("QFileDialog", [&](QDialog *dialog) {
        openFolder = static_cast<QFileDialog *>(dialog)->directory().path();
        openTexts = TextsOf(dialog);
        auto *name = qobject_cast<QLineEdit *>(dialog->focusWidget());
        QVERIFY(name != nullptr);
        name->setText(QStringLiteral("протокол.pdf"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::keyClick(m_form, Qt::Key_O, Qt::ControlModifier);
    QVERIFY(open.Opened());
    QCOMPARE(openFolder, folder.path());
    QVERIFY2(openTexts.contains(QStringLiteral("Відкрити")), qPrintable(openTexts.join(u'|')));
    QVERIFY2(EnglishWords(openTexts).isEmpty(), qPrintable(EnglishWords(openTexts).join(u'\n')));
    QVERIFY(SheetOpening::Of(m_form)->Notice() != nullptr);

    QStringList written;
    QDirIterator it(m_home, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        written << it.next();
    QVERIFY2(written.isEmpty(), qPrintable(written.join(u'\n')));
}

// HOME and XDG_CONFIG_HOME point to an empty folder of this run before Qt
// reads them; the application is set up as the program sets itself up.
int main(int argc, char *argv[])
{
    QTemporaryDir scratch;
    if (!scratch.isValid() || !QDir(scratch.path()).mkdir(QStringLiteral("домівка")))
        return 1;
    const QString home = scratch.filePath(QStringLiteral("домівка"));
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.toLocal8Bit());
    KeepQtSettingsInMemory();
    QApplication app(argc, argv);
    if (!InstallQtTexts(app)) {
        std::fputs("Qt's Ukrainian catalogue is missing: apt-get install qt6-translations-l10n\n",
                   stderr);
        return 1;
    }
    TestQtDialogs test(home);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_qt_dialogs.moc"
