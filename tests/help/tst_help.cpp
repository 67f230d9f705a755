#include "DialogWatchdog.h"
#include "ProgramWindows.h"
#include "widgets/HelpGuide.h"
#include "widgets/ResultCommands.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>

#include <memory>
#include <optional>

namespace {

QString SourceFile(const QString &path)
{
    QFile file(QStringLiteral(VORNISK_SOURCE_DIR "/") + path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A command as a text names it: "Зберегти протокол як PDF…" without its dots.
QString CommandName(const QAction *action)
{
    QString name = action->text();
    name.remove(QChar(u'…'));
    return name;
}

} // namespace

class TestHelp : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void keysOpenTheGuide_data();
    void keysOpenTheGuide();
    void guideIsTheRepositorysFile();
    void textsNameEveryCommand_data();
    void textsNameEveryCommand();
    void manPagesTellWhatTheProgramReadsAndWrites_data();
    void manPagesTellWhatTheProgramReadsAndWrites();

private:
    // Every command of both windows, read from the windows themselves.
    QList<QAction *> Commands() const;

    std::unique_ptr<ProgramWindows> m_windows;
    std::optional<DialogWatchdog> m_watchdog;
};

void TestHelp::init()
{
    m_watchdog.emplace();
    // The guide and the diagram window are the test's own business here.
    m_watchdog->LetThrough(QStringLiteral("HelpGuide"));
    m_watchdog->LetThrough(QStringLiteral("TForm_Grafika"));
    m_windows = std::make_unique<ProgramWindows>();
    QVERIFY(m_windows->ShowMain());
}

void TestHelp::cleanup()
{
    m_windows.reset();
    const QStringList unexpected = m_watchdog->Unexpected();
    m_watchdog.reset();
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n')));
}

QList<QAction *> TestHelp::Commands() const
{
    QList<QAction *> commands;
    for (QWidget *window :
         {static_cast<QWidget *>(&m_windows->Main), static_cast<QWidget *>(&m_windows->Diagram)}) {
        for (QAction *action : window->actions()) {
            if (!action->isSeparator())
                commands << action;
        }
    }
    return commands;
}

void TestHelp::keysOpenTheGuide_data()
{
    QTest::addColumn<bool>("diagram");
    QTest::addColumn<bool>("fromEdit"); // the key pressed with an edit focused
    QTest::addColumn<int>("modifiers");
    // clang-format off
    QTest::newRow("main window, F1")             << false << false << int(Qt::NoModifier);
    QTest::newRow("main window, Shift+F1")       << false << false << int(Qt::ShiftModifier);
    QTest::newRow("from inside an edit, F1")     << false << true  << int(Qt::NoModifier);
    QTest::newRow("diagram window, F1")          << true  << false << int(Qt::NoModifier);
    QTest::newRow("diagram window, Shift+F1")    << true  << false << int(Qt::ShiftModifier);
    // clang-format on
}

// F1 opens one guide beside its window, read-only, and Esc closes it; the
// window keeps what was typed.
void TestHelp::keysOpenTheGuide()
{
    QFETCH(bool, diagram);
    QFETCH(bool, fromEdit);
    QFETCH(int, modifiers);
    QWidget *window = &m_windows->Main;
    if (diagram) {
        m_windows->Driver.CalculateExample();
        m_windows->Diagram.SetCalculation(m_windows->Main.LastCalculation());
        m_windows->Diagram.show();
        m_windows->Diagram.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &m_windows->Diagram);
        window = &m_windows->Diagram;
    }
    QLineEdit *edit = m_windows->Driver.Edit(1);
    const QString typed = edit->text();
    QWidget *target = window;
    if (fromEdit) {
        edit->setFocus();
        target = edit;
    }
    const auto key = Qt::KeyboardModifiers(modifiers);
    QTest::keyClick(target, Qt::Key_F1, key);
    HelpGuide *guide = window->findChild<HelpGuide *>();
    QVERIFY(guide != nullptr);
    QTRY_VERIFY(guide->isVisible());
    QCOMPARE(guide->windowTitle(), QStringLiteral("Довідка — Vornisk"));
    QVERIFY(!guide->isModal());
    QVERIFY(guide->Browser()->isReadOnly());
    const QString shown = guide->Browser()->toPlainText();
    for (const QString &part :
         {QStringLiteral("Що вводити"), QStringLiteral("Чотири коефіцієнти"),
          QStringLiteral("еталон шліфують до Dе"), QStringLiteral("на нього налаштовують різець"),
          QStringLiteral("Вставлення вимірів"), QStringLiteral("Команди і клавіші"),
          QStringLiteral("Протокол налагодження")})
        QVERIFY2(shown.contains(part), qPrintable(part));
    // Markup is rendered, not shown.
    QVERIFY(!shown.contains(QStringLiteral("<sub>")) && !shown.contains(QStringLiteral("**")));
    QCOMPARE(edit->text(), typed);

    // Asked again while open: the same guide, not a second one.
    QTest::keyClick(target, Qt::Key_F1, key);
    QCOMPARE(window->findChildren<HelpGuide *>().size(), 1);

    QTest::keyClick(guide->Browser(), Qt::Key_Escape);
    QTRY_VERIFY(!guide->isVisible());
    QVERIFY(window->isVisible());
    if (diagram)
        m_windows->Diagram.close();
}

// The program shows the repository's guide, the one the README links.
void TestHelp::guideIsTheRepositorysFile()
{
    const QString file = SourceFile(QStringLiteral("docs/guide.uk.md"));
    QVERIFY(!file.isEmpty());
    QCOMPARE(HelpGuideText(), file);
    QVERIFY(SourceFile(QStringLiteral("README.md")).contains(QStringLiteral("(docs/guide.uk.md)")));
}

void TestHelp::textsNameEveryCommand_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("the guide") << "docs/guide.uk.md";
    QTest::newRow("the English manual page") << "data/man/vornisk.1";
    QTest::newRow("the Ukrainian manual page") << "data/man/uk/vornisk.1";
}

// Every command of both windows, with every shortcut it has: a command added
// later must be written down too.
void TestHelp::textsNameEveryCommand()
{
    QFETCH(QString, path);
    const QString text = SourceFile(path);
    QVERIFY(!text.isEmpty());
    const QList<QAction *> commands = Commands();
    QVERIFY(commands.size() >= 8);
    for (const QAction *action : commands) {
        QVERIFY2(text.contains(CommandName(action)), qPrintable(CommandName(action)));
        for (const QKeySequence &shortcut : action->shortcuts()) {
            const QString keys = shortcut.toString(QKeySequence::PortableText);
            QVERIFY2(text.contains(keys), qPrintable(CommandName(action) + u' ' + keys));
        }
    }
}

void TestHelp::manPagesTellWhatTheProgramReadsAndWrites_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<QStringList>("untrue");
    // clang-format off
    QTest::newRow("English")
        << "data/man/vornisk.1"
        << QStringList{"PDF", "PNG", "print", "clipboard", ".I file", "no settings"}
        << QStringList{"reads no files", "saves nothing", "nothing is read or saved",
                       "or an option is unknown"};
    QTest::newRow("Ukrainian")
        << "data/man/uk/vornisk.1"
        << QStringList{"PDF", "PNG", "друк", "буфер обміну", ".I файл", "налаштувань"}
        << QStringList{"не читає файлів", "нічого не зберігає", "нічого не читає",
                       "або параметр невідомий"};
    // clang-format on
}

void TestHelp::manPagesTellWhatTheProgramReadsAndWrites()
{
    QFETCH(QString, path);
    QFETCH(QStringList, said);
    QFETCH(QStringList, untrue);
    const QString text = SourceFile(path);
    for (const QString &s : said)
        QVERIFY2(text.contains(s), qPrintable(s));
    for (const QString &u : untrue)
        QVERIFY2(!text.contains(u), qPrintable(u));
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
